// The game's lit surface: _Color times _MainTex times the vertex colour, lit by the scene's
// lights and ambient, then fogged. With the plain white _MainTex (DB_MAIN_TEX_WHITE) the read,
// exactly 1, is left out.
#shader "Diffuse"
#property _Color color 1 1 1 1
#property _MainTex texture white
#pass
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
#ifdef DB_MAIN_TEX_WHITE
  vec4 base = _Color * v_color;
#else
  vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
#endif
  vec3 lit = base.rgb * db_lighting(v_world, normalize(v_normal));
  db_FragColor = vec4(db_fog(lit, distance(v_world, _WorldSpaceCameraPos)), base.a);
}
