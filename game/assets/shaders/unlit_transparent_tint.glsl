// A see-through cover in _TintColor (its alpha makes it opaque or clear): the camera cover of
// the shader warm-up and the screen fades drawn in the world.
#shader "Unlit/Transparent Tint"
#queue overlay
#property _TintColor color 0 0 0 1
#property _MainTex texture white
#pass
#blend alpha
#zwrite off
#ztest always
#cull off
#vertex
out vec2 v_uv;
void main() {
  v_uv = db_UV;
  gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0);
}
#fragment
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec2 v_uv;
void main() { db_FragColor = _TintColor * texture(_MainTex, v_uv); }
