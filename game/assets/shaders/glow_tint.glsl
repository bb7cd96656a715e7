// Additive glow planes and lamp glows: _MainTex times _TintColor (twice, so the grey default
// shows the picture as it is), added onto the scene.
#shader "FX/GlowTint"
#queue transparent
#property _TintColor color 0.5 0.5 0.5 0.5
#property _MainTex texture white
#pass
#blend additive
#zwrite off
#cull off
#vertex
uniform vec4 _MainTex_ST;
out vec2 v_uv;
void main() {
  v_uv = db_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0);
}
#fragment
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec2 v_uv;
void main() {
  vec4 c = texture(_MainTex, v_uv) * _TintColor * 2.0;
  db_FragColor = vec4(c.rgb * c.a, 1.0);
}
