// The phones' post-effect chain, one material for every step. Pass 1 reduces a picture into a
// smaller buffer (four taps); pass 0 makes the glow buffer D from the reduced buffers
// (_BlurTexA, _BlurTexB: their part above _BloomCutoff); pass 4 is the cheap path, the glow of
// _MainTex straight into D; pass 3 brings the camera's picture to the screen with the glow
// (_BlurTexD times _BloomStrength) added and, away from the band in focus, the blurred picture
// mixed in by _DOFApature (the band narrows as the focus distance _DepthFar grows). Pass 2 is a
// plain copy. Pass 5 is pass 3 for a chain without a blurred picture (_BlurTexA left black, as
// the cheap path leaves it): the same mix toward black, without reading a texture for it (a
// software rasterizer filters every read of every screen pixel).
#shader "Hidden/IOSPostEffects"
#property _MainTex texture white
#property _BlurTexA texture black
#property _BlurTexB texture black
#property _BlurTexD texture black
#common
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _BlurTexA;
uniform sampler2D _BlurTexB;
uniform sampler2D _BlurTexD;
uniform sampler2D _CaptureTex;
uniform float _BloomCutoff;
uniform float _BloomStrength;
uniform float _DOFApature;
uniform float _DepthFar;
vec3 glow(vec3 c) { return max(c - vec3(_BloomCutoff), vec3(0.0)) / max(1.0 - _BloomCutoff, 0.05); }
// How much of the blurred picture a pixel takes: none in the band in focus, which narrows as the
// focus distance grows, more away from it.
float dof_blur(vec2 uv) {
  float band = clamp(2.0 / max(_DepthFar, 0.5), 0.05, 0.4);
  return clamp((abs(uv.y - 0.45) - band) * 4.0 * _DOFApature, 0.0, 1.0);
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
  vec3 c = (texture(_BlurTexA, v_uv).rgb + texture(_BlurTexB, v_uv).rgb) * 0.5;
  db_FragColor = vec4(glow(c), 1.0);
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
  vec2 d = _MainTex_TexelSize.xy * 0.5;
  vec3 c = texture(_MainTex, v_uv + vec2(-d.x, -d.y)).rgb + texture(_MainTex, v_uv + vec2(d.x, -d.y)).rgb +
           texture(_MainTex, v_uv + vec2(-d.x, d.y)).rgb + texture(_MainTex, v_uv + vec2(d.x, d.y)).rgb;
  db_FragColor = vec4(c * 0.25, 1.0);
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
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec3 c = texture(_MainTex, v_uv).rgb;
  float blur = dof_blur(v_uv);
  c = mix(c, texture(_BlurTexA, v_uv).rgb, blur);
  db_FragColor = vec4(c + texture(_BlurTexD, v_uv).rgb * _BloomStrength, 1.0);
}
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = vec4(glow(texture(_MainTex, v_uv).rgb), 1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec3 c = texture(_MainTex, v_uv).rgb;
  float blur = dof_blur(v_uv);
  c -= c * blur;  // mix(c, black, blur), worked out as the mix is
  db_FragColor = vec4(c + texture(_BlurTexD, v_uv).rgb * _BloomStrength, 1.0);
}
