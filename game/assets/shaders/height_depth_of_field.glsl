// The height depth of field. Each pixel's world height comes from the camera depth texture and
// its ray (effects_depth.inc); _ObjectFocusParameter is (focus height, height scale, 1, half
// the band in focus). Above the band is background, below it foreground, each weighted 0..1 over
// 1 / scale metres. Passes: 6 packs the weights into the alpha for the blurs (0.5 in focus, 1
// background, 0 foreground); 0 mixes the blurred background (_TapLowBackground) in by its
// weight; 4 mixes the blurred foreground (_TapLowForeground) in by its weight or, extruded by
// _ForegroundBlurExtrude, by the blurred weight, so near things blur past their edges; 5 copies
// a picture back (a quad whose corners carry their ray row as the vertex depth); 3 is that
// quad adding nothing (the weights are rebuilt from the depth wherever needed); 2 and 1 show the
// zones (background green, foreground red) in place of 0 and 4.
#shader "Hidden/HeightDepthOfField"
#property _MainTex texture white
#property _TapLowBackground texture black
#property _TapLowForeground texture black
#property _TapMedium texture black
#property _ObjectFocusParameter vector 0 1 1 0.55
#property _ForegroundBlurExtrude float 1.055
#property _InvRenderTargetSize vector 0 0 0 0
#common
#include "effects_depth.inc"
#include "blur_taps.inc"
uniform sampler2D _MainTex;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform sampler2D _TapMedium;
uniform vec4 _ObjectFocusParameter;
uniform float _ForegroundBlurExtrude;
uniform vec4 _InvRenderTargetSize;
// (background, foreground) weights of the point a pixel shows.
vec2 weights(vec2 uv) {
  float y = world_at(uv, view_ray(uv)).y - _ObjectFocusParameter.x;
  float band = _ObjectFocusParameter.w, k = max(_ObjectFocusParameter.y, 1e-3);
  return vec2(clamp((y - band) * k, 0.0, 1.0), clamp((-y - band) * k, 0.0, 1.0));
}
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  vec3 far = blurred_sizes(_TapMedium, _TapLowBackground, v_uv, 0.7).rgb;
  db_FragColor = vec4(mix(c.rgb, far, weights(v_uv).x), 1.0);
}
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec2 w = weights(v_uv);
  vec3 c = texture(_MainTex, v_uv).rgb * 0.5;
  db_FragColor = vec4(c + vec3(w.y, w.x, 0.0) * 0.5, 1.0);
}
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec3 c = texture(_MainTex, v_uv).rgb * 0.5;
  db_FragColor = vec4(c + vec3(0.0, weights(v_uv).x * 0.5, 0.0), 1.0);
}
#pass
#blend additive
#ztest always
#zwrite off
#cull off
#vertex
out vec3 v_ray;
void main() {
  v_ray = corner_ray(int(db_Vertex.z + 0.5));
  gl_Position = vec4(db_Vertex.xy * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
in vec3 v_ray;
void main() { db_FragColor = vec4(0.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  vec4 near = texture(_TapLowForeground, v_uv);
  float spread = clamp((0.5 - near.a) * 2.0 * _ForegroundBlurExtrude, 0.0, 1.0);
  float w = max(weights(v_uv).y, spread);
  db_FragColor = vec4(mix(c.rgb, near.rgb, w), 1.0);
}
#pass
#ztest always
#zwrite off
#cull off
#vertex
out vec2 v_uv;
out vec3 v_ray;
void main() {
  v_uv = db_UV;
  v_ray = corner_ray(int(db_Vertex.z + 0.5));
  gl_Position = vec4(db_Vertex.xy * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
in vec2 v_uv;
in vec3 v_ray;
void main() { db_FragColor = vec4(texture(_MainTex, v_uv).rgb, 1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec2 w = weights(v_uv);
  db_FragColor = vec4(texture(_MainTex, v_uv).rgb, 0.5 + 0.5 * (w.x - w.y));
}
