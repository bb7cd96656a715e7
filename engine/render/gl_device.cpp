// The GL device: frame state, drawing and read-back. The GPU copies of assets live in
// gl_resources.cpp.
#include "engine/render/gl_device.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/render/detail/gl_resources.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

using gl::GpuMesh;
using gl::Program;
using gl::Uniform;

struct GlDevice::Impl {
  gl::Resources res;
  int screen_w = 1, screen_h = 1;
  RenderTexture* target = nullptr;
  int target_w = 1, target_h = 1;
  int vp_x = 0, vp_y = 0, vp_w = 1, vp_h = 1;
  ViewState view;
  SceneLighting lighting;
  std::uint64_t view_serial = 1;
  ShaderVariant variant;  // what the view's lighting fixes for scene draws (set_view)
  GLuint current_program = 0;
  // Cached fixed-function state.
  int blend = -1, cull = -1, ztest = -1, zwrite = -1;
  // The full-target quad and the immediate/2D streams.
  GLuint quad_vao = 0, quad_vbo = 0;
  GLuint stream_vao = 0, stream_vbo = 0;
  std::vector<float> stream;
  bool logged_gl_error = false;
  // The shadow map: a depth texture compared on lookup, and its framebuffer.
  GLuint shadow_fbo = 0, shadow_depth = 0;
  int shadow_size = 0;
  Mat4 caster_vp{1.0f};
  RenderTexture* target_before_shadows = nullptr;
  // A full-target pass of an image effect into a render texture, held back until the next call
  // shows where its picture goes: a plain copy of that texture straight after (the camera's
  // picture onto the screen) is drawn by the pass itself into the copy's target, saving a
  // full-screen copy; any other call draws it first where it was meant to go. After such a
  // copy the pass is still owed to its own texture: drawn there as soon as anything reads or
  // draws into that texture or into one the pass reads, or at the frame's end unless the
  // texture is a released temporary (whose picture nobody may count on).
  struct HeldPass {
    Program* program = nullptr;
    ShaderPass state;
    Material material;
    PropertyBlock values;
    std::uint64_t destination = 0;     // a texture id: looked up again, it may be gone by then
    std::vector<std::uint64_t> reads;  // the render textures the pass samples
    int vp_x = 0, vp_y = 0, vp_w = 1, vp_h = 1;
  };
  std::optional<HeldPass> held;
  std::vector<HeldPass> owed;
  // A pass into the screen held back the same way until something else draws into or reads
  // the screen, changes the view, draws into a texture it reads, or the frame ends. On a
  // software rasterizer its draw waits for every picture it reads; held, that wait comes
  // after the CPU work of the rest of the frame (the GUI's lists) instead of before it.
  std::optional<HeldPass> held_screen;
  // A clear of the whole screen waits until something else touches the screen: the frame's
  // first clear is followed by cameras drawing into textures, and a software rasterizer would
  // otherwise run (and hand to its threads) a scene of the clear alone.
  bool pending_color = false, pending_depth = false;
  Color pending_clear_color;

  void bind_target(RenderTexture* t);
  // Draws a held pass into its own texture (or the screen), keeping the current target and
  // viewport.
  void draw_into_own(HeldPass& h);
  void draw_held();
  // Holds `h` (destination 0) for the screen, after whatever the screen was given before it.
  void hold_for_screen(HeldPass h);
  void draw_held_screen();
  // Draws the owed passes whose picture a use of texture `id` could show: those into it and,
  // when it is about to be drawn into (`writing`), those that read it.
  void settle(std::uint64_t id, bool writing);
  // The same for every texture a draw with `prog` samples.
  void settle_reads(const Program& prog, const Material* m, const PropertyBlock* ov);
  // At a frame's end: the held pass, and the owed ones into textures someone may still read.
  void settle_frame();
  // `destination`: the texture id drawn into, 0 for the screen.
  bool can_hold(const Program& prog, const ShaderPass& pass, const Material& m, const PropertyBlock& ov,
                std::uint64_t destination, std::vector<std::uint64_t>& reads) const;
  bool draw_held_instead_of_copy(const Texture* source);
  void apply_state(const ShaderPass& p, bool force_no_cull);
  void use(const Program& prog);
  void set_uniforms(Program& prog, const Material* m, const PropertyBlock* override_values, const Mat4& model,
                    const Mat4& vp_override, bool use_view, bool receive_shadows = false);
  void size_shadow_map(int size);
  void draw_fullscreen(Program& prog, const ShaderPass& pass, const Material* m, const PropertyBlock* ov);
  bool copy_by_framebuffer_blit(const Texture* source);
  void clear_now(bool color, bool depth, Color c, int x, int y, int w, int h);
  bool main_tex_is_white(const Material* m) const;
  void flush_screen_clear();
  // Before anything draws into or reads the screen.
  void touch_screen() {
    if (pending_color || pending_depth) flush_screen_clear();  // older than any held screen pass
    if (held_screen) draw_held_screen();
  }
};

namespace {

constexpr int kStreamFloats = 14;  // position 3, normal 3, uv 2, colour 4, uv2 2 (as a mesh)

void setup_stream_layout() {
  const GLsizei stride = kStreamFloats * sizeof(float);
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
}

void push_vertex(std::vector<float>& out, Vec3 p, Vec2 uv, Color c, float fill) {
  out.insert(out.end(), {p.x, p.y, p.z, 0, 0, -1, uv.x, uv.y, c.r, c.g, c.b, c.a, fill, 0});
}

}  // namespace

