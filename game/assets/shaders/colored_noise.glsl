// The film-noise image effect: the picture with windows of _NoiseTex laid over it, scaled by
// _NoiseAmount (a negative amount turns the grain over). It is drawn as a grid of quads over
// the 0..1 picture: each quad's position picks the picture and its uv the window of noise.
#shader "Hidden/ColoredNoise"
#property _MainTex texture white
#property _NoiseTex texture gray
#property _NoiseAmount float 0.075
#pass
#ztest always
#zwrite off
#cull off
#vertex
out vec2 v_uv;
out vec2 v_screen;
void main() {
  v_uv = db_UV;
  v_screen = db_Vertex.xy;
  gl_Position = db_MatrixVP * vec4(db_Vertex, 1.0);
}
#fragment
#include "texel_at.inc"
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform float _NoiseAmount;
in vec2 v_uv;
in vec2 v_screen;
void main() {
  vec3 c = texel_at(_MainTex, v_screen).rgb;
  // A window spans as many texels as the quad has pixels: the top level, read without working
  // out the level each pixel.
  vec3 n = textureLod(_NoiseTex, v_uv, 0.0).rgb - 0.5;
  db_FragColor = vec4(c + n * _NoiseAmount * 2.0, 1.0);
}
