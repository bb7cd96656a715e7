/*
 * Builds GL objects from engine assets on demand and hands them to the drawing code: vertex arrays
 * from meshes, textures and framebuffers from images, linked programs from shader passes. The
 * lookups share one shape: find the cache entry by asset id, return it if it still matches the
 * asset, otherwise build it and record what it was built from. A destruction callback, registered
 * by init() and removed by shutdown(), drops entries when their asset dies. Failures are cached as
 * well, so a broken mesh or pass is not retried and logged on every draw. The lookups change GL
 * bindings as they work, so callers set their own bindings afterwards.
 */
#include "engine/render/detail/gl_resources.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine::gl {
namespace {

// Counted in floats, not bytes. The attribute offsets and the order of the packed values in mesh()
// both follow this layout, so a new attribute has to change all three together.
constexpr int kVertexFloats = 14;  // position 3, normal 3, uv 2, colour 4, uv2 2

// Maps a uniform's exact name to the engine value that feeds it. It runs as link() lists the
// uniforms, so the linear scan and string compares are not paid per draw. None tells link() that
// the name may still be a _ST or _TexelSize vector.
Builtin builtin_of(const std::string& n) {
  static const std::pair<const char*, Builtin> kTable[] = {
      {"db_ObjectToWorld", Builtin::ObjectToWorld},
      {"db_WorldToObject", Builtin::WorldToObject},
      {"db_MatrixV", Builtin::MatrixV},
      {"db_MatrixP", Builtin::MatrixP},
      {"db_MatrixVP", Builtin::MatrixVP},
      {"_WorldSpaceCameraPos", Builtin::CameraPos},
      {"_Time", Builtin::Time},
      {"db_Ambient", Builtin::Ambient},
      {"db_LightCount", Builtin::LightCount},
      {"db_LightPosition", Builtin::LightPosition},
      {"db_LightColor", Builtin::LightColor},
      {"db_LightParams", Builtin::LightParams},
      {"db_LightSpotDirection", Builtin::LightSpotDirection},
      {"db_FogColor", Builtin::FogColor},
      {"db_FogParams", Builtin::FogParams},
      {"db_CameraProjection", Builtin::CameraProjection},
      {"db_ShadowLight", Builtin::ShadowLight},
      {"db_ShadowMatrix", Builtin::ShadowMatrix},
      {"db_ShadowParams", Builtin::ShadowParams},
      {"db_ReceiveShadows", Builtin::ReceiveShadows},
      {"db_ShadowMap", Builtin::ShadowMap},
  };
  for (const auto& [name, b] : kTable)
    if (n == name) return b;
  return Builtin::None;
}

bool ends_with(const std::string& s, const char* suffix) {
  const std::size_t n = std::char_traits<char>::length(suffix);
  // The strict comparison refuses a string that is nothing but the suffix, so cutting the suffix
  // off never leaves an empty name.
  return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

// Returns the shader object, or 0 after appending the driver's log with its stage name. It appends
// rather than assigns, so one string can gather the messages of a whole link.
GLuint compile(GLenum type, const std::string& src, std::string& log_out) {
  const GLuint sh = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(sh, 1, &text, nullptr);
  glCompileShader(sh);
  GLint ok = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
    // GL's length counts the terminating null and may be 0 when there is no log; the minimum of 1
    // keeps the buffer non-empty.
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(sh, len, nullptr, log.data());
    log_out += (type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
    glDeleteShader(sh);
    return 0;
  }
  return sh;
}

}  // namespace

// The subscription holds a raw pointer to this object, so the object must stay at the same address
// until shutdown() has unsubscribed it.
void Resources::init() { token_ = detail::subscribe_resource_destroyed(&Resources::on_destroyed, this); }

// Needs the GL context still current. It unsubscribes first so that no destruction callback
// reaches the maps while they are being emptied. GL ignores the name 0 in these delete calls, so
// entries that never got a buffer, colour or depth object need no test.
void Resources::shutdown() {
  detail::unsubscribe_resource_destroyed(token_);
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteTextures(1, &t.depth);
  }
  for (auto& [id, passes] : programs_)
    for (auto& p : passes) delete_programs(p);
  meshes_.clear();
  textures_.clear();
  targets_.clear();
  programs_.clear();
}

