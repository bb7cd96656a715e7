// Shaders: GLSL programs found by name ("Diffuse", "Particles/Additive", "Hidden/MobileBloom"),
// each with one or more numbered passes, the properties it declares with their defaults, and
// its render queue. The game's shaders are text files in game/assets/shaders; the engine carries
// a few of its own ("Standard", "Hidden/Internal-Blit", ...), so it draws without any file.
//
// File format, line by line; directive lines begin with '#', everything else is GLSL:
//
//   #shader "Particles/Additive"          the name (required, first directive)
//   #queue transparent                    background 1000, geometry 2000 (default),
//                                         transparent 3000, overlay 4000, or a number
//   #property _TintColor color 0.5 0.5 0.5 0.5
//   #property _MainTex texture white      white, black or gray
//   #property _NoiseAmount float 0.1      (also: vector x y z w, matrix)
//   #common                               GLSL shared by both stages of every pass below
//   #pass                                 starts a pass; passes count from 0
//   #blend additive                       off (default), alpha, additive, multiply, premultiplied
//   #zwrite off                           on (default) / off
//   #ztest always                         lequal (default), less, equal, always
//   #cull off                             back (default), front, off
//   #vertex                               the pass's vertex stage follows
//   #fragment                             the pass's fragment stage follows
//   #include "lit_vertex.inc"             inside #common, #vertex or #fragment: the GLSL of that
//                                         file beside this one (GLSL only, no directives of
//                                         this format); compiler messages give the line in
//                                         that file, as source string 1, 2... in include order
//
// Every stage is compiled as GLSL 3.30 core after the engine's prelude, which declares the
// vertex inputs (db_Vertex, db_Normal, db_UV, db_Color, db_UV2), the matrices (db_ObjectToWorld,
// db_WorldToObject, db_MatrixV, db_MatrixP, db_MatrixVP), _WorldSpaceCameraPos, _Time
// (t/20, t, 2t, 3t), the lights, ambient, fog and the shadow map (db_Shadow*), and two helpers:
// db_lighting(world position, world normal) gives ambient plus diffuse light, the shadowed
// light's share taken away in its shadow on draws that receive shadows; db_fog(colour, eye
// distance) mixes in the fog. A samplerCube property takes a Cubemap (a world direction looks
// it up).
// A texture property T also gets "T_ST" (scale x y, offset x y) and "T_TexelSize"
// (1/width, 1/height, width, height). A stage may also declare "uniform mat4
// db_CameraProjection": the drawing camera's projection, in full-screen passes too (where
// db_MatrixP is the 0..1 orthographic one), to turn the camera depth texture into distances.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/property_block.hpp"

namespace engine {

enum class BlendMode { Off, Alpha, Additive, Multiply, Premultiplied };
enum class CullMode { Back, Front, Off };
enum class DepthTest { LessEqual, Less, Equal, Always };

struct ShaderPass {
  std::string vertex;  // GLSL, without the prelude
  std::string fragment;
  BlendMode blend = BlendMode::Off;
  bool zwrite = true;
  DepthTest ztest = DepthTest::LessEqual;
  CullMode cull = CullMode::Back;
  // A stage tests DB_MAIN_TEX_WHITE: the pass is also linked for draws whose _MainTex is the
  // plain white texture, where the read is left out (it is 1 exactly).
  bool white_main_tex_variant = false;
};

struct ShaderProperty {
  std::string name;
  PropertyType type = PropertyType::Float;
  Vec4 default_vector{0};
  std::string default_texture = "white";
};

class Shader {
 public:
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // The library's shader of that name; null (and a warning, once per name) when there is none.
  static std::shared_ptr<Shader> find(std::string_view name);
  // Parses the file format above; null with `error` set when it is malformed.
  static std::shared_ptr<Shader> parse(std::string_view text, std::string* error = nullptr,
                                       std::string_view origin = "");

  const std::string& name() const { return name_; }
  const std::string& origin() const { return origin_; }  // the file it came from, if any
  std::uint64_t id() const { return id_; }
  int pass_count() const { return static_cast<int>(passes_.size()); }
  const ShaderPass& pass(int index) const;  // clamped to the passes there are
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* property(std::string_view name) const;
  int render_queue() const { return queue_; }

  // "Can run": every pass compiles and links on the current device. With no device yet, true
  // for a shader that parsed (a device checks again when it first draws with it).
  bool is_supported() const;

