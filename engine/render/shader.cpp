/*
 * Parses shader text into passes, properties and render state, builds the GLSL prelude for both
 * stages, and keeps a library of shaders by name. Text goes through Shader::parse(), and
 * ShaderLibrary::add_source() stores the result. Directories are only queued when they are added;
 * find() and names() read the queued ones first, so files are not opened before a lookup. reset()
 * parses the built-in shaders at once, which lets a file's shader of the same name replace one
 * later. The library and the global properties are single process-wide objects, made on first use.
 */
#include "engine/render/shader.hpp"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/render/detail/builtin_shaders.hpp"
#include "engine/render/detail/resource.hpp"
#include "engine/render/graphics.hpp"

namespace engine {
namespace {

std::string trim(std::string_view s) {
  // The carriage return is in the set so that files with CRLF line ends parse like the others.
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Reads `n` numbers starting at word `from`. `n` may be at most 4, the size of `out`. On failure
// the numbers read before the bad one are already in `out`, so callers give up on the whole
// shader.
bool parse_floats(const std::vector<std::string>& w, std::size_t from, int n, Vec4& out, std::string& error) {
  for (int i = 0; i < n; ++i) {
    const std::size_t k = from + static_cast<std::size_t>(i);
    if (k >= w.size()) {
      error = "expected " + std::to_string(n) + " numbers";
      return false;
    }
    char* end = nullptr;
    out[i] = std::strtof(w[k].c_str(), &end);
    // strtof stops at the first character it cannot use: "0.5" ends at the terminator and passes,
    // "0.5x" stops at the x and is refused.
    if (!end || *end) {
      error = "not a number: " + w[k];
      return false;
    }
  }
  return true;
}

// The file format's own directives; an included file may use none of them.
bool is_format_directive(std::string_view word) {
  static const char* const kWords[] = {"#shader", "#queue", "#property", "#common", "#pass",     "#blend",
                                       "#zwrite", "#ztest", "#cull",     "#vertex", "#fragment", "#include"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// Reads the file an #include names, beside the including file; false with the reason in `error`.
bool read_include(std::string_view origin, const std::string& name, std::string& out, std::string& error) {
  if (origin.empty() || origin == "built-in") {
    error = "#include needs the shader's own file to look beside";
    return false;
  }
  // The name is taken relative to the folder of the including shader, not to the working
  // directory.
  const std::filesystem::path path = std::filesystem::path(origin).parent_path() / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the included file " + path.string();
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const auto w = words(line);
    // Leading blanks are skipped by words(), so an indented directive is caught too. As #include
    // is itself on the list, includes go one level deep and cannot form a cycle.
    if (!w.empty() && is_format_directive(w[0])) {
      error = "the included file " + name + " holds GLSL only, not " + w[0];
      return false;
    }
  }
  // The caller appends a #line directive next, which must start on its own line.
  if (!out.empty() && out.back() != '\n') out.push_back('\n');
  return true;
}

// The #version line must stay first, since with_defines() inserts right after it. Some worked
// numbers: a point light of range 10 at distance 5 has k = 0.5 and so an attenuation of 0.25;
// linear fog from 10 to 50 is at 0.5 at distance 30. The shadow lookup moves along the normal by
// one texel under direct light and by up to 2.5 where the light grazes, plus one texel towards the
// light. Shadows fade out over the last fifth of the fade distance.
const std::string kPreludeCommon = R"(#version 330 core
uniform mat4 db_ObjectToWorld;
uniform mat4 db_WorldToObject;
uniform mat4 db_MatrixV;
uniform mat4 db_MatrixP;
uniform mat4 db_MatrixVP;
uniform vec3 _WorldSpaceCameraPos;
uniform vec4 _Time;
uniform vec4 db_Ambient;
uniform int db_LightCount;
uniform vec4 db_LightPosition[4];       // w: 0 directional (xyz: the way the light travels), 1 point, 2 spot
uniform vec4 db_LightColor[4];          // colour times intensity
uniform vec4 db_LightParams[4];         // x range (metres), y cos of half the spot angle
uniform vec4 db_LightSpotDirection[4];  // the way a spot light shines
uniform vec4 db_FogColor;
uniform vec4 db_FogParams;              // x mode (0 off, 1 linear, 2 exp, 3 exp2), y density, z start, w end
uniform int db_ShadowLight;             // the light whose share the shadow map darkens; -1 none
uniform mat4 db_ShadowMatrix;           // world -> map: xy 0..1 across, z depth from the light
uniform vec4 db_ShadowParams;           // x soft (1) or hard (0), y 1/map size, z metres a texel spans, w fade distance
uniform float db_ReceiveShadows;        // 1 when this draw takes shadows
uniform sampler2DShadow db_ShadowMap;
#ifdef DB_SHADOWS
// Four filtered taps around the map point m (t: one texel): a soft edge about three texels wide.
float db_shadow_soft(vec4 m, float t) {
  return 0.25 * (texture(db_ShadowMap, vec3(m.xy + vec2(-0.75, -0.75) * t, m.z)) +
                 texture(db_ShadowMap, vec3(m.xy + vec2(0.75, -0.75) * t, m.z)) +
                 texture(db_ShadowMap, vec3(m.xy + vec2(-0.75, 0.75) * t, m.z)) +
                 texture(db_ShadowMap, vec3(m.xy + vec2(0.75, 0.75) * t, m.z)));
}
// The texel's centre: the filter then reads that one texel alone.
float db_shadow_hard(vec4 m, float t) { return texture(db_ShadowMap, vec3((floor(m.xy / t) + 0.5) * t, m.z)); }
#endif
// 1 lit .. 0 in shadow, for the shadowed light shining along -l at p with normal n.
float db_shadow(vec3 p, vec3 n, vec3 l) {
#ifndef DB_SHADOWS
  return 1.0;  // the variant for draws without a map: a software rasterizer would run the taps
#else
  if (db_ReceiveShadows < 0.5) return 1.0;
  float eye = distance(p, _WorldSpaceCameraPos);
  if (eye >= db_ShadowParams.w) return 1.0;
  // Looked up a little off the surface, more where the light grazes it: no self-shadowing acne.
  float ndl = clamp(dot(n, l), 0.0, 1.0);
  vec3 q = p + n * db_ShadowParams.z * (1.0 + 1.5 * (1.0 - ndl)) + l * db_ShadowParams.z;
  vec4 m = db_ShadowMatrix * vec4(q, 1.0);
  if (m.x <= 0.0 || m.y <= 0.0 || m.x >= 1.0 || m.y >= 1.0 || m.z >= 1.0) return 1.0;
  float t = db_ShadowParams.y;
  float lit;
#if defined(DB_SHADOWS_SOFT)
  lit = db_shadow_soft(m, t);
#elif defined(DB_SHADOWS_HARD)
  lit = db_shadow_hard(m, t);
#else
  if (db_ShadowParams.x > 0.5)
    lit = db_shadow_soft(m, t);
  else
    lit = db_shadow_hard(m, t);
#endif
  return mix(lit, 1.0, smoothstep(0.8 * db_ShadowParams.w, db_ShadowParams.w, eye));
#endif
}
vec3 db_lighting(vec3 p, vec3 n) {
  vec3 sum = db_Ambient.rgb;
  // The shadowed light is directional: its map is read once, here, not in each turn of the loop
  // (a software rasterizer runs every turn's branches, taps included).
  float shadow = 1.0;
  if (db_ShadowLight >= 0 && db_ShadowLight < min(db_LightCount, 4)) {
    vec3 sl = -db_LightPosition[db_ShadowLight].xyz;
    // Facing away, the light's share is nought lit or not: no taps.
    if (dot(n, sl) > 0.0) shadow = db_shadow(p, n, sl);
  }
  for (int i = 0; i < 4; ++i) {
    if (i >= db_LightCount) break;
    vec4 lp = db_LightPosition[i];
    vec3 l;
    float att = 1.0;
#ifdef DB_DIRECTIONAL_ONLY
    l = -lp.xyz;
#else
    if (lp.w == 0.0) {
      l = -lp.xyz;
    } else {
      vec3 d = lp.xyz - p;
      float dist = length(d);
      l = d / max(dist, 1e-4);
      float k = clamp(1.0 - dist / max(db_LightParams[i].x, 1e-4), 0.0, 1.0);
      att = k * k;
      if (lp.w == 2.0) {
        float c = dot(-l, db_LightSpotDirection[i].xyz);
        float outer = db_LightParams[i].y;
        att *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
      }
    }
#endif
    float diffuse = max(dot(n, l), 0.0) * att;
    if (i == db_ShadowLight) diffuse *= shadow;
    sum += db_LightColor[i].rgb * diffuse;
  }
  return sum;
}
float db_fog_linear(float d) {
  float span = db_FogParams.w - db_FogParams.z;
  return span > 0.0 ? clamp((d - db_FogParams.z) / span, 0.0, 1.0) : (d >= db_FogParams.w ? 1.0 : 0.0);
}
float db_fog_exp(float d) { return 1.0 - exp(-db_FogParams.y * d); }
float db_fog_exp2(float d) { float k = db_FogParams.y * d; return 1.0 - exp(-k * k); }
float db_fog_factor(float d) {
#if defined(DB_FOG_MODE) && DB_FOG_MODE == 0
  return 0.0;
#elif defined(DB_FOG_MODE) && DB_FOG_MODE == 1
  return db_fog_linear(d);
#elif defined(DB_FOG_MODE) && DB_FOG_MODE == 2
  return db_fog_exp(d);
#elif defined(DB_FOG_MODE) && DB_FOG_MODE == 3
  return db_fog_exp2(d);
#else
  int mode = int(db_FogParams.x + 0.5);
  if (mode == 1) return db_fog_linear(d);
  if (mode == 2) return db_fog_exp(d);
  if (mode == 3) return db_fog_exp2(d);
  return 0.0;
#endif
}
vec3 db_fog(vec3 c, float d) { return mix(c, db_FogColor.rgb, db_fog_factor(d)); }
)";

}  // namespace

// A variant: the same prelude with its defines right after the version line.
static std::string with_defines(const std::string& prelude, const ShaderVariant& v) {
  std::string defines;
  if (v.shadows) {
    defines += "#define DB_SHADOWS 1\n";
    // A generic variant gets neither define, so the GLSL picks soft or hard at run time from
    // db_ShadowParams.x.
    if (!v.generic()) defines += v.soft ? "#define DB_SHADOWS_SOFT 1\n" : "#define DB_SHADOWS_HARD 1\n";
  }
  // A negative mode writes no define and leaves the choice to the run-time test of db_FogParams.x;
  // 0 is a real mode that compiles fog out.
  if (v.fog_mode >= 0) defines += "#define DB_FOG_MODE " + std::to_string(v.fog_mode) + "\n";
  if (v.directional_only) defines += "#define DB_DIRECTIONAL_ONLY 1\n";
  if (v.white_main_tex) defines += "#define DB_MAIN_TEX_WHITE 1\n";
  // GLSL wants #version before everything but comments and blanks, and the defines must come
  // before the #if blocks that test them. "#version 330 core" is 17 characters, so eol is 18 and
  // the defines start the second line.
  const std::size_t eol = prelude.find('\n') + 1;
  return prelude.substr(0, eol) + defines + prelude.substr(eol);
}
static std::string with_shadows(const std::string& prelude) { return with_defines(prelude, ShaderVariant{true}); }

const std::string& shader_prelude_vertex(bool shadows) {
  static const std::string s = kPreludeCommon + R"(layout(location = 0) in vec3 db_Vertex;
layout(location = 1) in vec3 db_Normal;
layout(location = 2) in vec2 db_UV;
layout(location = 3) in vec4 db_Color;
layout(location = 4) in vec2 db_UV2;
#line 1
)";
  // Both strings are built once and live until the program ends, so the returned reference can be
  // kept.
  static const std::string shadowed = with_shadows(s);
  return shadows ? shadowed : s;
}

const std::string& shader_prelude_fragment(bool shadows) {
  static const std::string s = kPreludeCommon + "layout(location = 0) out vec4 db_FragColor;\n#line 1\n";
  static const std::string shadowed = with_shadows(s);
  return shadows ? shadowed : s;
}

// Unlike the overloads above, these build a new string on each call. They start from the text
// without shadows, as with_defines() adds that define itself when the variant asks for it.
std::string shader_prelude_vertex(const ShaderVariant& v) { return with_defines(shader_prelude_vertex(false), v); }
std::string shader_prelude_fragment(const ShaderVariant& v) { return with_defines(shader_prelude_fragment(false), v); }

// Tells whether different prelude defines can change what this pass compiles to. It is a plain
// text search, so a name inside a comment counts too; that costs a needless variant but does not
// miss a call. The names are prefixes: "db_fog" also finds db_fog_factor.
bool pass_has_variants(const ShaderPass& pass) {
  if (pass.white_main_tex_variant) return true;
  for (const std::string* stage : {&pass.vertex, &pass.fragment})
    if (stage->find("db_lighting") != std::string::npos || stage->find("db_shadow") != std::string::npos ||
        stage->find("db_fog") != std::string::npos)
      return true;
  return false;
}

// The same search without fog. db_lighting counts because it calls db_shadow itself.
bool pass_reads_shadows(const ShaderPass& pass) {
  for (const std::string* stage : {&pass.vertex, &pass.fragment})
    if (stage->find("db_lighting") != std::string::npos || stage->find("db_shadow") != std::string::npos) return true;
  return false;
}

// ---- Shader

Shader::Shader() : id_(detail::next_resource_id()) {}
// Subscribers get the id and not the object, which is already being destroyed.
Shader::~Shader() { detail::notify_resource_destroyed(detail::ResourceKind::Shader, id_); }

// Returns a pass for any index: with two passes, -1 gives pass 0 and 7 gives pass 1. A shader
// without passes gives a shared empty one, so the clamp below is not reached with an upper bound
// of -1.
const ShaderPass& Shader::pass(int index) const {
  static const ShaderPass kNone;
  if (passes_.empty()) return kNone;
  return passes_[static_cast<std::size_t>(std::clamp(index, 0, pass_count() - 1))];
}

// The first property of that name wins when one is declared twice. The pointer goes into the
// shader's own list, so it must not outlive the shader.
const ShaderProperty* Shader::property(std::string_view name) const {
  for (const auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

// With a current device the answer is the device's; without one it only says that there is
// something to compile.
bool Shader::is_supported() const {
  if (Device* d = Graphics::device()) return d->supports(*this);
  return !passes_.empty();
}

std::shared_ptr<Shader> Shader::find(std::string_view name) { return ShaderLibrary::instance().find(name); }

// Reads the text once, line by line. Directives change the shader or the current section, and
// other lines are added to the stage that section points at. The first error ends the parse with
// null and a message of the form origin:line: reason; a null `error` drops the message.
std::shared_ptr<Shader> Shader::parse(std::string_view text, std::string* error, std::string_view origin) {
  std::shared_ptr<Shader> s(new Shader());
  s->origin_ = std::string(origin);
  std::string common;
  enum class Section { None, Common, Vertex, Fragment } section = Section::None;
  std::string err;
  int line_no = 0;
  int includes = 0;  // GLSL source-string numbers of included files, from 1 (the file itself is 0)
  auto fail = [&](const std::string& why) {
    if (error)
      *error = (origin.empty() ? std::string("shader") : std::string(origin)) + ":" + std::to_string(line_no) + ": " +
               why;
    return nullptr;
  };
  // Each stage's text begins with a #line so that compiler messages point into the file.
  auto stage_text = [&]() -> std::string* {
    // Tested before the passes, as #common usually comes when there is no pass yet.
    if (section == Section::Common) return &common;
    if (s->passes_.empty()) return nullptr;
    if (section == Section::Vertex) return &s->passes_.back().vertex;
    if (section == Section::Fragment) return &s->passes_.back().fragment;
    return nullptr;
  };
  std::size_t pos = 0;
  // The comparison includes the end, so text that ends in a newline yields one last empty line,
  // and empty text still gets one turn. After a last line without a newline, pos is set past the
  // end to stop the loop.
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++line_no;
    const std::string line = trim(raw);
    // The excluded words are GLSL's own and pass through as text; "#if" covers #ifdef and #ifndef
    // as well. A lone "#" is also left to the GLSL.
    const bool directive = line.size() > 1 && line[0] == '#' && line.rfind("#define", 0) != 0 &&
                           line.rfind("#if", 0) != 0 && line.rfind("#else", 0) != 0 && line.rfind("#endif", 0) != 0 &&
                           line.rfind("#elif", 0) != 0 && line.rfind("#undef", 0) != 0;
    if (!directive) {
      if (std::string* t = stage_text()) {
        // The raw line is kept, not the trimmed one, so columns in compiler messages match the
        // file.
        t->append(raw);
        t->push_back('\n');
      } else if (!line.empty() && line.rfind("//", 0) != 0) {
        return fail("GLSL outside a #common, #vertex or #fragment section");
      }
      continue;
    }
    const auto w = words(line);
    const std::string& d = w[0];
    if (d == "#shader") {
      // The name runs from the first quote to the last, so it may hold spaces. A single quote
      // makes q1 and q2 equal and is refused.
      const auto q1 = line.find('"'), q2 = line.rfind('"');
      if (q1 == std::string::npos || q2 <= q1) return fail("#shader needs a quoted name");
      s->name_ = line.substr(q1 + 1, q2 - q1 - 1);
    } else if (d == "#queue") {
      if (w.size() < 2) return fail("#queue needs a value");
      if (w[1] == "background")
        s->queue_ = 1000;
      else if (w[1] == "geometry")
        s->queue_ = 2000;
      else if (w[1] == "transparent")
        s->queue_ = 3000;
      else if (w[1] == "overlay")
        s->queue_ = 4000;
      else {
        // Any whole number is taken as it stands: "2450" is accepted, while "2450a" leaves a rest
        // and fails.
        char* end = nullptr;
        const long v = std::strtol(w[1].c_str(), &end, 10);
        if (!end || *end) return fail("bad queue " + w[1]);
        s->queue_ = static_cast<int>(v);
      }
    } else if (d == "#property") {
      // The words are the directive, the name and the type, so a default value starts at index 3.
      // It may be left out, but a color or vector that starts one must give all four numbers.
      if (w.size() < 3) return fail("#property needs a name and a type");
      ShaderProperty p;
      p.name = w[1];
      const std::string& type = w[2];
      if (type == "float") {
        p.type = PropertyType::Float;
        if (w.size() > 3 && !parse_floats(w, 3, 1, p.default_vector, err)) return fail(err);
      } else if (type == "color") {
        p.type = PropertyType::Color;
        // A color without a default is opaque white.
        p.default_vector = Vec4(1);
        if (w.size() > 3 && !parse_floats(w, 3, 4, p.default_vector, err)) return fail(err);
      } else if (type == "vector") {
        p.type = PropertyType::Vector;
        if (w.size() > 3 && !parse_floats(w, 3, 4, p.default_vector, err)) return fail(err);
      } else if (type == "matrix") {
        p.type = PropertyType::Matrix;
      } else if (type == "texture") {
        p.type = PropertyType::Texture;
        if (w.size() > 3) p.default_texture = w[3];
        if (p.default_texture != "white" && p.default_texture != "black" && p.default_texture != "gray")
          return fail("texture default must be white, black or gray");
      } else {
        return fail("unknown property type " + type);
      }
      s->properties_.push_back(std::move(p));
    } else if (d == "#common") {
      section = Section::Common;
    } else if (d == "#pass") {
      s->passes_.emplace_back();
      // No stage is open yet, so GLSL directly after #pass is an error until #vertex or #fragment
      // follows.
      section = Section::None;
    } else if (d == "#vertex" || d == "#fragment") {
      if (s->passes_.empty()) s->passes_.emplace_back();  // a shader of one pass may omit #pass
      section = d == "#vertex" ? Section::Vertex : Section::Fragment;
      std::string& t = d == "#vertex" ? s->passes_.back().vertex : s->passes_.back().fragment;
      t = common + "#line " + std::to_string(line_no + 1) + "\n";
    } else if (d == "#blend" || d == "#zwrite" || d == "#ztest" || d == "#cull") {
      if (s->passes_.empty()) return fail(d + " before #pass");
      if (w.size() < 2) return fail(d + " needs a value");
      // State lines belong to the latest pass, and a later one for the same state overrides an
      // earlier one.
      ShaderPass& p = s->passes_.back();
      const std::string& v = w[1];
      if (d == "#blend") {
        if (v == "off")
          p.blend = BlendMode::Off;
        else if (v == "alpha")
          p.blend = BlendMode::Alpha;
        else if (v == "additive")
          p.blend = BlendMode::Additive;
        else if (v == "multiply")
          p.blend = BlendMode::Multiply;
        else if (v == "premultiplied")
          p.blend = BlendMode::Premultiplied;
        else
          return fail("unknown blend " + v);
      } else if (d == "#zwrite") {
        if (v != "on" && v != "off") return fail("#zwrite takes on or off");
        p.zwrite = v == "on";
      } else if (d == "#ztest") {
        if (v == "lequal")
          p.ztest = DepthTest::LessEqual;
        else if (v == "less")
          p.ztest = DepthTest::Less;
        else if (v == "equal")
          p.ztest = DepthTest::Equal;
        else if (v == "always")
          p.ztest = DepthTest::Always;
        else
          return fail("unknown ztest " + v);
      } else {
        if (v == "back")
          p.cull = CullMode::Back;
        else if (v == "front")
          p.cull = CullMode::Front;
        else if (v == "off")
          p.cull = CullMode::Off;
        else
          return fail("unknown cull " + v);
      }
    } else if (d == "#include") {
      std::string* t = stage_text();
      if (!t) return fail("#include outside a #common, #vertex or #fragment section");
      const auto q1 = line.find('"'), q2 = line.rfind('"');
      if (q1 == std::string::npos || q2 <= q1) return fail("#include needs a quoted file name");
      std::string body;
      if (!read_include(origin, line.substr(q1 + 1, q2 - q1 - 1), body, err)) return fail(err);
      // Compiler messages point into the included file (as source string `includes`, where the
      // driver prints one), then back into this one.
      t->append("#line 1 " + std::to_string(++includes) + "\n");
      t->append(body);
      t->append("#line " + std::to_string(line_no + 1) + " 0\n");
    } else if (d == "#version") {
      // The prelude sets the version; one in the file is dropped.
    } else {
      // Other preprocessor lines (#extension, #pragma...) belong to the GLSL.
      if (std::string* t = stage_text()) {
        t->append(raw);
        t->push_back('\n');
      } else {
        return fail("unknown directive " + d);
      }
    }
  }
  // These checks need the whole text, so their messages carry the number of the last line.
  if (s->name_.empty()) return fail("no #shader name");
  if (s->passes_.empty()) return fail("no pass");
  // A #vertex or #fragment line always puts at least a #line into its stage, so empty here means
  // that the directive itself was absent.
  for (std::size_t i = 0; i < s->passes_.size(); ++i)
    if (s->passes_[i].vertex.empty() || s->passes_[i].fragment.empty())
      return fail("pass " + std::to_string(i) + " lacks a vertex or a fragment stage");
  // Done last, when the stage texts are complete; pass_has_variants() relies on this flag.
  for (ShaderPass& p : s->passes_)
    p.white_main_tex_variant = p.vertex.find("DB_MAIN_TEX_WHITE") != std::string::npos ||
                               p.fragment.find("DB_MAIN_TEX_WHITE") != std::string::npos;
  return s;
}

// ---- globals

PropertyBlock& Shader::globals() {
  // One block for the whole process, shared by all engines, unlike the screen state.
  static PropertyBlock g;
  return g;
}
void Shader::set_global_float(std::string_view n, float v) { globals().set_float(n, v); }
void Shader::set_global_color(std::string_view n, Color c) { globals().set_color(n, c); }
void Shader::set_global_vector(std::string_view n, Vec4 v) { globals().set_vector(n, v); }
void Shader::set_global_matrix(std::string_view n, const Mat4& m) { globals().set_matrix(n, m); }
void Shader::set_global_texture(std::string_view n, std::shared_ptr<Texture> t) {
  globals().set_texture(n, std::move(t));
}
void Shader::set_global_texture(std::string_view n, Texture* t) { globals().set_texture(n, t); }
// An unset name reads as 0. The stored type is not checked here: the value is the first component
// of whatever vector the property holds.
float Shader::get_global_float(std::string_view n) {
  const PropertyValue* v = globals().find(n);
  return v ? v->vector.x : 0.0f;
}
Color Shader::get_global_color(std::string_view n) {
  const PropertyValue* v = globals().find(n);
  // An unset color is clear, unlike a color property's white default.
  return v ? Color(v->vector.x, v->vector.y, v->vector.z, v->vector.w) : Color::clear();
}
Vec4 Shader::get_global_vector(std::string_view n) {
  const PropertyValue* v = globals().find(n);
  return v ? v->vector : Vec4(0);
}
Mat4 Shader::get_global_matrix(std::string_view n) {
  const PropertyValue* v = globals().find(n);
  // An unset matrix is the identity, so multiplying by it changes nothing.
  return v ? v->matrix : Mat4(1.0f);
}
Texture* Shader::get_global_texture(std::string_view n) {
  const PropertyValue* v = globals().find(n);
  // The type is checked here, so a name set as a number gives null and not a texture. The returned
  // pointer does not own the texture.
  return v && v->type == PropertyType::Texture ? v->texture.get() : nullptr;
}

// ---- library

ShaderLibrary& ShaderLibrary::instance() {
  static ShaderLibrary lib;
  return lib;
}

ShaderLibrary::ShaderLibrary() { reset(); }

// Returns the library to its starting state. Shaders already handed out stay alive with their
// holders, as the list keeps shared pointers. The built-ins go in before any directory is read,
// and the order of the add_directory() calls is the order in which the files load.
void ShaderLibrary::reset() {
  shaders_.clear();
  errors_.clear();
  warned_.clear();
  pending_dirs_.clear();
  loaded_dirs_.clear();
  add_builtins();
  if (const char* env = std::getenv("DUNEBRAWL_SHADER_DIR"); env && *env) add_directory(env);
  const std::filesystem::path rel = std::filesystem::path("game") / "assets" / "shaders";
  std::error_code ec;
  add_directory(std::filesystem::current_path(ec) / rel);
  char exe[4096];
  // readlink writes no terminator and returns the length, hence the byte held back and the zero
  // written below. When it fails, as on a system without /proc, this search is skipped.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n > 0) {
    exe[n] = '\0';
    std::filesystem::path dir = std::filesystem::path(exe).parent_path();
    // Climbs at most four levels, starting above the executable's own folder. For /a/b/c/app it
    // looks under /a/b, then /a, then the root, and stops there.
    for (int i = 0; i < 4 && dir.has_parent_path() && dir != dir.root_path(); ++i) {
      dir = dir.parent_path();
      add_directory(dir / rel);
    }
  }
}

void ShaderLibrary::add_builtins() {
  for (const char* src : builtin_shader_sources()) {
    std::string error;
    // A built-in that fails to parse is logged and the others still load.
    if (!add_source(src, &error, "built-in")) log::error("built-in shader: " + error);
  }
}

void ShaderLibrary::add_directory(const std::filesystem::path& dir) {
  std::error_code ec;
  // A missing directory is ignored without a message, which lets reset() try places that may not
  // exist.
  if (!std::filesystem::is_directory(dir, ec)) return;
  // The canonical form makes one directory reached by two routes, such as the working directory
  // and the executable's path, compare equal and load once. If it cannot be worked out, the path
  // is used as given.
  const auto canon = std::filesystem::weakly_canonical(dir, ec);
  const auto& key = ec ? dir : canon;
  for (const auto& d : loaded_dirs_)
    if (d == key) return;
  for (const auto& d : pending_dirs_)
    if (d == key) return;
  pending_dirs_.push_back(key);
}

void ShaderLibrary::load_pending() {
  while (!pending_dirs_.empty()) {
    // A copy, since the erase on the next line destroys the element. The directory counts as
    // loaded before its files are read, so it is not queued twice.
    const auto dir = pending_dirs_.front();
    pending_dirs_.erase(pending_dirs_.begin());
    loaded_dirs_.push_back(dir);
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().extension() == ".glsl") files.push_back(e.path());
    // Directory order is unspecified, and of two files with the same shader name the later one
    // wins; sorting makes that choice the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string error;
      if (!add_source(ss.str(), &error, f.string())) {
        // The file is skipped and the rest still load; the message is kept as well as logged.
        errors_.push_back(error);
        log::error("shader file: " + error);
      }
    }
  }
}

