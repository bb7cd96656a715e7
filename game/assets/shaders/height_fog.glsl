// The fog plane's height fog: each pixel's world point is rebuilt from the camera depth texture
// along the ray from the camera through the plane's point drawn there; below the fog height _Y
// the point is hidden in _FogColor, more so the deeper under it and the farther away it lies. In
// the transparent queue, so the opaque depth is there to read. The plane either stands just
// beyond the near plane over the whole view, or lies flat a little above _Y (the camera above
// it): the depth test then leaves out, before any shading, every pixel whose point lies above
// the plane, which the fog cannot reach.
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
  vec4 w = db_ObjectToWorld * vec4(db_Vertex, 1.0);
  v_ray = w.xyz - _CameraWS.xyz;  // any length: world_at scales it to the depth
  gl_Position = db_MatrixVP * w;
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