GlDevice::GlDevice() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.res.init();
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The full-target quad, clockwise: (0,0) (0,1) (1,1), (0,0) (1,1) (1,0).
  std::vector<float> q;
  const Vec3 p[6] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
  for (const Vec3& v : p) push_vertex(q, v, Vec2(v.x, v.y), Color::white(), 0);
  glGenVertexArrays(1, &d.quad_vao);
  glGenBuffers(1, &d.quad_vbo);
  glBindVertexArray(d.quad_vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.quad_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.size() * sizeof(float)), q.data(), GL_STATIC_DRAW);
  setup_stream_layout();
  glGenVertexArrays(1, &d.stream_vao);
  glGenBuffers(1, &d.stream_vbo);
  glBindVertexArray(d.stream_vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.stream_vbo);
  setup_stream_layout();
  glBindVertexArray(0);
  // Until a map is drawn, one texel as far from the light as can be: everything lit.
  d.size_shadow_map(1);
  glBindFramebuffer(GL_FRAMEBUFFER, d.shadow_fbo);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::Impl::size_shadow_map(int size) {
  size = std::max(1, size);
  if (shadow_fbo && size == shadow_size) return;
  if (!shadow_fbo) {
    glGenFramebuffers(1, &shadow_fbo);
    glGenTextures(1, &shadow_depth);
  }
  shadow_size = size;
  glBindTexture(GL_TEXTURE_2D, shadow_depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear with comparison: each lookup is four compared texels blended (the soft taps' filter).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_depth, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) log::error("shadow map incomplete (GL status " + std::to_string(status) + ")");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlDevice::~GlDevice() {
  Impl& d = *impl_;
  glDeleteFramebuffers(1, &d.shadow_fbo);
  glDeleteTextures(1, &d.shadow_depth);
  glDeleteVertexArrays(1, &d.quad_vao);
  glDeleteBuffers(1, &d.quad_vbo);
  glDeleteVertexArrays(1, &d.stream_vao);
  glDeleteBuffers(1, &d.stream_vbo);
  d.res.shutdown();
}

std::string GlDevice::renderer_name() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return r ? r : "OpenGL";
}

bool GlDevice::supports_render_texture_format(RenderTextureFormat) const { return true; }

void GlDevice::begin_frame(int width, int height) {
  Impl& d = *impl_;
  d.touch_screen();
  d.settle_frame();
  d.screen_w = std::max(1, width);
  d.screen_h = std::max(1, height);
  d.flush_screen_clear();
  d.target = nullptr;
  d.bind_target(nullptr);
  ++d.view_serial;
}

void GlDevice::Impl::bind_target(RenderTexture* t) {
  target = t;
  if (t) {
    const gl::GpuTarget& g = res.target(*t);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    target_w = t->width();
    target_h = t->height();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target_w = screen_w;
    target_h = screen_h;
  }
  vp_x = vp_y = 0;
  vp_w = target_w;
  vp_h = target_h;
  glViewport(0, 0, vp_w, vp_h);
}

void GlDevice::set_target(RenderTexture* target) {
  if (target) impl_->settle(target->id(), true);
  impl_->bind_target(target);
}

void GlDevice::set_viewport(int x, int y, int width, int height) {
  Impl& d = *impl_;
  d.vp_x = x;
  d.vp_y = y;
  d.vp_w = std::max(1, width);
  d.vp_h = std::max(1, height);
  glViewport(d.vp_x, d.vp_y, d.vp_w, d.vp_h);
}

void GlDevice::clear(bool color, bool depth, Color c) {
  Impl& d = *impl_;
  d.draw_held();
  if (d.target) d.settle(d.target->id(), true);
  if (!color && !depth) return;
  if (!d.target) {
    d.draw_held_screen();
    if (d.vp_x <= 0 && d.vp_y <= 0 && d.vp_x + d.vp_w >= d.screen_w && d.vp_y + d.vp_h >= d.screen_h) {
      // The whole screen: held back; a later whole clear of the same buffer replaces it.
      if (color) d.pending_clear_color = c;
      d.pending_color = d.pending_color || color;
      d.pending_depth = d.pending_depth || depth;
      return;
    }
    d.touch_screen();
  }
  d.clear_now(color, depth, c, d.vp_x, d.vp_y, d.vp_w, d.vp_h);
}

void GlDevice::Impl::flush_screen_clear() {
  if (!pending_color && !pending_depth) return;
  const bool color = pending_color, depth = pending_depth;
  pending_color = pending_depth = false;
  // Into the screen whatever is bound now (a read-back may come while a texture is the target).
  if (target) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  clear_now(color, depth, pending_clear_color, 0, 0, screen_w, screen_h);
  if (target) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, res.target(*target).fbo);
}

void GlDevice::Impl::clear_now(bool color, bool depth, Color c, int x, int y, int w, int h) {
  Impl& d = *this;
  // Only the viewport: a camera drawing into part of the screen leaves the rest alone.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  GLbitfield bits = 0;
  if (color) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c.r, c.g, c.b, c.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    d.zwrite = 1;
    glClearDepth(1.0);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  glClear(bits);
  glDisable(GL_SCISSOR_TEST);
}

