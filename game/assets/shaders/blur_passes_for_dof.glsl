// The blurs of the height depth of field. The picture's alpha carries the focus weights as the
// depth of field's pass 6 packs them: 0.5 in focus, up to 1 for the background, down to 0 for
// the foreground. Pass 0 blurs along "offsets" (seven taps) weighting each tap by its
// background weight, pass 1 the same by the foreground weight; both keep the mean alpha. Pass 2
// (no source) mixes the two blurred sizes _TapMedium and _TapLow.
#shader "Hidden/BlurPassesForDOF"
#property _MainTex texture white
#property _TapLow texture black
#property _TapMedium texture black
#property offsets vector 0 0 0 0
#common
uniform sampler2D _MainTex;
uniform sampler2D _TapLow;
uniform sampler2D _TapMedium;
uniform vec4 offsets;
vec4 weighted_blur(vec2 uv, float side) {
  vec3 sum = vec3(0.0);
  float total = 0.0, alpha = 0.0;
  for (int k = -3; k <= 3; ++k) {
    vec4 c = texture(_MainTex, uv + offsets.xy * float(k));
    float w = clamp((c.a - 0.5) * 2.0 * side, 0.0, 1.0) + (k == 0 ? 0.001 : 0.0);
    sum += c.rgb * w;
    total += w;
    alpha += c.a;
  }
  return vec4(sum / total, alpha / 7.0);
}
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = weighted_blur(v_uv, 1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = weighted_blur(v_uv, -1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = mix(texture(_TapMedium, v_uv), texture(_TapLow, v_uv), 0.6); }