// Frees the generic pair and each variant pair, then resets the whole entry. The reset also clears
// the failure log, which would otherwise make program() refuse the pass.
void Resources::delete_programs(ProgramEntry& e) {
  if (e.program.id) glDeleteProgram(e.program.id);
  if (e.shadowed.id) glDeleteProgram(e.shadowed.id);
  for (auto& [key, pair] : e.variants) {
    if (pair.program.id) glDeleteProgram(pair.program.id);
    if (pair.shadowed.id) glDeleteProgram(pair.shadowed.id);
  }
  e = ProgramEntry{};
}

// Static so that it can serve as a plain callback; self is the pointer given in init(). It deletes
// GL objects at once, so an asset must die while the context is current. An asset that was never
// uploaded has no entry and is passed over.
void Resources::on_destroyed(void* self, detail::ResourceKind kind, std::uint64_t id) {
  auto* r = static_cast<Resources*>(self);
  switch (kind) {
    case detail::ResourceKind::Mesh:
      if (auto it = r->meshes_.find(id); it != r->meshes_.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        r->meshes_.erase(it);
      }
      r->mesh_errors_logged_.erase(id);
      break;
    // Plain textures, cubemaps and render textures all arrive as this kind, so both maps are
    // searched for the id.
    case detail::ResourceKind::Texture:
      if (auto it = r->textures_.find(id); it != r->textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        r->textures_.erase(it);
      }
      if (auto it = r->targets_.find(id); it != r->targets_.end()) {
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteTextures(1, &it->second.color);
        glDeleteTextures(1, &it->second.depth);
        r->targets_.erase(it);
      }
      break;
    case detail::ResourceKind::Shader:
      if (auto it = r->programs_.find(id); it != r->programs_.end()) {
        for (auto& p : it->second) delete_programs(p);
        r->programs_.erase(it);
      }
      break;
  }
}

// Returns the uploaded mesh, or null if it does not validate. The version is stored before
// validation, so a bad mesh is checked once per version and later calls return null straight away.
const GpuMesh* Resources::mesh(const Mesh& m) {
  GpuMesh& g = meshes_[m.id()];
  if (g.version == m.version()) return g.valid ? &g : nullptr;
  g.version = m.version();
  const std::string why = m.validate();
  if (!why.empty()) {
    g.valid = false;
    // The last reason is remembered per mesh, so a mesh edited every frame that keeps failing in
    // the same way logs one line, while a different reason logs again.
    auto& logged = mesh_errors_logged_[m.id()];
    if (logged != why) {
      logged = why;
      log::error("mesh \"" + m.name + "\" not drawn: " + why);
    }
    return nullptr;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array must be bound before the index buffer and the attributes, because it is
    // what records them. Later uploads and draws then need only bind the vertex array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // 14 floats of 4 bytes give a stride of 56 bytes; the second uv set, at float 12, starts at
    // byte 48.
    const GLsizei stride = kVertexFloats * sizeof(float);
    auto attrib = [&](GLuint loc, GLint n, int offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * sizeof(float))));
    };
    attrib(0, 3, 0);
    attrib(1, 3, 3);
    attrib(2, 2, 6);
    attrib(3, 4, 8);
    attrib(4, 2, 12);
  } else {
    glBindVertexArray(g.vao);
  }
  const auto& v = m.vertices();
  const auto& n = m.normals();
  const auto& uv = m.uv();
  const auto& c = m.colors();
  const auto& uv2 = m.uv2();
  std::vector<float> data(v.size() * kVertexFloats);
  for (std::size_t i = 0; i < v.size(); ++i) {
    float* o = &data[i * kVertexFloats];
    // Absent streams get a constant (normal up, uv zero, colour white), so each vertex fills all
    // 14 floats and one attribute setup fits every mesh.
    const Vec3 nn = n.empty() ? Vec3(0, 1, 0) : n[i];
    const Vec2 t = uv.empty() ? Vec2(0) : uv[i];
    const Color cc = c.empty() ? Color::white() : c[i];
    const Vec2 t2 = uv2.empty() ? Vec2(0) : uv2[i];
    const float vals[kVertexFloats] = {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x,
                                       t.y,    cc.r,   cc.g,   cc.b, cc.a, t2.x, t2.y};
    std::copy(vals, vals + kVertexFloats, o);
  }
  std::vector<std::uint32_t> idx;
  // The submeshes are joined into one index buffer, and each range keeps its first index and its
  // count, in indices rather than bytes. Submeshes of 6 and 3 indices give (0, 6) and (6, 3). The
  // clear matters on a re-upload, when the old ranges are still there.
  g.ranges.clear();
  for (int s = 0; s < m.submesh_count(); ++s) {
    const auto& tris = m.get_triangles(s);
    g.ranges.emplace_back(idx.size(), tris.size());
    for (int i : tris) idx.push_back(static_cast<std::uint32_t>(i));
  }
  const GLenum usage = m.dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  const std::size_t vbytes = data.size() * sizeof(float), ibytes = idx.size() * sizeof(std::uint32_t);
  // The array buffer binding is not part of the vertex array's state, so it must be set again
  // here. The index buffer binding came back with the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // Same size: rewrite in place; else a new store (which also orphans the old one).
  if (vbytes == g.vbo_bytes && vbytes > 0)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), data.data());
  else
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), data.data(), usage);
  if (ibytes == g.ibo_bytes && ibytes > 0)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), idx.data());
  else
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), idx.data(), usage);
  g.vbo_bytes = vbytes;
  g.ibo_bytes = ibytes;
  // Unbound so that a later index buffer bind elsewhere cannot replace the one recorded in this
  // vertex array.
  glBindVertexArray(0);
  g.valid = true;
  return &g;
}