void GlDevice::set_view(const ViewState& view, const SceneLighting& lighting) {
  impl_->draw_held();  // it reads the view it was given with
  impl_->draw_held_screen();
  impl_->view = view;
  impl_->lighting = lighting;
  ++impl_->view_serial;
  impl_->variant = scene_variant(lighting);
}

ShaderVariant GlDevice::scene_variant(const SceneLighting& lighting) {
  ShaderVariant v;
  v.soft = lighting.shadow.soft;
  // As set_uniforms hands them to a scene draw: the fog's mode, and the first four lights.
  v.fog_mode = !lighting.fog                               ? 0
               : lighting.fog_mode == FogMode::Linear      ? 1
               : lighting.fog_mode == FogMode::Exponential ? 2
                                                           : 3;
  v.directional_only = true;
  for (std::size_t i = 0; i < 4 && i < lighting.lights.size(); ++i)
    if (lighting.lights[i].type != LightType::Directional) v.directional_only = false;
  return v;
}

void GlDevice::Impl::apply_state(const ShaderPass& p, bool force_no_cull) {
  const int b = static_cast<int>(p.blend);
  if (b != blend) {
    blend = b;
    switch (p.blend) {
      case BlendMode::Off:
        glDisable(GL_BLEND);
        break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
      case BlendMode::Multiply:
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
      case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
  }
  const int c = force_no_cull ? static_cast<int>(CullMode::Off) : static_cast<int>(p.cull);
  if (c != cull) {
    cull = c;
    if (c == static_cast<int>(CullMode::Off)) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(c == static_cast<int>(CullMode::Back) ? GL_BACK : GL_FRONT);
    }
  }
  const int z = static_cast<int>(p.ztest);
  if (z != ztest) {
    ztest = z;
    switch (p.ztest) {
      case DepthTest::LessEqual:
        glDepthFunc(GL_LEQUAL);
        break;
      case DepthTest::Less:
        glDepthFunc(GL_LESS);
        break;
      case DepthTest::Equal:
        glDepthFunc(GL_EQUAL);
        break;
      case DepthTest::Always:
        glDepthFunc(GL_ALWAYS);
        break;
    }
  }
  const int w = p.zwrite ? 1 : 0;
  if (w != zwrite) {
    zwrite = w;
    glDepthMask(p.zwrite ? GL_TRUE : GL_FALSE);
  }
}

void GlDevice::Impl::use(const Program& prog) {
  if (current_program != prog.id) {
    glUseProgram(prog.id);
    current_program = prog.id;
  }
}

namespace {

// The value a material-side uniform takes: the blit's own values, then the material's, then the
// shader's declared default, then the global.
const PropertyValue* resolve(const std::string& name, const Material* m, const PropertyBlock* ov,
                             PropertyValue& scratch) {
  if (ov)
    if (const PropertyValue* v = ov->find(name)) return v;
  if (m) {
    if (const PropertyValue* v = m->values().find(name)) return v;
    if (const ShaderProperty* p = m->shader()->property(name)) {
      scratch = PropertyValue{};
      scratch.type = p->type;
      scratch.vector = p->default_vector;
      if (p->type == PropertyType::Texture) {
        const auto& t = p->default_texture == "black"  ? Texture2D::black_texture()
                        : p->default_texture == "gray" ? Texture2D::gray_texture()
                                                       : Texture2D::white_texture();
        scratch.texture.id = t->id();
      }
      return &scratch;
    }
  }
  return Shader::globals().find(name);
}

}  // namespace

