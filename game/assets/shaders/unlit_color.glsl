// One flat colour, no lighting.
#shader "Unlit/Color"
#property _Color color 1 1 1 1
#pass
#vertex
out float v_eye;
void main() {
  vec4 w = db_ObjectToWorld * vec4(db_Vertex, 1.0);
  v_eye = distance(w.xyz, _WorldSpaceCameraPos);
  gl_Position = db_MatrixVP * w;
}
#fragment
uniform vec4 _Color;
in float v_eye;
void main() { db_FragColor = vec4(db_fog(_Color.rgb, v_eye), _Color.a); }
