// The water line's surface: _Color, lit, see-through by its alpha, a little lighter toward the
// top face and rippled by time along the surface (uv runs in metres along the line).
#shader "FX/Water"
#queue transparent
#property _Color color 0 0 1 1
#property _MainTex texture white
#pass
#blend alpha
#zwrite off
#cull off
#vertex
#include "lit_vertex.inc"
#fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
void main() {
  float ripple = 0.5 + 0.5 * sin(v_uv.x * 3.0 + _Time.y * 2.0);
  vec4 base = texture(_MainTex, v_uv) * _Color;
  vec3 n = normalize(v_normal);
  vec3 lit = base.rgb * (db_lighting(v_world, n) + vec3(0.15 * ripple * max(n.y, 0.0)));
  db_FragColor = vec4(db_fog(lit, distance(v_world, _WorldSpaceCameraPos)), mix(0.6, 0.85, ripple) * base.a);
}
