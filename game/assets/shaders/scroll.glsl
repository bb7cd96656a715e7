// A lit surface whose picture runs: _MainTex scrolled along u by _EnvTimer (billboards, belts).
#shader "FX/Scroll"
#property _Color color 1 1 1 1
#property _MainTex texture white
#property _EnvTimer float 0
#pass
#vertex
#include "lit_vertex.inc"
#fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _EnvTimer;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
void main() {
  vec4 base = texture(_MainTex, v_uv + vec2(_EnvTimer, 0.0)) * _Color * v_color;
  vec3 lit = base.rgb * db_lighting(v_world, normalize(v_normal));
  db_FragColor = vec4(db_fog(lit, distance(v_world, _WorldSpaceCameraPos)), base.a);
}
