// A texture as it is, no lighting.
#shader "Unlit/Texture"
#property _MainTex texture white
#pass
#vertex
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out float v_eye;
void main() {
  vec4 w = db_ObjectToWorld * vec4(db_Vertex, 1.0);
  v_uv = db_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_eye = distance(w.xyz, _WorldSpaceCameraPos);
  gl_Position = db_MatrixVP * w;
}
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
in float v_eye;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  db_FragColor = vec4(db_fog(c.rgb, v_eye), c.a);
}
