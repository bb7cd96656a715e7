// The GL device's copies of assets: vertex arrays of meshes, textures, framebuffers of render
// textures and linked shader passes, each keyed by the asset's id, refreshed when its version
// changes and freed when the asset is destroyed (through the resource notices) or at shutdown.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/detail/resource.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"

namespace engine::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::uint64_t version = 0;
  std::size_t vbo_bytes = 0, ibo_bytes = 0;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // per sub-mesh: first index, count
  bool valid = false;
};

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  int width = 0, height = 0;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Repeat;
};

struct GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, depth_bits = 0;
  RenderTextureFormat format = RenderTextureFormat::Default;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
};

enum class Builtin {
  None,
  ObjectToWorld,
  WorldToObject,
  MatrixV,
  MatrixP,
  MatrixVP,
  CameraPos,
  Time,
  Ambient,
  LightCount,
  LightPosition,
  LightColor,
  LightParams,
  LightSpotDirection,
  FogColor,
  FogParams,
  CameraProjection,
  ShadowLight,
  ShadowMatrix,
  ShadowParams,
  ReceiveShadows,
  ShadowMap,
};
enum class UniformKind {
  Float,
  Int,
  Vec2,
  Vec3,
  Vec4,
  Mat4,
  Sampler,
  SamplerCube,
  SamplerShadow,
  TextureST,
  TexelSize,
  Other
};

struct Uniform {
  GLint location = -1;
  int size = 1;
  Builtin builtin = Builtin::None;
  UniformKind kind = UniformKind::Other;
  std::string property;  // the material property it reads ("_MainTex" for "_MainTex_ST")
};

struct Program {
  GLuint id = 0;
  std::vector<Uniform> uniforms;
  // What the program's uniforms were last set from: while all match, a draw sets only the
  // object's matrices and binds its textures.
  std::uint64_t view_serial = 0;
  const void* material = nullptr;
  std::uint64_t material_version = 0;
  std::uint64_t globals_version = 0;
};

class Resources {
 public:
  void init();
  void shutdown();

  const GpuMesh* mesh(const Mesh& m);      // null when the mesh cannot be drawn
  GLuint texture(Texture& t, bool depth);  // 0 for a cube map
  GLuint cubemap(Cubemap& c);
  const GpuTarget& target(RenderTexture& t);
  // Null when it does not build. A lit pass is linked in two variants at once, with and without
  // the shadow map's lookup (`shadowed`), so a warm-up that draws it once covers both.
  Program* program(const Shader& s, int pass, bool shadowed = false);
  // The pass linked for one variant of the frame's lighting (for a pass that neither lights nor
  // fogs, its only program). The first use of a variant links it with and without the map's
  // lookup, as above; every variant of a pass counts once in programs_linked().
  Program* program(const Shader& s, int pass, const ShaderVariant& v);
  Program* error_program();
  Program* blit_program();
  // 0 takes every fill, 1 textured quads only, 2 solid ones only (null when absent).
  Program* gui_program(int pass = 0);
  Program* shadow_caster_program();
  // Programs linked so far (each pass of each shader counts once).
  int programs_linked() const { return static_cast<int>(linked_.size()); }
  // Each, in link order: the shader's name and whether it came from a file.
  struct Linked {
    std::string shader;
    bool from_file = false;
  };
  const std::vector<Linked>& linked() const { return linked_; }
  std::string build_log(const Shader& s, int pass);
  // The same for one variant: empty when it built (or the pass has no variants).
  std::string build_log(const Shader& s, int pass, const ShaderVariant& v);
  void end_frame();

 private:
  struct ProgramPair {
    Program program;
    Program shadowed;  // id 0 for a pass that lights nothing: `program` serves both
    std::string log;   // why the variant did not build (the generic pair then serves)
  };
  struct ProgramEntry {
    Program program;
    Program shadowed;  // id 0 for a pass that lights nothing: `program` serves both
    // The specialised pairs by ShaderVariant::key() without its shadows (for lit or fogged passes).
    std::unordered_map<std::uint32_t, ProgramPair> variants;
    bool counted = false;  // in linked_ (once, whichever variant came first)
    std::string log;
  };
  static void delete_programs(ProgramEntry& e);
  static void on_destroyed(void* self, detail::ResourceKind kind, std::uint64_t id);
  Program* builtin(const char* name, ShaderPtr& keep);
  // One linked program of a pass's stages over the given preludes; false with the log.
  bool link(const ShaderPass& p, bool shadows, Program& out, std::string& log_text);
  bool link(const ShaderPass& p, const ShaderVariant& v, Program& out, std::string& log_text);
  void apply_sampling(GLuint tex, FilterMode f, WrapMode w, bool mipmaps);
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  std::unordered_map<std::uint64_t, GpuTarget> targets_;
  std::unordered_map<std::uint64_t, std::vector<ProgramEntry>> programs_;  // by shader id, per pass
  std::unordered_map<std::uint64_t, std::string> mesh_errors_logged_;
  ShaderPtr error_shader_, blit_shader_, gui_shader_, caster_shader_;
  int token_ = 0;
  std::vector<Linked> linked_;
};

}  // namespace engine::gl