void ShaderLibrary::add(ShaderPtr shader) {
  if (!shader) return;
  for (auto& s : shaders_)
    if (s->name() == shader->name()) {
      // Replaced in its old place, so names() keeps its order. Materials or other holders of the
      // old shader keep that one until they look it up again.
      s = std::move(shader);
      return;
    }
  shaders_.push_back(std::move(shader));
}

// A text that fails to parse leaves the library as it was, including any earlier shader of the
// same name.
bool ShaderLibrary::add_source(std::string_view text, std::string* error, std::string_view origin) {
  auto s = Shader::parse(text, error, origin);
  if (!s) return false;
  add(std::move(s));
  return true;
}

ShaderPtr ShaderLibrary::find(std::string_view name) {
  // Run on every lookup, so a directory added after the first find() is picked up by the next one.
  load_pending();
  for (const auto& s : shaders_)
    if (s->name() == name) return s;
  // Each missing name is warned about once until reset(), so a lookup repeated every frame does
  // not flood the log. It still returns null each time, and the name is found as usual if a shader
  // with it is added later.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    log::warning("no shader named \"" + std::string(name) + "\"");
  }
  return nullptr;
}

std::vector<std::string> ShaderLibrary::names() {
  // Loads queued files first, so the list holds their shaders too, in the order they were first
  // added.
  load_pending();
  std::vector<std::string> out;
  for (const auto& s : shaders_) out.push_back(s->name());
  return out;
}

}  // namespace engine
