// The truck paint with a reflection and world-space highlights: _Color times _MainTex, lit by
// the scene, plus _Cube (a latitude-longitude picture of the surroundings) in the reflected
// view direction, plus a highlight from each of the three SPEC_LIGHT_DIR_ lights in its
// SPEC_LIGHT_COLOR_ (globals written by the scene's specular lights).
#shader "FX/ReflectiveSpecular"
#property _Color color 1 1 1 1
#property _MainTex texture white
#property _Cube texture gray
#property _Reflection float 0.35
#property _Shininess float 48
#pass
#vertex
#include "lit_vertex.inc"
#fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _Cube;
uniform float _Reflection;
uniform float _Shininess;
uniform vec4 SPEC_LIGHT_DIR_0;
uniform vec4 SPEC_LIGHT_DIR_1;
uniform vec4 SPEC_LIGHT_DIR_2;
uniform vec4 SPEC_LIGHT_COLOR_0;
uniform vec4 SPEC_LIGHT_COLOR_1;
uniform vec4 SPEC_LIGHT_COLOR_2;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
vec3 highlight(vec3 n, vec3 v, vec4 dir, vec4 color) {
  if (dot(dir.xyz, dir.xyz) < 1e-6) return vec3(0.0);
  vec3 h = normalize(v - normalize(dir.xyz));
  return color.rgb * pow(max(dot(n, h), 0.0), _Shininess);
}
void main() {
  vec3 n = normalize(v_normal);
  vec3 v = normalize(_WorldSpaceCameraPos - v_world);
  vec3 r = reflect(-v, n);
  vec2 ll = vec2(atan(r.x, r.z) / 6.2831853 + 0.5, asin(clamp(r.y, -1.0, 1.0)) / 3.1415927 + 0.5);
  vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 c = base.rgb * db_lighting(v_world, n) + texture(_Cube, ll).rgb * _Reflection;
  c += highlight(n, v, SPEC_LIGHT_DIR_0, SPEC_LIGHT_COLOR_0) + highlight(n, v, SPEC_LIGHT_DIR_1, SPEC_LIGHT_COLOR_1) +
       highlight(n, v, SPEC_LIGHT_DIR_2, SPEC_LIGHT_COLOR_2);
  db_FragColor = vec4(db_fog(c, distance(v_world, _WorldSpaceCameraPos)), base.a);
}
