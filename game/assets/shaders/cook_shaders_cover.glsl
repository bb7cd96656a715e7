// The camera cover of the shader warm-up and the white fades: _TintColor, its alpha making the
// cover opaque or clear, over everything (drawn last, depth ignored).
#shader "Hidden/CookShadersCover"
#queue overlay
#property _TintColor color 0 0 0 1
#pass
#blend alpha
#zwrite off
#ztest always
#vertex
void main() { gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0); }
#fragment
uniform vec4 _TintColor;
void main() { db_FragColor = _TintColor; }
