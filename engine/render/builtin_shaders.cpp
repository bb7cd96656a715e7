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
// Pass 0 takes every fill; pass 1 only textured quads and pass 2 only solid ones, for batches of
// one kind: a software rasterizer runs both sides of every branch, so the generic pass would
// filter a texture under every solid pixel and work out a disc's edge under every glyph.
std::string gui_pass(const char* fills) {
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
#define DB_GUI_FILLS )") +
         fills + R"(
uniform sampler2D _MainTex;
uniform vec4 _Clip;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_pixel;
flat in int v_fill;
void main() {
  if (_Clip.z >= _Clip.x &&
      (v_pixel.x < _Clip.x || v_pixel.y < _Clip.y || v_pixel.x >= _Clip.z || v_pixel.y >= _Clip.w)) discard;
  vec4 c = v_color;
#if DB_GUI_FILLS == 0
  if (v_fill == 1) {
    c *= texture(_MainTex, v_uv);
  } else if (v_fill == 3) {
    float r = length(v_uv * 2.0 - 1.0);
    float w = max(fwidth(r), 1e-4);
    c.a *= 1.0 - smoothstep(1.0 - w, 1.0, r);
  }
#elif DB_GUI_FILLS == 1
  c *= texture(_MainTex, v_uv);
#endif
  db_FragColor = c;
}
)";
}

const std::string& gui_shader() {
  static const std::string s =
      std::string("#shader \"Hidden/Internal-GUI\"\n#queue overlay\n#property _MainTex texture white\n") +
      gui_pass("0") + gui_pass("1") + gui_pass("2");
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
  static const std::vector<const char*> v{kStandard, kUnlitColor, kBlit,        gui_shader().c_str(),
                                          kParticle, kError,      kShadowCaster};
  return v;
}

}  // namespace engine
