// Lit per vertex: cheaper than "Diffuse" on big, finely cut meshes; the same inputs (and the
// same leaving out of a plain white _MainTex's read).
#shader "VertexLit"
#property _Color color 1 1 1 1
#property _MainTex texture white
#pass
#vertex
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
out vec2 v_uv;
out vec4 v_color;
out float v_eye;
void main() {
  vec4 w = db_ObjectToWorld * vec4(db_Vertex, 1.0);
  vec3 n = normalize(mat3(transpose(db_WorldToObject)) * db_Normal);
  v_uv = db_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = vec4(db_lighting(w.xyz, n), 1.0) * db_Color * _Color;
  v_eye = distance(w.xyz, _WorldSpaceCameraPos);
  gl_Position = db_MatrixVP * w;
}
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
in float v_eye;
void main() {
#ifdef DB_MAIN_TEX_WHITE
  vec4 c = v_color;
#else
  vec4 c = texture(_MainTex, v_uv) * v_color;
#endif
  db_FragColor = vec4(db_fog(c.rgb, v_eye), c.a);
}