void GlDevice::Impl::set_uniforms(Program& prog, const Material* m, const PropertyBlock* ov, const Mat4& model,
                                  const Mat4& vp_override, bool use_view, bool receive_shadows) {
  const Mat4 vp = use_view ? view.projection * view.view : vp_override;
  // Scene draws in a row with the same view and unchanged material values need only their own
  // matrices and textures.
  const std::uint64_t mv = m ? m->values().version() : 0, gv = Shader::globals().version();
  const bool current = use_view && !ov && prog.view_serial == view_serial && prog.material == m &&
                       prog.material_version == mv && prog.globals_version == gv;
  if (use_view && !ov) {
    prog.view_serial = view_serial;
    prog.material = m;
    prog.material_version = mv;
    prog.globals_version = gv;
  } else {
    prog.view_serial = 0;
  }
  PropertyValue scratch;
  int unit = 0;
  for (const Uniform& u : prog.uniforms) {
    if (current && u.builtin != gl::Builtin::ObjectToWorld && u.builtin != gl::Builtin::WorldToObject &&
        u.builtin != gl::Builtin::ReceiveShadows && u.kind != gl::UniformKind::Sampler &&
        u.kind != gl::UniformKind::SamplerCube && u.kind != gl::UniformKind::SamplerShadow)
      continue;
    switch (u.builtin) {
      case gl::Builtin::ObjectToWorld:
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(model));
        continue;
      case gl::Builtin::WorldToObject: {
        const Mat4 inv = glm::inverse(model);
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(inv));
        continue;
      }
      case gl::Builtin::MatrixVP:
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(vp));
        continue;
      case gl::Builtin::MatrixV: {
        const Mat4 v = use_view ? view.view : Mat4(1.0f);
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(v));
        continue;
      }
      case gl::Builtin::MatrixP: {
        const Mat4 p = use_view ? view.projection : vp_override;
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(p));
        continue;
      }
      case gl::Builtin::CameraProjection:
        // The drawing camera's projection also in full-screen passes, where db_MatrixP is the
        // 0..1 orthographic one: image effects turn the camera depth texture into distances.
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(view.projection));
        continue;
      case gl::Builtin::CameraPos:
        glUniform3f(u.location, view.eye.x, view.eye.y, view.eye.z);
        continue;
      case gl::Builtin::Time:
        glUniform4f(u.location, view.time / 20, view.time, view.time * 2, view.time * 3);
        continue;
      case gl::Builtin::Ambient:
        glUniform4f(u.location, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b, lighting.ambient.a);
        continue;
      case gl::Builtin::LightCount:
        glUniform1i(u.location, use_view ? static_cast<int>(std::min<std::size_t>(4, lighting.lights.size())) : 0);
        continue;
      case gl::Builtin::LightPosition:
      case gl::Builtin::LightColor:
      case gl::Builtin::LightParams:
      case gl::Builtin::LightSpotDirection: {
        Vec4 vals[4] = {Vec4(0), Vec4(0), Vec4(0), Vec4(0)};
        for (std::size_t i = 0; i < 4 && i < lighting.lights.size(); ++i) {
          const LightData& l = lighting.lights[i];
          if (u.builtin == gl::Builtin::LightPosition)
            vals[i] = l.type == LightType::Directional ? Vec4(glm::normalize(l.direction), 0)
                                                       : Vec4(l.position, l.type == LightType::Point ? 1.0f : 2.0f);
          else if (u.builtin == gl::Builtin::LightColor)
            vals[i] = Vec4(l.color.r, l.color.g, l.color.b, l.color.a);
          else if (u.builtin == gl::Builtin::LightParams)
            vals[i] = Vec4(l.range, l.spot_cos_outer, 0, 0);
          else
            vals[i] = Vec4(glm::normalize(l.direction), 0);
        }
        glUniform4fv(u.location, std::min(4, u.size), glm::value_ptr(vals[0]));
        continue;
      }
      case gl::Builtin::FogColor:
        glUniform4f(u.location, lighting.fog_color.r, lighting.fog_color.g, lighting.fog_color.b, lighting.fog_color.a);
        continue;
      case gl::Builtin::FogParams: {
        float mode = 0;
        if (lighting.fog && use_view)
          mode = lighting.fog_mode == FogMode::Linear ? 1.0f : lighting.fog_mode == FogMode::Exponential ? 2.0f : 3.0f;
        glUniform4f(u.location, mode, lighting.fog_density, lighting.fog_start, lighting.fog_end);
        continue;
      }
      case gl::Builtin::ShadowLight:
        glUniform1i(u.location, use_view ? lighting.shadow.light : -1);
        continue;
      case gl::Builtin::ShadowMatrix:
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(lighting.shadow.world_to_map));
        continue;
      case gl::Builtin::ShadowParams: {
        const ShadowData& sh = lighting.shadow;
        glUniform4f(u.location, sh.soft ? 1.0f : 0.0f, 1.0f / static_cast<float>(std::max(1, sh.size)), sh.texel,
                    sh.distance);
        continue;
      }
      case gl::Builtin::ReceiveShadows:
        glUniform1f(u.location, use_view && receive_shadows ? 1.0f : 0.0f);
        continue;
      case gl::Builtin::ShadowMap:
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, shadow_depth);
        glUniform1i(u.location, unit);
        ++unit;
        continue;
      case gl::Builtin::None:
        break;
    }
    // A material value: "_X_ST" and "_X_TexelSize" come from texture "_X".
    const PropertyValue* v = resolve(u.property, m, ov, scratch);
    if (u.kind == gl::UniformKind::TextureST) {
      Vec4 st(1, 1, 0, 0);
      if (v && v->type == PropertyType::Texture) st = Vec4(v->texture.scale, v->texture.offset);
      glUniform4fv(u.location, 1, glm::value_ptr(st));
      continue;
    }
    if (u.kind == gl::UniformKind::TexelSize) {
      const Texture* t = v && v->type == PropertyType::Texture ? v->texture.get() : nullptr;
      const float w = t ? static_cast<float>(t->width()) : 1.0f, h = t ? static_cast<float>(t->height()) : 1.0f;
      glUniform4f(u.location, 1.0f / w, 1.0f / h, w, h);
      continue;
    }
    if (u.kind == gl::UniformKind::SamplerCube) {
      auto* cube = dynamic_cast<Cubemap*>(v && v->type == PropertyType::Texture ? v->texture.get() : nullptr);
      if (!cube) {
        // Unset (or not a cube): the declared default's colour.
        const ShaderProperty* p = m ? m->shader()->property(u.property) : nullptr;
        const std::string def = p ? p->default_texture : "white";
        cube = (def == "black"  ? Cubemap::black_cube()
                : def == "gray" ? Cubemap::gray_cube()
                                : Cubemap::white_cube())
                   .get();
      }
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_CUBE_MAP, res.cubemap(*cube));
      glUniform1i(u.location, unit);
      ++unit;
      continue;
    }
    if (u.kind == gl::UniformKind::SamplerShadow) continue;  // only the engine's own map is one
    if (u.kind == gl::UniformKind::Sampler) {
      Texture* t = v && v->type == PropertyType::Texture ? v->texture.get() : nullptr;
      const bool depth = v && v->type == PropertyType::Texture && v->texture.depth;
      if (!t || dynamic_cast<Cubemap*>(t)) t = Texture2D::white_texture().get();
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      // Never sample the picture being drawn into.
      if (t == target && !depth) t = Texture2D::black_texture().get();
      glBindTexture(GL_TEXTURE_2D, res.texture(*t, depth));
      glUniform1i(u.location, unit);
      ++unit;
      continue;
    }
    if (!v) continue;  // zero, as GL starts it
    switch (u.kind) {
      case gl::UniformKind::Float:
        glUniform1f(u.location, v->vector.x);
        break;
      case gl::UniformKind::Int:
        glUniform1i(u.location, static_cast<int>(v->vector.x));
        break;
      case gl::UniformKind::Vec2:
        glUniform2f(u.location, v->vector.x, v->vector.y);
        break;
      case gl::UniformKind::Vec3:
        glUniform3f(u.location, v->vector.x, v->vector.y, v->vector.z);
        break;
      case gl::UniformKind::Vec4:
        glUniform4fv(u.location, 1, glm::value_ptr(v->vector));
        break;
      case gl::UniformKind::Mat4:
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(v->matrix));
        break;
      default:
        break;
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