// Sets filter and wrap, and leaves the texture bound. Without mipmaps Trilinear comes out as plain
// linear: a mipmap filter on a texture that lacks its levels makes it incomplete, and it would not
// sample properly.
void Resources::apply_sampling(GLuint tex, FilterMode f, WrapMode w, bool mipmaps) {
  glBindTexture(GL_TEXTURE_2D, tex);
  const GLint wrap = w == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint min = GL_LINEAR, mag = GL_LINEAR;
  if (f == FilterMode::Point) {
    min = mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    mag = GL_NEAREST;
  } else if (mipmaps) {
    min = f == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
}

// Returns the GL name to bind for a 2D texture or a render texture, creating or refreshing it
// first. For a render texture, depth asks for its depth attachment instead of its colour; for a
// Texture2D it has no effect. Any other texture type gives 0; cubemaps go through cubemap().
GLuint Resources::texture(Texture& t, bool depth) {
  if (auto* rt = dynamic_cast<RenderTexture*>(&t)) {
    const GpuTarget& g = target(*rt);
    if (depth) return g.depth;
    if (g.filter != rt->filter_mode || g.wrap != rt->wrap_mode) {
      // The same entry as g, fetched again because target() hands out a const reference and the
      // new sampling state has to be stored.
      GpuTarget& m = targets_[rt->id()];
      apply_sampling(m.color, rt->filter_mode, rt->wrap_mode, false);
      m.filter = rt->filter_mode;
      m.wrap = rt->wrap_mode;
    }
    return rt->format() == RenderTextureFormat::Depth ? g.depth : g.color;
  }
  auto* t2 = dynamic_cast<Texture2D*>(&t);
  if (!t2) return 0;
  GpuTexture& g = textures_[t.id()];
  if (!g.id) glGenTextures(1, &g.id);
  // Pixels are uploaded again only for a new version or size. A changed filter or wrap mode alone
  // takes the cheaper branch below, which sets parameters and leaves the pixels in place.
  if (g.version != t.version() || g.width != t.width() || g.height != t.height()) {
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed, while GL assumes by default that each starts on a 4-byte boundary.
    // An Alpha8 image 5 pixels wide has 5-byte rows, which GL would otherwise step through 8 bytes
    // at a time.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t2->format() == TextureFormat::Alpha8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE, t2->pixels().data());
      // Sampled as white with the byte as alpha, like a mask.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t2->pixels().data());
    }
    // Has to follow the upload, since the smaller levels are computed from level 0.
    if (t2->mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    g.version = t.version();
    g.width = t.width();
    g.height = t.height();
    apply_sampling(g.id, t.filter_mode, t.wrap_mode, t2->mipmaps());
    g.filter = t.filter_mode;
    g.wrap = t.wrap_mode;
  } else if (g.filter != t.filter_mode || g.wrap != t.wrap_mode) {
    apply_sampling(g.id, t.filter_mode, t.wrap_mode, t2->mipmaps());
    g.filter = t.filter_mode;
    g.wrap = t.wrap_mode;
  }
  return g.id;
}

// Shares textures_ with the 2D textures. Faces are square, so the width alone stands for the size.
// The texture is left bound to the cube map target of the active unit, even when nothing was
// uploaded.
GLuint Resources::cubemap(Cubemap& c) {
  GpuTexture& g = textures_[c.id()];
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_CUBE_MAP, g.id);
  if (g.version != c.version() || g.width != c.width()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The faces' pixels are kept in GL's own face frames (see Cubemap), so they go up as they are.
    for (int f = 0; f < 6; ++f)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, c.width(), c.width(), 0,
                   GL_RGBA, GL_UNSIGNED_BYTE, c.face_pixels(static_cast<CubemapFace>(f)).data());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER,
                    c.filter_mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    g.version = c.version();
    g.width = g.height = c.width();
  }
  return g.id;
}

