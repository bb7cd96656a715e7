// Lit like "Diffuse" plus its own glow: _Emission (0..1) of the base colour shines whatever the
// light (lamps, brake lights, blinking signs).
#shader "Self-Illumin/Diffuse"
#property _Color color 1 1 1 1
#property _MainTex texture white
#property _Emission float 1
#pass
#vertex
#include "lit_vertex.inc"
#fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Emission;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
void main() {
  vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 lit = base.rgb * db_lighting(v_world, normalize(v_normal)) + base.rgb * _Emission;
  db_FragColor = vec4(db_fog(lit, distance(v_world, _WorldSpaceCameraPos)), base.a);
}