void GlDevice::draw(const DrawItem& item) {
  Impl& d = *impl_;
  d.draw_held();
  if (!item.mesh || !item.material) return;
  const GpuMesh* gm = d.res.mesh(*item.mesh);
  if (!gm || item.submesh < 0 || item.submesh >= static_cast<int>(gm->ranges.size())) return;
  const auto& range = gm->ranges[static_cast<std::size_t>(item.submesh)];
  if (range.second == 0) return;
  if (!d.target) d.touch_screen();
  const Shader& shader = *item.material->shader();
  // The variant with the map's lookup only where a map darkens this draw, and with only the
  // fog mode and light kinds the view has.
  ShaderVariant variant = d.variant;
  variant.shadows = item.receive_shadows && d.lighting.shadow.light >= 0;
  if (shader.pass(item.pass).white_main_tex_variant) variant.white_main_tex = d.main_tex_is_white(item.material);
  Program* prog = d.res.program(shader, item.pass, variant);
  const Material* mat = item.material;
  if (!prog) {
    prog = d.res.error_program();
    if (!prog) return;
  }
  d.settle_reads(*prog, mat, nullptr);
  if (d.target) d.settle(d.target->id(), true);
  d.apply_state(shader.pass(item.pass), false);
  d.use(*prog);
  d.set_uniforms(*prog, mat, nullptr, item.model, Mat4(1.0f), true, item.receive_shadows);
  glBindVertexArray(gm->vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first * sizeof(std::uint32_t))));
  glBindVertexArray(0);
}

// Whether set_uniforms binds the plain white texture as _MainTex for this material (unset,
// gone, or white itself; the picture being drawn into is never bound, so never white).
bool GlDevice::Impl::main_tex_is_white(const Material* m) const {
  PropertyValue scratch;
  static const std::string kMainTex = "_MainTex";
  const PropertyValue* v = resolve(kMainTex, m, nullptr, scratch);
  Texture* t = v && v->type == PropertyType::Texture ? v->texture.get() : nullptr;
  return !t || dynamic_cast<Cubemap*>(t) || t == Texture2D::white_texture().get();
}

void GlDevice::begin_shadow_map(const ShadowData& shadow) {
  Impl& d = *impl_;
  d.draw_held();
  d.target_before_shadows = d.target;
  d.size_shadow_map(shadow.size);
  d.caster_vp = shadow.view_projection;
  glBindFramebuffer(GL_FRAMEBUFFER, d.shadow_fbo);
  glViewport(0, 0, d.shadow_size, d.shadow_size);
  glDepthMask(GL_TRUE);
  d.zwrite = 1;
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Pushed away from the light by the slope: a lit face does not shadow itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 4.0f);
}

void GlDevice::draw_shadow_caster(const DrawItem& item) {
  Impl& d = *impl_;
  if (!item.mesh) return;
  const GpuMesh* gm = d.res.mesh(*item.mesh);
  if (!gm || item.submesh < 0 || item.submesh >= static_cast<int>(gm->ranges.size())) return;
  const auto& range = gm->ranges[static_cast<std::size_t>(item.submesh)];
  Program* prog = d.res.shadow_caster_program();
  if (range.second == 0 || !prog) return;
  static const ShaderPass kCaster = [] {
    ShaderPass p;
    p.cull = CullMode::Off;
    return p;
  }();
  d.apply_state(kCaster, true);
  d.use(*prog);
  d.set_uniforms(*prog, nullptr, nullptr, item.model, d.caster_vp, false);
  glBindVertexArray(gm->vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first * sizeof(std::uint32_t))));
  glBindVertexArray(0);
}

void GlDevice::end_shadow_map() {
  Impl& d = *impl_;
  glDisable(GL_POLYGON_OFFSET_FILL);
  d.bind_target(d.target_before_shadows);
}