// Returns the framebuffer and attachments for a render texture, rebuilding them when its size,
// depth bits or format changes. A rebuild discards the old contents and leaves the new framebuffer
// bound, so callers bind the target they want after this call, not before it.
const GpuTarget& Resources::target(RenderTexture& t) {
  GpuTarget& g = targets_[t.id()];
  if (g.fbo && g.width == t.width() && g.height == t.height() && g.depth_bits == t.depth_bits() &&
      g.format == t.format())
    return g;
  if (g.fbo) {
    glDeleteFramebuffers(1, &g.fbo);
    glDeleteTextures(1, &g.color);
    glDeleteTextures(1, &g.depth);
    // Zeroes the old names. The new target may have no colour or no depth, and a leftover name
    // would then refer to a deleted texture.
    g = GpuTarget{};
  }
  g.width = t.width();
  g.height = t.height();
  g.depth_bits = t.format() == RenderTextureFormat::Depth ? std::max(16, t.depth_bits()) : t.depth_bits();
  g.format = t.format();
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  if (t.format() != RenderTextureFormat::Depth) {
    glGenTextures(1, &g.color);
    glBindTexture(GL_TEXTURE_2D, g.color);
    if (t.format() == RenderTextureFormat::RGB565)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, g.width, g.height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    apply_sampling(g.color, t.filter_mode, t.wrap_mode, false);
    g.filter = t.filter_mode;
    g.wrap = t.wrap_mode;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
  } else {
    // With no colour attachment the draw and read buffers must be none, or GL 3.3 reports the
    // framebuffer as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  if (g.depth_bits > 0) {
    // A texture rather than a renderbuffer, so that the camera depth texture can sample it.
    glGenTextures(1, &g.depth);
    glBindTexture(GL_TEXTURE_2D, g.depth);
    // Only two depth sizes exist: 16 bits or fewer give a 16-bit texture, and anything above, 32
    // included, gives 24.
    const GLint fmt = g.depth_bits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
    glTexImage2D(GL_TEXTURE_2D, 0, fmt, g.width, g.height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // GL's default minifying filter expects mipmaps, which this texture does not have, so a filter
    // without them is set explicitly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.depth, 0);
  }
  // An incomplete target is logged but still cached and returned, so the message appears once per
  // build rather than once per use.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    log::error("render texture \"" + t.name + "\" incomplete (GL status " + std::to_string(status) + ")");
  return g;
}

// Returns the generic program of a pass, linking it on first use, or null if the pass cannot run.
// An entry has three states: a program id means built, a non-empty log means failed, and neither
// means not tried yet. The pointer leads into the cache and is good until the shader is destroyed
// or shutdown() runs.
Program* Resources::program(const Shader& s, int pass, bool shadowed) {
  if (s.pass_count() == 0) return nullptr;
  // As Shader::pass reads it: a number past the end is the last pass.
  pass = std::clamp(pass, 0, s.pass_count() - 1);
  auto& passes = programs_[s.id()];
  // Sized once to the full pass count and not resized by later lookups, which keeps earlier
  // returned Program pointers valid.
  if (passes.empty()) passes.resize(static_cast<std::size_t>(s.pass_count()));
  ProgramEntry& e = passes[static_cast<std::size_t>(pass)];
  // A pass that does not read shadows has no shadowed program, so a shadowed request for it gets
  // the plain one.
  auto pick = [&]() -> Program* { return shadowed && e.shadowed.id ? &e.shadowed : &e.program; };
  if (e.program.id) return pick();
  if (!e.log.empty()) return nullptr;  // failed before; logged then
  const ShaderPass& p = s.pass(pass);
  std::string log_text;
  // Both programs must link for the pass to count as built. If only the shadowed one fails, the
  // plain one is deleted below, so the id stays 0 and the log alone marks the failure.
  if (!link(p, false, e.program, log_text) || (pass_reads_shadows(p) && !link(p, true, e.shadowed, log_text))) {
    if (e.program.id) glDeleteProgram(e.program.id);
    e.program = Program{};
    // The log must not be empty, because its being non-empty is what stops the next call from
    // trying again.
    e.log = log_text.empty() ? "unknown failure" : log_text;
    log::error("shader \"" + s.name() + "\" pass " + std::to_string(pass) + " cannot run: " + e.log);
    return nullptr;
  }
  // One entry per pass: the counted flag is shared with the variant path, so a pass linked both
  // generically and as variants is listed once, at its first success.
  if (!e.counted) linked_.push_back({s.name(), !s.origin().empty()});
  e.counted = true;
  return pick();
}

// Returns the program specialised for a variant, or the generic one when the variant asks for
// nothing special, the pass has no variants, or the variant does not build. The result is null
// only when the shader has no passes or the generic program cannot run.
Program* Resources::program(const Shader& s, int pass, const ShaderVariant& asked) {
  if (s.pass_count() == 0) return nullptr;
  pass = std::clamp(pass, 0, s.pass_count() - 1);
  const ShaderPass& p = s.pass(pass);
  ShaderVariant v = asked;
  if (!p.white_main_tex_variant) v.white_main_tex = false;  // the same program either way
  if (v.generic() || !pass_has_variants(p)) return program(s, pass, v.shadows);
  auto& passes = programs_[s.id()];
  if (passes.empty()) passes.resize(static_cast<std::size_t>(s.pass_count()));
  ProgramEntry& e = passes[static_cast<std::size_t>(pass)];
  if (!e.log.empty()) return nullptr;  // the pass failed before; logged then
  // Shadows are taken out of the key because each pair holds both forms. Asking for the same
  // variant with and without shadows finds one entry and links once.
  ShaderVariant plain = v;
  plain.shadows = false;
  auto it = e.variants.find(plain.key());
  if (it == e.variants.end()) {
    // Linked once per variant, with and without the lookup; one that does not build falls back
    // to the generic pair for good (which logs if the pass itself cannot run).
    ProgramPair pair;
    std::string log_text;
    ShaderVariant shadowed = plain;
    shadowed.shadows = true;
    if (!link(p, plain, pair.program, log_text) ||
        (pass_reads_shadows(p) && !link(p, shadowed, pair.shadowed, log_text))) {
      if (pair.program.id) glDeleteProgram(pair.program.id);
      pair = ProgramPair{};
      pair.log = log_text.empty() ? "unknown failure" : log_text;
    } else if (!e.counted) {
      linked_.push_back({s.name(), !s.origin().empty()});
      e.counted = true;
    }
    // Failed pairs are stored too, with no program and a log, so the next call finds the entry and
    // goes straight to the generic fallback.
    it = e.variants.emplace(plain.key(), std::move(pair)).first;
  }
  ProgramPair& pair = it->second;
  if (!pair.program.id) return program(s, pass, v.shadows);
  return v.shadows && pair.shadowed.id ? &pair.shadowed : &pair.program;
}

// Used for the generic pair: only the shadow switch is set, and the rest of the variant keeps its
// defaults.
bool Resources::link(const ShaderPass& p, bool shadows, Program& out, std::string& log_text) {
  return link(p, ShaderVariant{shadows}, out, log_text);
}

// Compiles both stages with the variant's prelude in front of the pass source, links them and
// lists the active uniforms. out is written only on success; on failure the messages are in
// log_text and no GL object is left behind.
bool Resources::link(const ShaderPass& p, const ShaderVariant& v, Program& out, std::string& log_text) {
  const GLuint vs = compile(GL_VERTEX_SHADER, shader_prelude_vertex(v) + p.vertex, log_text);
  // Skipped when the vertex stage failed, so the log then holds that stage's messages alone.
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, shader_prelude_fragment(v) + p.fragment, log_text) : 0;
  GLuint prog = 0;
  if (vs && fs) {
    prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint len = 0;
      glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
      std::string l(static_cast<std::size_t>(std::max(len, 1)), '\0');
      glGetProgramInfoLog(prog, len, nullptr, l.data());
      log_text += "link: " + l;
      glDeleteProgram(prog);
      prog = 0;
    }
  }
  // The linked program no longer needs the shader objects. GL only marks an attached shader for
  // deletion and frees it along with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!prog) return false;
  out = Program{};
  out.id = prog;
  GLint count = 0;
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
    std::string n(name, static_cast<std::size_t>(len));
    // GL reports an array by its first element, so db_LightColor[0] becomes db_LightColor and
    // matches the builtin table. The location is still queried with the unshortened name.
    if (ends_with(n, "[0]")) n.resize(n.size() - 3);
    Uniform u;
    u.location = glGetUniformLocation(prog, name);
    // An active uniform can have no location, as members of uniform blocks do; nothing could be
    // set through it, so it is left out.
    if (u.location < 0) continue;
    u.size = size;
    u.builtin = builtin_of(n);
    switch (type) {
      case GL_FLOAT:
        u.kind = UniformKind::Float;
        break;
      case GL_INT:
        u.kind = UniformKind::Int;
        break;
      case GL_FLOAT_VEC2:
        u.kind = UniformKind::Vec2;
        break;
      case GL_FLOAT_VEC3:
        u.kind = UniformKind::Vec3;
        break;
      case GL_FLOAT_VEC4:
        u.kind = UniformKind::Vec4;
        break;
      case GL_FLOAT_MAT4:
        u.kind = UniformKind::Mat4;
        break;
      case GL_SAMPLER_2D:
        u.kind = UniformKind::Sampler;
        break;
      case GL_SAMPLER_CUBE:
        u.kind = UniformKind::SamplerCube;
        break;
      case GL_SAMPLER_2D_SHADOW:
        u.kind = UniformKind::SamplerShadow;
        break;
      default:
        u.kind = UniformKind::Other;
        break;
    }
    u.property = n;
    // A vector the engine does not supply may describe a texture, and its property then becomes
    // that texture's name. _MainTex_ST loses 3 characters and _MainTex_TexelSize loses 10, both
    // leaving _MainTex.
    if (u.builtin == Builtin::None && u.kind == UniformKind::Vec4) {
      if (ends_with(n, "_ST")) {
        u.kind = UniformKind::TextureST;
        u.property = n.substr(0, n.size() - 3);
      } else if (ends_with(n, "_TexelSize")) {
        u.kind = UniformKind::TexelSize;
        u.property = n.substr(0, n.size() - 10);
      }
    }
    out.uniforms.push_back(std::move(u));
  }
  return true;
}

