#include "engine/render/detail/builtin_shaders.hpp"

#include <string>

namespace engine {
namespace {

const char* kStandard = R"(#shader "Standard"
#property _Color color 1 1 1 1
#property _MainTex texture white
#pass
#vertex
uniform vec4 _MainTex_ST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 w = db_ObjectToWorld * vec4(db_Vertex, 1.0);
  v_world = w.xyz;
  v_normal = mat3(transpose(db_WorldToObject)) * db_Normal;
  v_uv = db_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = db_Color;
  gl_Position = db_MatrixVP * w;
}
#fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
void main() {
  vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 lit = base.rgb * db_lighting(v_world, normalize(v_normal));
  db_FragColor = vec4(db_fog(lit, distance(v_world, _WorldSpaceCameraPos)), base.a);
}
)";

const char* kUnlitColor = R"(#shader "Unlit/Internal-Color"
#property _Color color 1 1 1 1
#pass
#vertex
out vec3 v_world;
void main() {
  vec4 w = db_ObjectToWorld * vec4(db_Vertex, 1.0);
  v_world = w.xyz;
  gl_Position = db_MatrixVP * w;
}
#fragment
uniform vec4 _Color;
in vec3 v_world;
void main() { db_FragColor = vec4(db_fog(_Color.rgb, distance(v_world, _WorldSpaceCameraPos)), _Color.a); }
)";

const char* kBlit = R"(#shader "Hidden/Internal-Blit"
#property _MainTex texture white
#pass
#ztest always
#zwrite off
#cull off
#vertex
out vec2 v_uv;
void main() {
  v_uv = db_UV;
  gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0);
}
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
void main() { db_FragColor = texture(_MainTex, v_uv); }
)";

// The fill comes in db_UV2.x: 0 solid, 1 texture, 3 disc. (Single-channel textures are
// sampled as white with alpha by the device, so they need no fill of their own.)
// _Clip is x0 y0 x1 y1 in top-left pixels; x1 < x0 means no clip.
// Pass 0 takes any fill; passes 1, 2 and 3 (solid, texture, disc) each hold one fill's colour
// alone, for batches of a single fill: a software rasterizer runs every branch of pass 0 for
// every pixel, the texture read and the disc's edge included.
std::string gui_pass(const char* fill) {
  return std::string(R"(#pass
#blend alpha
#ztest always
#zwrite off
#cull off
#vertex
out vec2 v_uv;
out vec4 v_color;
out vec2 v_pixel;
flat out int v_fill;
void main() {
  v_uv = db_UV;
  v_color = db_Color;
  v_pixel = db_Vertex.xy;
  v_fill = int(db_UV2.x + 0.5);
  gl_Position = db_MatrixVP * vec4(db_Vertex.xy, 0.0, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform vec4 _Clip;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_pixel;
flat in int v_fill;
vec4 solid() { return v_color; }
vec4 textured() { return v_color * texture(_MainTex, v_uv); }
vec4 disc() {
  vec4 c = v_color;
  float r = length(v_uv * 2.0 - 1.0);
  float w = max(fwidth(r), 1e-4);
  c.a *= 1.0 - smoothstep(1.0 - w, 1.0, r);
  return c;
}
void main() {
  if (_Clip.z >= _Clip.x &&
      (v_pixel.x < _Clip.x || v_pixel.y < _Clip.y || v_pixel.x >= _Clip.z || v_pixel.y >= _Clip.w)) discard;
  db_FragColor = )") +
         fill + ";\n}\n";
}

const std::string& gui_source() {
  static const std::string s = std::string(R"(#shader "Hidden/Internal-GUI"
#queue overlay
#property _MainTex texture white
)") + gui_pass("v_fill == 1 ? textured() : v_fill == 3 ? disc() : solid()") +
                               gui_pass("solid()") + gui_pass("textured()") + gui_pass("disc()");
  return s;
}

const char* kParticle = R"(#shader "Hidden/Internal-Particle"
#queue transparent
#property _TintColor color 0.5 0.5 0.5 0.5
#property _MainTex texture white
#pass
#blend alpha
#zwrite off
#cull off
#vertex
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
  vec4 w = db_ObjectToWorld * vec4(db_Vertex, 1.0);
  v_world = w.xyz;
  v_uv = db_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = db_Color;
  gl_Position = db_MatrixVP * w;
}
#fragment
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
void main() {
  vec4 c = 2.0 * v_color * _TintColor * texture(_MainTex, v_uv);
  db_FragColor = vec4(db_fog(c.rgb, distance(v_world, _WorldSpaceCameraPos)), clamp(c.a, 0.0, 1.0));
}
)";

const char* kError = R"(#shader "Hidden/Internal-Error"
#pass
#vertex
void main() { gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0); }
#fragment
void main() { db_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// The shadow map's casters: depth only (the map has no colour), both faces, so that a single
// plane casts whichever way it faces the light.
const char* kShadowCaster = R"(#shader "Hidden/Internal-ShadowCaster"
#pass
#cull off
#vertex
void main() { gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0); }
#fragment
void main() { db_FragColor = vec4(1.0); }
)";

}  // namespace

const std::vector<const char*>& builtin_shader_sources() {
  static const std::vector<const char*> v{kStandard, kUnlitColor, kBlit,        gui_source().c_str(),
                                          kParticle, kError,      kShadowCaster};
  return v;
}

}  // namespace engine