void GlDevice::Impl::draw_fullscreen(Program& prog, const ShaderPass& pass, const Material* m,
                                     const PropertyBlock* ov) {
  apply_state(pass, true);
  use(prog);
  const Mat4 ortho = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
  set_uniforms(prog, m, ov, Mat4(1.0f), ortho, false);
  glBindVertexArray(quad_vao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

bool GlDevice::Impl::copy_by_framebuffer_blit(const Texture* source) {
  // A plain copy of a picture exactly the viewport's size is a framebuffer blit: texel for texel,
  // as the copy pass would draw it, with no shader over every pixel. Not into a multisampled
  // target (GL refuses), nor from the target itself (a copy shows black there).
  auto* rt = dynamic_cast<RenderTexture*>(const_cast<Texture*>(source));
  if (!rt || rt == target || rt->format() == RenderTextureFormat::Depth || rt->width() != vp_w || rt->height() != vp_h)
    return false;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  if (samples != 0) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, res.target(*rt).fbo);
  glBlitFramebuffer(0, 0, vp_w, vp_h, vp_x, vp_y, vp_x + vp_w, vp_y + vp_h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target ? res.target(*target).fbo : 0);
  return true;
}

void GlDevice::blit(const Texture* source, RenderTexture* destination, const Material* material, int pass) {
  Impl& d = *impl_;
  // Into the current viewport when the destination is already the target, else the whole of it.
  if (destination != d.target) d.bind_target(destination);
  if (!material && d.draw_held_instead_of_copy(source)) return;
  d.draw_held();
  if (!d.target) d.touch_screen();
  if (source) d.settle(source->id(), false);
  if (destination) d.settle(destination->id(), true);
  if (!material && d.copy_by_framebuffer_blit(source)) return;
  PropertyBlock ov;
  if (source) ov.set_texture("_MainTex", const_cast<Texture*>(source));
  static const ShaderPass kCopy = [] {
    ShaderPass p;
    p.zwrite = false;
    p.ztest = DepthTest::Always;
    return p;
  }();
  Program* prog = material ? d.res.program(*material->shader(), pass) : nullptr;
  const ShaderPass* state = material ? &material->shader()->pass(pass) : &kCopy;
  if (!prog) {
    prog = d.res.blit_program();
    state = &kCopy;
    material = nullptr;
  }
  if (!prog) return;
  if (material) d.settle_reads(*prog, material, &ov);
  std::vector<std::uint64_t> reads;
  if (material && d.can_hold(*prog, *state, *material, ov, destination ? destination->id() : 0, reads)) {
    Impl::HeldPass h{prog,   *state, *material, ov,    destination ? destination->id() : 0, std::move(reads),
                     d.vp_x, d.vp_y, d.vp_w,    d.vp_h};
    if (destination) {
      d.held = std::move(h);
      return;
    }
    d.hold_for_screen(std::move(h));
    return;
  }
  d.draw_fullscreen(*prog, *state, material, &ov);
}

bool GlDevice::Impl::can_hold(const Program& prog, const ShaderPass& pass, const Material& m, const PropertyBlock& ov,
                              std::uint64_t destination, std::vector<std::uint64_t>& reads) const {
  // Drawn into another target or later, the pass must give the same pixels: no blending with
  // what lies beneath, no depth, nothing read from the globals (which may change meanwhile), no
  // picture but render textures (whose drawing is watched) or the shader's defaults, and not its
  // own destination (which reads black).
  if (pass.blend != BlendMode::Off || pass.ztest != DepthTest::Always || pass.zwrite) return false;
  reads.clear();
  for (const Uniform& u : prog.uniforms) {
    if (u.builtin != gl::Builtin::None) continue;
    const PropertyValue* v = ov.find(u.property);
    if (!v) v = m.values().find(u.property);
    if (!v && !m.shader()->property(u.property)) return false;
    if (!v || v->type != PropertyType::Texture || u.kind == gl::UniformKind::TextureST ||
        u.kind == gl::UniformKind::TexelSize)
      continue;
    if (u.kind != gl::UniformKind::Sampler) return false;
    const Texture* t = v->texture.get();
    if (!t || v->texture.depth || !dynamic_cast<const RenderTexture*>(t) || t->id() == destination) return false;
    reads.push_back(t->id());
  }
  return true;
}

void GlDevice::Impl::draw_into_own(HeldPass& h) {
  RenderTexture* dest = nullptr;  // destination 0: the screen
  if (h.destination != 0) {
    dest = dynamic_cast<RenderTexture*>(Texture::find(h.destination));
    if (!dest) return;  // gone: nobody can see its picture
  }
  RenderTexture* keep = target;
  const int kx = vp_x, ky = vp_y, kw = vp_w, kh = vp_h;
  if (target != dest) bind_target(dest);
  if (!dest && (pending_color || pending_depth)) flush_screen_clear();
  vp_x = h.vp_x;
  vp_y = h.vp_y;
  vp_w = h.vp_w;
  vp_h = h.vp_h;
  glViewport(vp_x, vp_y, vp_w, vp_h);
  draw_fullscreen(*h.program, h.state, &h.material, &h.values);
  if (target != keep) bind_target(keep);
  vp_x = kx;
  vp_y = ky;
  vp_w = kw;
  vp_h = kh;
  glViewport(vp_x, vp_y, vp_w, vp_h);
}

void GlDevice::Impl::draw_held() {
  if (!held) return;
  HeldPass h = std::move(*held);
  held.reset();
  draw_into_own(h);
}

void GlDevice::Impl::hold_for_screen(HeldPass h) {
  touch_screen();  // what the screen was given before stays before it
  held_screen = std::move(h);
  glFlush();  // the pictures it reads go to the rasterizer now
}

void GlDevice::Impl::draw_held_screen() {
  if (!held_screen) return;
  HeldPass h = std::move(*held_screen);
  held_screen.reset();
  draw_into_own(h);
}

void GlDevice::Impl::settle(std::uint64_t id, bool writing) {
  // A held screen pass reads its pictures before anything draws into them.
  if (held_screen && writing && id != 0 &&
      std::find(held_screen->reads.begin(), held_screen->reads.end(), id) != held_screen->reads.end())
    draw_held_screen();
  if (owed.empty() || id == 0) return;
  for (std::size_t i = 0; i < owed.size();) {
    HeldPass& h = owed[i];
    const bool hit = h.destination == id || (writing && std::find(h.reads.begin(), h.reads.end(), id) != h.reads.end());
    if (!hit) {
      ++i;
      continue;
    }
    HeldPass drawn = std::move(h);
    owed.erase(owed.begin() + static_cast<std::ptrdiff_t>(i));
    // What it reads must hold its picture first (a pass owed into one of them), and what reads
    // its texture must be drawn before that picture changes.
    for (std::uint64_t r : drawn.reads) settle(r, false);
    settle(drawn.destination, true);
    draw_into_own(drawn);
    i = 0;
  }
}

void GlDevice::Impl::settle_reads(const Program& prog, const Material* m, const PropertyBlock* ov) {
  if (owed.empty()) return;
  PropertyValue scratch;
  for (const Uniform& u : prog.uniforms)
    if (u.builtin == gl::Builtin::None && u.kind == gl::UniformKind::Sampler)
      if (const PropertyValue* v = resolve(u.property, m, ov, scratch); v && v->type == PropertyType::Texture)
        settle(v->texture.id, false);
}

void GlDevice::Impl::settle_frame() {
  draw_held();
  std::vector<HeldPass> rest = std::move(owed);
  owed.clear();
  for (HeldPass& h : rest) {
    auto* dest = dynamic_cast<RenderTexture*>(Texture::find(h.destination));
    if (dest && !RenderTexture::is_released_temporary(dest)) draw_into_own(h);
  }
}

bool GlDevice::Impl::draw_held_instead_of_copy(const Texture* source) {
  // Only a copy of the whole held picture, texel for texel, to the corner of another target: the
  // pass then meets each pixel at the very coordinates it had in its own texture.
  if (!held || !source || source->id() != held->destination || source == target) return false;
  const HeldPass& h = *held;
  if (h.vp_x != 0 || h.vp_y != 0 || h.vp_w != source->width() || h.vp_h != source->height()) return false;
  if (vp_x != 0 || vp_y != 0 || vp_w != h.vp_w || vp_h != h.vp_h) return false;
  if (target && std::find(h.reads.begin(), h.reads.end(), target->id()) != h.reads.end()) return false;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  if (samples != 0) return false;
  HeldPass drawn = std::move(*held);
  held.reset();
  if (target) {
    draw_fullscreen(*drawn.program, drawn.state, &drawn.material, &drawn.values);
  } else {
    HeldPass onto_screen = drawn;
    onto_screen.destination = 0;
    hold_for_screen(std::move(onto_screen));
  }
  owed.push_back(std::move(drawn));
  return true;
}

void GlDevice::draw_quads(RenderTexture* destination, const Material& material, int pass,
                          const std::vector<QuadVertex>& vertices) {
  Impl& d = *impl_;
  d.draw_held();
  if (destination) d.settle(destination->id(), true);
  if (destination != d.target) d.bind_target(destination);
  if (!d.target) d.touch_screen();
  Program* prog = d.res.program(*material.shader(), pass);
  if (!prog) return;
  d.settle_reads(*prog, &material, nullptr);
  d.stream.clear();
  const std::size_t quads = vertices.size() / 4;
  for (std::size_t q = 0; q < quads; ++q) {
    const QuadVertex* v = &vertices[q * 4];
    for (int k : {0, 1, 2, 0, 2, 3}) push_vertex(d.stream, v[k].position, v[k].uv, Color::white(), 0);
  }
  glBindBuffer(GL_ARRAY_BUFFER, d.stream_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.stream.size() * sizeof(float)), d.stream.data(),
               GL_STREAM_DRAW);
  d.apply_state(material.shader()->pass(pass), true);
  d.use(*prog);
  const Mat4 ortho = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
  d.set_uniforms(*prog, &material, nullptr, Mat4(1.0f), ortho, false);
  glBindVertexArray(d.stream_vao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads * 6));
  glBindVertexArray(0);
}

