// "Diffuse" blended over what is behind by its alpha (glass, fading parts).
#shader "Transparent/Diffuse"
#queue transparent
#property _Color color 1 1 1 1
#property _MainTex texture white
#pass
#blend alpha
#zwrite off
#vertex
uniform vec4 _MainTex_ST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 w = db_ObjectToWorld * vec4(db_Vertex, 1.0);
  v_world = w.xyz;
  v_normal = mat3(transpose(db_WorldToObject)) * db_Normal;
  v_uv = db_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = db_Color;
  gl_Position = db_MatrixVP * w;
}
#fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
void main() {
  vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 lit = base.rgb * db_lighting(v_world, normalize(v_normal));
  db_FragColor = vec4(db_fog(lit, distance(v_world, _WorldSpaceCameraPos)), base.a);
}
