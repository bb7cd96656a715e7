// A lit surface whose glow switches on and off: _Color times _MainTex, lit, plus the base colour
// itself times _SelfIllumStrength (0 or 1, written as the object is drawn).
#shader "FX/SelfIllumBlink"
#property _Color color 1 1 1 1
#property _MainTex texture white
#property _SelfIllumStrength float 0
#pass
#vertex
#include "lit_vertex.inc"
#fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _SelfIllumStrength;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
void main() {
  vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 lit = base.rgb * (db_lighting(v_world, normalize(v_normal)) + vec3(_SelfIllumStrength));
  db_FragColor = vec4(db_fog(lit, distance(v_world, _WorldSpaceCameraPos)), base.a);
}