void GlDevice::draw_2d(const Draw2DList& list, int width, int height) {
  Impl& d = *impl_;
  d.draw_held();
  if (!d.owed.empty())
    for (const Draw2DQuad& q : list.quads())
      if (q.fill == Draw2DQuad::Fill::Texture && q.texture) d.settle(q.texture->id(), false);
  if (list.empty()) return;
  if (!d.res.gui_program()) return;
  auto fill_of = [](const Draw2DQuad& q) {
    if (q.fill == Draw2DQuad::Fill::Texture && q.texture) return 1.0f;
    return q.fill == Draw2DQuad::Fill::Circle ? 3.0f : 0.0f;
  };
  // The batches and all their vertices first, then the drawing: a held screen pass is drawn
  // (and waited for) only once the list's own work is done. A batch: quads in a row that share
  // texture, fill, clip and blending. Splitting by fill keeps the order of the quads, so the
  // picture is the one a mixed batch gives.
  struct Batch {
    std::size_t first, count;  // quads
    const Texture* texture;
    float fill;
  };
  std::vector<Batch> batches;
  const auto& quads = list.quads();
  d.stream.clear();
  std::size_t i = 0;
  while (i < quads.size()) {
    const Draw2DQuad& first = quads[i];
    const Texture* tex = first.fill == Draw2DQuad::Fill::Texture ? first.texture : nullptr;
    const float fill = fill_of(first);
    std::size_t j = i;
    for (; j < quads.size(); ++j) {
      const Draw2DQuad& q = quads[j];
      const Texture* t = q.fill == Draw2DQuad::Fill::Texture ? q.texture : nullptr;
      if (t != tex || fill_of(q) != fill || q.clipped != first.clipped || (q.clipped && !(q.clip == first.clip)) ||
          q.additive != first.additive)
        break;
      for (int k : {0, 1, 2, 0, 2, 3}) push_vertex(d.stream, Vec3(q.corners[k], 0), q.uv[k], q.color, fill);
    }
    batches.push_back({i, j - i, tex, fill});
    i = j;
  }

  if (d.target) d.bind_target(nullptr);
  d.touch_screen();
  glViewport(0, 0, std::max(1, width), std::max(1, height));
  const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  ShaderPass state;
  state.blend = BlendMode::Alpha;
  state.zwrite = false;
  state.ztest = DepthTest::Always;
  state.cull = CullMode::Off;
  glBindBuffer(GL_ARRAY_BUFFER, d.stream_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.stream.size() * sizeof(float)), d.stream.data(),
               GL_STREAM_DRAW);
  for (const Batch& b : batches) {
    const Draw2DQuad& first = quads[b.first];
    // The pass of this one fill (1 solid, 2 texture, 3 disc): none runs the others' work.
    Program* prog = d.res.gui_program(b.fill == 1 ? 2 : b.fill == 3 ? 3 : 1);
    if (!prog) break;
    GLint clip_loc = -1, tex_loc = -1;
    for (const Uniform& u : prog->uniforms) {
      if (u.property == "_Clip") clip_loc = u.location;
      if (u.property == "_MainTex") tex_loc = u.location;
    }
    d.use(*prog);
    d.set_uniforms(*prog, nullptr, nullptr, Mat4(1.0f), ortho, false);
    state.blend = first.additive ? BlendMode::Additive : BlendMode::Alpha;
    d.apply_state(state, true);
    if (clip_loc >= 0) {
      if (first.clipped)
        glUniform4f(clip_loc, first.clip.x, first.clip.y, first.clip.x + first.clip.width,
                    first.clip.y + first.clip.height);
      else
        glUniform4f(clip_loc, 0, 0, -1, -1);
    }
    if (tex_loc >= 0) {
      glActiveTexture(GL_TEXTURE0);
      Texture* bind = b.texture ? Texture::find(b.texture->id()) : nullptr;
      glBindTexture(GL_TEXTURE_2D, d.res.texture(bind ? *bind : *Texture2D::white_texture(), false));
      glUniform1i(tex_loc, 0);
    }
    glBindVertexArray(d.stream_vao);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first * 6), static_cast<GLsizei>(b.count * 6));
    glBindVertexArray(0);
  }
  glViewport(d.vp_x, d.vp_y, d.vp_w, d.vp_h);
}