  // Values every shader sees unless its material sets the property itself.
  static void set_global_float(std::string_view name, float v);
  static void set_global_color(std::string_view name, Color c);
  static void set_global_vector(std::string_view name, Vec4 v);
  static void set_global_matrix(std::string_view name, const Mat4& m);
  static void set_global_texture(std::string_view name, std::shared_ptr<Texture> t);
  static void set_global_texture(std::string_view name, Texture* t);
  static float get_global_float(std::string_view name);
  static Color get_global_color(std::string_view name);
  static Vec4 get_global_vector(std::string_view name);
  static Mat4 get_global_matrix(std::string_view name);
  static Texture* get_global_texture(std::string_view name);
  static PropertyBlock& globals();

 private:
  Shader();
  std::string name_;
  std::string origin_;
  std::uint64_t id_;
  int queue_ = 2000;
  std::vector<ShaderPass> passes_;
  std::vector<ShaderProperty> properties_;
};

using ShaderPtr = std::shared_ptr<Shader>;

// Where Shader::find looks. The engine's built-in shaders are always there; folders are read
// when first searched. The default folders: $DUNEBRAWL_SHADER_DIR when set, game/assets/shaders
// under the working directory, and the same path under each of the program's first four parent
// folders (a build directory inside the source tree finds the sources' shaders).
class ShaderLibrary {
 public:
  static ShaderLibrary& instance();

  void add_directory(const std::filesystem::path& dir);
  // Adds or replaces a shader by its name.
  void add(ShaderPtr shader);
  // Parses `text` and adds it; false with the reason in `error`.
  bool add_source(std::string_view text, std::string* error = nullptr, std::string_view origin = "");
  ShaderPtr find(std::string_view name);
  std::vector<std::string> names();
  // Files that failed to parse, with the reasons (for the "can run" report).
  const std::vector<std::string>& load_errors() const { return errors_; }
  // Back to the built-ins and the default folders (tests).
  void reset();

 private:
  ShaderLibrary();
  void load_pending();
  void add_builtins();
  std::vector<std::filesystem::path> pending_dirs_;
  std::vector<std::filesystem::path> loaded_dirs_;
  std::vector<ShaderPtr> shaders_;
  std::vector<std::string> errors_;
  std::vector<std::string> warned_;
};

// What the frame's lighting fixes for a lit or fogged pass, so that a device can link the pass
// with only the code that runs: a software rasterizer runs both sides of every branch, so a map
// lookup, a point-light path or a fog mode skipped at run time would still be paid.
struct ShaderVariant {
  bool shadows = false;           // db_shadow reads the map (else it is 1)
  bool soft = false;              // the map's lookup takes four taps, else one (read at run time when generic)
  int fog_mode = -1;              // 0 off, 1 linear, 2 exponential, 3 squared; -1 read at run time
  bool directional_only = false;  // every shading light is directional: no point or spot path
  bool white_main_tex = false;    // _MainTex is the plain white texture (DB_MAIN_TEX_WHITE)
  bool generic() const { return fog_mode < 0 && !directional_only && !white_main_tex; }
  // A number for each variant: equal numbers, equal preludes.
  std::uint32_t key() const {
    return (soft ? 1u : 0u) | static_cast<std::uint32_t>(fog_mode + 1) << 1 | (directional_only ? 1u : 0u) << 4 |
           (shadows ? 1u : 0u) << 5 | (white_main_tex ? 1u : 0u) << 6;
  }
};

// The GLSL prelude of each stage (for devices). `shadows`: the variant whose db_lighting reads
// the shadow map (hard or soft at run time); without it db_shadow is 1 and costs nothing.
const std::string& shader_prelude_vertex(bool shadows = false);
const std::string& shader_prelude_fragment(bool shadows = false);
// The preludes of one variant; the generic one without shadows equals the preludes above.
std::string shader_prelude_vertex(const ShaderVariant& v);
std::string shader_prelude_fragment(const ShaderVariant& v);
// Whether a pass's stages light anything (call db_lighting or db_shadow): only those have a
// shadowed variant.
bool pass_reads_shadows(const ShaderPass& pass);
// Whether a pass's stages light or fog anything (call db_lighting, db_shadow or db_fog): only
// those are linked per variant.
bool pass_has_variants(const ShaderPass& pass);

}  // namespace engine
