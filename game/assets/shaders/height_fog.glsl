// The fog plane's height fog: each pixel's world point is rebuilt from the camera depth texture
// and the corner ray of the plane's vertex (its uv.x holds the row); below the fog height _Y the
// point is hidden in _FogColor, more so the deeper under it and the farther away it lies. In the
// transparent queue, so the opaque depth is there to read.
#shader "FX/HeightFog"
#queue transparent
#property _FogColor color 0 0 0 1
#property _Y float -10
#common
#include "effects_depth.inc"
uniform vec4 _FogColor;
uniform float _Y;
#pass
#blend alpha
#zwrite off
#cull off
#vertex
out vec3 v_ray;
void main() {
  v_ray = corner_ray(int(db_UV.x + 0.5));
  gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0);
}
#fragment
in vec3 v_ray;
void main() {
  vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraDepthTexture, 0));
  vec3 p = world_at(uv, v_ray);
  float under = clamp((_Y - p.y) * 0.15, 0.0, 1.0);
  float far = 1.0 - exp(-distance(p, _CameraWS.xyz) * 0.02);
  db_FragColor = vec4(_FogColor.rgb, _FogColor.a * under * far);
}
