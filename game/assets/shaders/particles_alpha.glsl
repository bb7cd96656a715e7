// Smoke and dust particles blended over the picture by their alpha. Twice the vertex colour
// times _TintColor times _MainTex, so the default tint of 0.5 leaves the colours as they are.
#shader "Particles/Alpha Blended"
#queue transparent
#property _TintColor color 0.5 0.5 0.5 0.5
#property _MainTex texture white
#pass
#blend alpha
#zwrite off
#cull off
#vertex
#include "particle_vertex.inc"
#fragment
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
in float v_eye;
void main() {
  vec4 c = 2.0 * v_color * _TintColor * texture(_MainTex, v_uv);
  // Fog fades a glow out rather than tinting it.
  float f = db_fog_factor(v_eye);
  db_FragColor = vec4(c.rgb * (1.0 - f), clamp(c.a, 0.0, 1.0) * (1.0 - f));
}
