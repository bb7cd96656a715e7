// The motion-blur image effect: the picture with the last frame's blend laid over it.
// _BlurAmount is the share of the last frame kept (0: no blur). Pass 0 blends _MainTex with
// _AccumTex into the accumulation buffer; pass 1 copies.
#shader "Hidden/MotionBlur"
#property _MainTex texture white
#property _AccumTex texture black
#property _BlurAmount float 0.8
#common
uniform sampler2D _MainTex;
uniform sampler2D _AccumTex;
uniform float _BlurAmount;
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec3 now = texture(_MainTex, v_uv).rgb;
  vec3 last = texture(_AccumTex, v_uv).rgb;
  db_FragColor = vec4(mix(now, last, clamp(_BlurAmount, 0.0, 0.95)), 1.0);
}
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = texture(_MainTex, v_uv); }
