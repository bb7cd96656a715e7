// The bloom image effect's passes. _Parameter: x how much of _ColorMix tints the glow, w the
// brightness a pixel must pass to glow. Pass 0 copies; 1 takes the bright part of the picture
// into a small buffer (5 the same with a red damage flash); 2 and 3 blur it across and down;
// 4 adds the blurred glow (_Bloom) onto the picture.
#shader "Hidden/MobileBloom"
#property _MainTex texture white
#property _Bloom texture black
#property _ColorMix color 1 1 1 1
#property _Parameter vector 0.0625 0 0 0.5
#common
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _Bloom;
uniform vec4 _ColorMix;
uniform vec4 _Parameter;
#include "blur_taps.inc"
#include "texel_at.inc"
vec3 bright(vec2 uv) { return max(four_tap_mean(_MainTex, uv, _MainTex_TexelSize.xy) - vec3(_Parameter.w), vec3(0.0)); }
vec3 blur(vec2 uv, vec2 dir) { return five_tap_blur(_MainTex, uv, _MainTex_TexelSize.xy * dir); }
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
  vec3 c = bright(v_uv);
  db_FragColor = vec4(mix(c, c * _ColorMix.rgb * 2.0, clamp(_Parameter.x * 4.0, 0.0, 1.0)), 1.0);
}
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = vec4(blur(v_uv, vec2(1.0, 0.0)), 1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = vec4(blur(v_uv, vec2(0.0, 1.0)), 1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = vec4(texel_at(_MainTex, v_uv).rgb + texture(_Bloom, v_uv).rgb, 1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() {
  vec3 c = bright(v_uv);
  db_FragColor = vec4(c + vec3(0.6, 0.05, 0.02), 1.0);
}