// Builds the variant if needed, then reports its own log. That log can be non-empty although
// drawing works, because a failed variant falls back to the generic program. If that cannot run
// either, the generic log is returned.
std::string Resources::build_log(const Shader& s, int pass, const ShaderVariant& v) {
  if (!program(s, pass, v)) return build_log(s, pass);
  auto it = programs_.find(s.id());
  if (it == programs_.end() || pass < 0 || pass >= static_cast<int>(it->second.size())) return "";
  ShaderVariant plain = v;
  plain.shadows = false;
  const auto& variants = it->second[static_cast<std::size_t>(pass)].variants;
  const auto found = variants.find(plain.key());
  return found == variants.end() ? "" : found->second.log;
}

std::string Resources::build_log(const Shader& s, int pass) {
  // Called for its effect of linking the pass, which fills in the log. program() clamps the pass
  // number but the check below does not, so an out-of-range pass reports "no such pass" rather
  // than the log of the last one.
  program(s, pass);
  auto it = programs_.find(s.id());
  if (it == programs_.end() || pass < 0 || pass >= static_cast<int>(it->second.size())) return "no such pass";
  return it->second[static_cast<std::size_t>(pass)].log;
}

// Finds an engine shader by name once and holds it in keep, so later calls skip the search and the
// shader stays alive with its program. If the name is not found, keep stays empty and the next
// call searches again.
Program* Resources::builtin(const char* name, ShaderPtr& keep) {
  if (!keep) keep = ShaderLibrary::instance().find(name);
  return keep ? program(*keep, 0) : nullptr;
}

Program* Resources::error_program() { return builtin("Hidden/Internal-Error", error_shader_); }
Program* Resources::blit_program() { return builtin("Hidden/Internal-Blit", blit_shader_); }
Program* Resources::gui_program(int pass) {
  if (!gui_shader_) gui_shader_ = ShaderLibrary::instance().find("Hidden/Internal-GUI");
  // Checked here because program() would clamp a pass past the end to the last one and draw with
  // the wrong pass; the caller gets null instead.
  return gui_shader_ && pass < gui_shader_->pass_count() ? program(*gui_shader_, pass) : nullptr;
}
Program* Resources::shadow_caster_program() { return builtin("Hidden/Internal-ShadowCaster", caster_shader_); }

void Resources::end_frame() {}

}  // namespace engine::gl
