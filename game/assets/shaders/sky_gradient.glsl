// The sky behind a level: from _HorizonColor at the bottom of the picture's uvs to _TopColor at
// the top, times _MainTex (stars at night, white by day). Never fogged, so the fog meets it at the
// horizon in the same colour. It lies on the far plane and is drawn after the opaque things (queue
// 2450), so only the pixels nothing covers are shaded: what it shows is what it showed drawn first
// without depth, and a software rasterizer skips the rest by the depth test. By day _MainTex is
// the plain white texture: its read, exactly 1, is left out (DB_MAIN_TEX_WHITE).
#shader "Dunebrawl/Sky"
#queue 2450
#property _TopColor color 0.3 0.5 0.85 1
#property _HorizonColor color 0.8 0.85 0.9 1
#property _MainTex texture white
#pass
#zwrite off
#cull off
#vertex
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec2 v_tex;
void main() {
  v_uv = db_UV;
  v_tex = db_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = db_MatrixVP * (db_ObjectToWorld * vec4(db_Vertex, 1.0));
  gl_Position.z = gl_Position.w;  // depth 1: behind everything, level with the cleared depth
}
#fragment
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec2 v_tex;
void main() {
  float t = smoothstep(0.0, 1.0, clamp(v_uv.y, 0.0, 1.0));
  vec3 c = mix(_HorizonColor.rgb, _TopColor.rgb, t);
#ifdef DB_MAIN_TEX_WHITE
  db_FragColor = vec4(max(c, vec3(t)), 1.0);
#else
  vec4 s = texture(_MainTex, v_tex);
  db_FragColor = vec4(max(c, s.rgb * s.a * t), 1.0);
#endif
}