bool GlDevice::read_pixels(const RenderTexture* source, Image& out) {
  Impl& d = *impl_;
  d.draw_held();
  if (source) d.settle(source->id(), false);
  GLuint fbo = 0;
  int w = d.screen_w, h = d.screen_h;
  if (!source) d.touch_screen();
  if (source) {
    fbo = d.res.target(*const_cast<RenderTexture*>(source)).fbo;
    w = source->width();
    h = source->height();
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL gives the bottom row first.
  out.width = w;
  out.height = h;
  out.rgba.resize(rows.size());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.rgba[static_cast<std::size_t>(y) * stride], &rows[static_cast<std::size_t>(h - 1 - y) * stride],
                stride);
  // Alpha of the window is meaningless; a capture is opaque.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.target ? d.res.target(*d.target).fbo : 0);
  return true;
}

bool GlDevice::supports(const Shader& shader) {
  for (int p = 0; p < shader.pass_count(); ++p)
    if (!impl_->res.program(shader, p)) return false;
  return shader.pass_count() > 0;
}

std::string GlDevice::build_log(const Shader& shader, int pass) { return impl_->res.build_log(shader, pass); }

std::string GlDevice::build_log(const Shader& shader, int pass, const ShaderVariant& variant) {
  return impl_->res.build_log(shader, pass, variant);
}

int GlDevice::programs_linked() const { return impl_->res.programs_linked(); }

std::vector<std::string> GlDevice::shader_files_linked_since(int from) const {
  std::vector<std::string> out;
  const auto& linked = impl_->res.linked();
  for (std::size_t i = static_cast<std::size_t>(std::max(0, from)); i < linked.size(); ++i)
    if (linked[i].from_file) out.push_back(linked[i].shader);
  return out;
}

void GlDevice::end_frame() {
  Impl& d = *impl_;
  d.touch_screen();
  d.settle_frame();
  d.flush_screen_clear();  // a frame of nothing but the clear still shows it
  const GLenum e = glGetError();
  if (e != GL_NO_ERROR && !d.logged_gl_error) {
    d.logged_gl_error = true;
    log::error("OpenGL error " + std::to_string(e) + " during the frame");
  }
  d.res.end_frame();
}

}  // namespace engine
