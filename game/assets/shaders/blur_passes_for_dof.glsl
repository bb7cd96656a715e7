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
#include "blur_taps.inc"
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = seven_tap_weighted(_MainTex, v_uv, offsets.xy, 1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = seven_tap_weighted(_MainTex, v_uv, offsets.xy, -1.0); }
#pass
#ztest always
#zwrite off
#cull off
#vertex
#include "fullscreen_vertex.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = blurred_sizes(_TapMedium, _TapLow, v_uv, 0.6); }
