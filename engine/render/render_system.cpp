#include "engine/render/render_system.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/core/guarded.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/detail/lights.hpp"
#include "engine/render/detail/registry.hpp"
#include "engine/render/detail/shadow_map.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {

// The six planes of a view-projection matrix (OpenGL clip space), each as (normal, d) with the
// inside where dot(normal, p) + d >= 0.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool sees(const Aabb& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      const float r = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
  }
};

RenderSystem* g_current_system = nullptr;

// Every renderer of every engine, in creation order, with the ones a few steps ahead asked of
// memory first: a frame walks thousands of them, scattered over the heap, and the walk would
// otherwise wait out a cache miss on each renderer and then on its object. The count is taken
// at the start (as a range-for would) and re-checked, since a callback may remove renderers.
template <class F>
void for_each_renderer(F&& fn) {
  const std::vector<Renderer*>& all = detail::Registry<Renderer>::all();
  constexpr std::size_t kAhead = 48, kObjectAhead = 24;
  const std::size_t n = all.size();
  for (std::size_t i = 0; i < n && i < all.size(); ++i) {
    if (i + kAhead < all.size()) __builtin_prefetch(all[i + kAhead]);
    if (i + kObjectAhead < all.size())
      if (const Renderer* ahead = all[i + kObjectAhead]; ahead->awoken()) __builtin_prefetch(&ahead->game_object());
    fn(all[i]);
  }
}

// The drawing callbacks (pre/post render, about to be drawn) go to switched-on components of
// active objects only, as the frame callbacks do; each is checked just before its call, since an
// earlier callback may switch a later component or the whole object off.
template <class T>
void for_components(GameObject& g, T&& fn) {
  // Callbacks may add or remove components: walk handles taken first.
  std::vector<Ref<Behaviour>> list;
  list.reserve(g.components().size());
  for (const auto& c : g.components()) list.emplace_back(c.get());
  for (const auto& r : list)
    if (Behaviour* b = r.get(); b && b->is_active_and_enabled()) fn(*b);
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, Device& device)
    : engine_(&engine), device_(device), previous_device_(Graphics::device()) {
  engine.add_system(this);
  Graphics::set_device(&device_);
  g_current_system = this;
  particle_material_ = std::make_shared<Material>(Shader::find("Hidden/Internal-Particle"));
  particle_material_->name = "Default-Particle";
  error_material_ = std::make_shared<Material>(Shader::find("Hidden/Internal-Error"));
  error_material_->name = "Default-Error";
}

RenderSystem::~RenderSystem() {
  if (g_current_system == this) g_current_system = nullptr;
  if (Graphics::device() == &device_) Graphics::set_device(previous_device_);
  if (Engine* e = attached_engine()) e->remove_system(this);
}

RenderSystem* RenderSystem::current() {
  const Engine* e = Engine::current_or_null();
  if (g_current_system && e && g_current_system->attached_engine() == e) return g_current_system;
  return e ? e->get_system<RenderSystem>() : nullptr;
}

SceneLighting RenderSystem::gather_lighting() const {
  SceneLighting l;
  const RenderSettingsState& rs = engine_->state<RenderSettingsState>();
  l.ambient = rs.ambient_light;
  l.fog = rs.fog;
  l.fog_mode = rs.fog_mode;
  l.fog_color = rs.fog_color;
  l.fog_density = rs.fog_density;
  l.fog_start = rs.fog_start_distance;
  l.fog_end = rs.fog_end_distance;
  for (const Light* light : detail::shading_lights(*engine_)) l.lights.push_back(light->data());
  return l;
}

void RenderSystem::render() {
  stats_ = {};
  const ScreenState& screen = engine_->state<ScreenState>();
  const int w = screen.width, h = screen.height;
  device_.begin_frame(w, h);
  frame_open_ = true;
  device_.set_target(nullptr);
  device_.clear(true, true, Color::black());

  SceneLighting lighting = gather_lighting();
  std::vector<Camera*> cams;
  for (Camera* c : detail::Registry<Camera>::all())
    if (mine(*c) && c->is_active_and_enabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  draw_shadow_map(cams, lighting);

  std::vector<Ref<Camera>> handles(cams.begin(), cams.end());
  for (const Ref<Camera>& ref : handles) {
    Camera* cam = ref.get();
    if (!cam || !cam->is_active_and_enabled()) continue;  // switched off by an earlier camera's callback
    ++stats_.cameras;
    draw_camera(*cam, lighting);
  }
  detail::set_current_camera(nullptr);

  update_visibility();

  draw_flares(lighting);
}

void RenderSystem::update_visibility() {
  // Visibility changes, once the frame's cameras have all drawn. Only this frame's seen
  // renderers and the ones shown after the last frame can change; the first frame of a system
  // walks them all, as renderers may still show from an earlier one.
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<Ref<Renderer>> changed;
  auto look = [&](Renderer* r) {
    const bool seen = r->seen_this_frame && r->is_active_and_enabled();
    if (seen) ++stats_.renderers_seen;
    if (seen != r->is_visible()) changed.emplace_back(r);
  };
  if (!walked_all_) {
    for_each_renderer([&](Renderer* r) {
      if (mine(*r)) look(r);
    });
    walked_all_ = true;
  } else {
    for (const Ref<Renderer>& ref : seen_)
      if (Renderer* r = ref.get()) look(r);
    for (const Ref<Renderer>& ref : shown_)
      if (Renderer* r = ref.get(); r && !r->seen_this_frame && r->is_visible()) changed.push_back(ref);
  }
  // In creation order, as a walk of every renderer would call them.
  std::sort(changed.begin(), changed.end(), [](const Ref<Renderer>& a, const Ref<Renderer>& b) {
    const Renderer *ra = a.get(), *rb = b.get();
    return (ra ? ra->serial() : 0) < (rb ? rb->serial() : 0);
  });
  stats_.traversal_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (const auto& ref : changed)
    if (Renderer* r = ref.get()) {
      const bool seen = r->seen_this_frame && r->is_active_and_enabled();
      guarded("visibility callback", [&] { r->set_visible(seen); });
    }
  // The shown set for the next frame; seen flags cleared for it.
  std::vector<Ref<Renderer>> shown;
  for (const Ref<Renderer>& ref : seen_)
    if (Renderer* r = ref.get(); r && r->is_visible()) shown.push_back(ref);
  for (const Ref<Renderer>& ref : shown_)
    if (Renderer* r = ref.get(); r && !r->seen_this_frame && r->is_visible()) shown.push_back(ref);
  for (const Ref<Renderer>& ref : seen_)
    if (Renderer* r = ref.get()) r->seen_this_frame = false;
  shown_ = std::move(shown);
  seen_.clear();
}

const std::vector<std::uint32_t>& RenderSystem::live_renderers() {
  const std::uint64_t structure = engine_->structure_version(), registry = detail::Registry<Renderer>::version();
  if (live_kept_ && structure == live_structure_ && registry == live_registry_) return live_;
  live_.clear();
  std::uint32_t i = 0;
  for_each_renderer([&](Renderer* r) {
    if (mine(*r) && r->is_active_and_enabled()) live_.push_back(i);
    ++i;
  });
  live_structure_ = structure;
  live_registry_ = registry;
  live_kept_ = true;
  return live_;
}

void RenderSystem::collect(Camera& cam, const Mat4& view_proj, std::vector<Item>& items) {
  // A camera that draws no layer (a copy of a texture to the screen) passes nothing: no walk of
  // every renderer for it.
  if (cam.culling_mask == 0) return;
  const Frustum frustum(view_proj);
  const Vec3 eye = cam.transform().position();
  const Vec3 fwd = cam.transform().forward();
  // A narrower view shows far things bigger: level distances scale with it (60 degrees is 1).
  const float lod_scale = detail::lod_scale(cam);
  auto look = [&](Renderer* r) {
    if (!mine(*r) || !r->is_active_and_enabled()) return;
    GameObject& g = r->game_object();
    if (!(cam.culling_mask & (1u << (static_cast<unsigned>(g.layer) & 31u)))) return;
    const Mesh* mesh = r->render_mesh();
    if (!mesh || mesh->vertex_count() == 0) return;
    // A copy: the callback below may move the renderer, and the box kept for it with it.
    const Aabb world = r->world_bounds(*mesh);
    if (!frustum.sees(world)) return;
    // The farthest level passed decides; one without a mesh draws nothing at all from there.
    const Mesh* lod = detail::lod_mesh(*r, mesh, world, eye, lod_scale);
    if (!lod) return;
    const Mesh* far_mesh = lod != mesh ? lod : nullptr;
    const Mat4 model = g.transform().local_to_world();
    if (!r->seen_this_frame) seen_.emplace_back(r);
    r->seen_this_frame = true;
    guarded("on_will_render_object", [&] { for_components(g, [](Behaviour& b) { b.on_will_render_object(); }); });
    if (!r->is_active_and_enabled()) return;  // the callback may switch it off
    mesh = r->render_mesh();
    if (!mesh) return;
    if (far_mesh) mesh = far_mesh;
    const auto& mats = r->shared_materials();
    const float dist = glm::dot(world.center - eye, fwd);
    for (int s = 0; s < mesh->submesh_count(); ++s) {
      if (mesh->get_triangles(s).empty()) continue;
      const Material* m = mats.empty()
                              ? error_material_.get()
                              : mats[std::min<std::size_t>(static_cast<std::size_t>(s), mats.size() - 1)].get();
      if (!m) m = error_material_.get();
      const int queue = m->render_queue();
      items.push_back({mesh, s, m, model, &g, queue, dist, r->receive_shadows && queue <= 2500});
    }
  };
  // The kept list of switched-on renderers while nothing changes; once a callback changes the
  // structure, the rest of the registry as a walk of all of it would find it (the same
  // positions onward, up to the size it had at the start).
  const std::vector<Renderer*>& all = detail::Registry<Renderer>::all();
  const std::size_t n = all.size();
  const std::vector<std::uint32_t>& live = live_renderers();
  const std::uint64_t structure = live_structure_, registry = live_registry_;
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = 0; k < live.size(); ++k) {
    if (k + kAhead < live.size()) __builtin_prefetch(all[live[k + kAhead]]);
    const std::size_t at = live[k];
    look(all[at]);
    if (engine_->structure_version() != structure || detail::Registry<Renderer>::version() != registry) {
      for (std::size_t i = at + 1; i < n && i < all.size(); ++i) look(all[i]);
      break;
    }
  }
  for (ParticleEmitterBase* e : detail::Registry<ParticleEmitterBase>::all()) {
    if (!mine(*e) || !e->is_active_and_enabled() || e->particle_count() == 0) continue;
    GameObject& g = e->game_object();
    if (!(cam.culling_mask & (1u << (static_cast<unsigned>(g.layer) & 31u)))) continue;
    const Aabb world = e->world_bounds();
    if (!frustum.sees(world)) continue;
    const Mesh& quads = e->build_quads(cam.transform().right(), cam.transform().up());
    const Material* m = e->material ? e->material.get() : particle_material_.get();
    stats_.particles += e->particle_count();
    items.push_back(
        {&quads, 0, m, Mat4(1.0f), &g, std::max(m->render_queue(), 3000), glm::dot(world.center - eye, fwd)});
  }
}

void RenderSystem::draw_camera(Camera& cam, const SceneLighting& lighting) {
  detail::set_current_camera(&cam);
  GameObject& cam_object = cam.game_object();
  guarded("on_pre_render", [&] { for_components(cam_object, [](Behaviour& b) { b.on_pre_render(); }); });
  if (!cam.is_active_and_enabled()) return;

  std::vector<Ref<ImageEffect>> effects;
  for (ImageEffect* fx : cam_object.get_components<ImageEffect>())
    if (fx->is_active_and_enabled()) effects.emplace_back(fx);

  RenderTexture* final_target = cam.target_texture.get();
  const bool via_buffer = !effects.empty() || cam.depth_texture_mode == DepthTextureMode::Depth;
  const int full_w = final_target ? final_target->width() : Screen::width();
  const int full_h = final_target ? final_target->height() : Screen::height();
  const int px = static_cast<int>(std::lround(cam.rect.x * full_w));
  const int py = static_cast<int>(std::lround(cam.rect.y * full_h));
  const int pw = cam.pixel_width(), ph = cam.pixel_height();

  RenderTexture* buffer = via_buffer ? RenderTexture::get_temporary(pw, ph, 24) : nullptr;
  if (buffer) {
    buffer->name = "camera buffer";
    device_.set_target(buffer);
  } else {
    device_.set_target(final_target);
    device_.set_viewport(px, py, pw, ph);
  }
  Color bg = cam.background_color;
  switch (cam.clear_flags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      device_.clear(true, true, bg);
      break;
    case CameraClearFlags::Depth:
      device_.clear(buffer != nullptr, true, bg);
      break;
    case CameraClearFlags::Nothing:
      if (buffer) device_.clear(true, true, bg);
      break;
  }

  ViewState view;
  view.view = cam.world_to_camera_matrix();
  view.projection = cam.projection_matrix();
  view.eye = cam.transform().position();
  view.camera = &cam_object;
  view.time = static_cast<float>(engine_->time().time);
  device_.set_view(view, lighting);

  const auto t0 = std::chrono::steady_clock::now();
  items_.clear();
  collect(cam, view.projection * view.view, items_);
  // Opaque queues front to back and grouped by material; transparent ones back to front.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue > 2500) return a.distance > b.distance;
    if (a.material != b.material) return a.material < b.material;
    return a.distance < b.distance;
  });
  stats_.traversal_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

  bool depth_published = false;
  for (const Item& it : items_) {
    if (cam.depth_texture_mode == DepthTextureMode::Depth && !depth_published && it.queue > 2500 && buffer) {
      // Transparent things read the opaque depth.
      Shader::globals().set_depth_texture("_CameraDepthTexture", buffer);
      depth_published = true;
    }
    const int passes = it.material->pass_count();
    for (int p = 0; p < passes; ++p) {
      DrawItem d;
      d.mesh = it.mesh;
      d.submesh = it.submesh;
      d.material = it.material;
      d.pass = p;
      d.model = it.model;
      d.object = it.object;
      d.receive_shadows = it.receive_shadows;
      device_.draw(d);
      ++stats_.draw_calls;
    }
  }
  if (buffer && cam.depth_texture_mode == DepthTextureMode::Depth && !depth_published)
    Shader::globals().set_depth_texture("_CameraDepthTexture", buffer);

  guarded("on_post_render", [&] { for_components(cam_object, [](Behaviour& b) { b.on_post_render(); }); });

  if (!buffer) return;
  // The image-effect chain: each effect fills a fresh temporary from the previous picture.
  RenderTexture* src = buffer;
  for (const auto& ref : effects) {
    ImageEffect* fx = ref.get();
    if (!fx || !fx->is_active_and_enabled()) continue;
    RenderTexture* dst = RenderTexture::get_temporary(pw, ph, 0);
    dst->name = "effect output";
    guarded("on_render_image", [&] { fx->on_render_image(*src, *dst); });
    if (src != buffer) RenderTexture::release_temporary(src);
    src = dst;
  }
  device_.set_target(final_target);
  device_.set_viewport(px, py, pw, ph);
  device_.blit(src, final_target, nullptr, 0);
  ++stats_.draw_calls;
  if (src != buffer) RenderTexture::release_temporary(src);
  // Kept until the frame's end, so that its depth stays readable as "_CameraDepthTexture".
  frame_buffers_.push_back(buffer);
}

void RenderSystem::draw_flares(const SceneLighting&) {
  flares_.clear();
  // Seen through the top-most screen camera that draws the world. A camera that draws nothing
  // (culling mask 0: a final copy of a texture to the screen) would place the glows where its
  // own pose looks; then the main camera's texture is what the screen shows, stretched over it.
  Camera* cam = nullptr;
  Camera* bare = nullptr;
  Camera* main_in_texture = nullptr;
  for (Camera* c : detail::Registry<Camera>::all()) {
    if (!mine(*c) || !c->is_active_and_enabled()) continue;
    if (c->target_texture) {
      if (!main_in_texture && c->culling_mask != 0 && c->game_object().compare_tag("MainCamera")) main_in_texture = c;
      continue;
    }
    Camera*& slot = c->culling_mask != 0 ? cam : bare;
    if (!slot || c->depth >= slot->depth) slot = c;
  }
  const bool stretched = !cam && main_in_texture;
  if (!cam) cam = main_in_texture ? main_in_texture : bare;
  if (!cam) return;
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  for (LensFlare* f : detail::Registry<LensFlare>::all()) {
    if (!mine(*f) || !f->is_active_and_enabled() || f->brightness <= 0) continue;
    Vec3 sp = cam->world_to_screen_point(f->transform().position());
    if (stretched) {
      const Vec3 v = cam->world_to_viewport_point(f->transform().position());
      sp = {v.x * sw, v.y * sh, v.z};
    }
    if (sp.z <= cam->near_clip_plane || sp.x < 0 || sp.y < 0 || sp.x > sw || sp.y > sh) continue;
    const Vec2 p{sp.x, sh - sp.y};  // top-left pixels
    const Vec2 centre{sw * 0.5f, sh * 0.5f};
    // Up to brightness 1 the glow grows with it; past 1 it keeps growing by the logarithm
    // (10: 2.4 times the size at 1, 50: 3.3, 100: 3.8) and gains a white-hot core, so a pulse
    // from 10 to 50 or a flash to 100 shows without the glow ever filling the screen.
    const float b = f->brightness;
    const float grow = b <= 1 ? b : 1.0f + 0.6f * std::log(b);
    const float unit = std::min(sw, sh) * 0.12f * grow * std::max(0.0f, f->size);
    const float core = b <= 1 ? 0.0f : std::min(0.9f, 0.3f * std::log(b));
    const Color c = f->color;
    auto glow = [&](Vec2 at, float radius, float alpha, Color tint) {
      Draw2DQuad q;
      q.corners[0] = at + Vec2(-radius, -radius);
      q.corners[1] = at + Vec2(radius, -radius);
      q.corners[2] = at + Vec2(radius, radius);
      q.corners[3] = at + Vec2(-radius, radius);
      q.uv[0] = {0, 1};
      q.uv[1] = {1, 1};
      q.uv[2] = {1, 0};
      q.uv[3] = {0, 0};
      q.color = {tint.r * alpha, tint.g * alpha, tint.b * alpha, 1};
      q.additive = true;
      if (f->texture) {
        q.fill = Draw2DQuad::Fill::Texture;
        q.texture = f->texture.get();
      } else {
        q.fill = Draw2DQuad::Fill::Circle;
      }
      flares_.add(q);
    };
    glow(p, unit, 0.6f, c);
    if (core > 0) glow(p, unit * 0.3f, core, Color::white());
    // Rings along the line from the flare through the middle of the screen.
    const Vec2 axis = centre - p;
    glow(p + axis * 0.6f, unit * 0.25f, 0.25f, c);
    glow(p + axis * 1.3f, unit * 0.4f, 0.15f, c);
    glow(p + axis * 1.8f, unit * 0.15f, 0.3f, c);
  }
  if (!flares_.empty()) {
    device_.set_target(nullptr);
    device_.draw_2d(flares_, Screen::width(), Screen::height());
  }
}

void RenderSystem::gui_begin() { Draw2DList::gui(*engine_).begin_frame(*engine_); }

void RenderSystem::gui_end() {
  Draw2DList& gui = Draw2DList::gui(*engine_);
  if (!frame_open_ || gui.empty()) return;
  device_.set_target(nullptr);
  const ScreenState& screen = engine_->state<ScreenState>();
  device_.draw_2d(gui, screen.width, screen.height);
}

void RenderSystem::frame_end() {
  if (!frame_open_) return;
  if (!captures_.empty() || on_frame_captured) {
    Image img;
    if (device_.read_pixels(nullptr, img)) {
      for (const auto& file : captures_)
        if (!img.save_png(file)) log::error("screen capture: could not write " + escape_control(file.string()));
      if (on_frame_captured) guarded("frame capture", [&] { on_frame_captured(img); });
    }
    captures_.clear();
  }
  device_.end_frame();
  frame_open_ = false;
  Shader::globals().remove("_CameraDepthTexture");
  for (RenderTexture* b : frame_buffers_) RenderTexture::release_temporary(b);
  frame_buffers_.clear();
  RenderTexture::collect_temporaries();
}

void RenderSystem::scene_unloading() { RenderTexture::release_unused_temporaries(); }

bool RenderSystem::request_capture(const std::filesystem::path& file) {
  if (device_.is_null()) {
    log::warning("screen capture of " + escape_control(file.string()) + " dropped: nothing is drawn on this device");
    return false;
  }
  captures_.push_back(file);
  return true;
}

bool RenderSystem::read_screen(Image& out) { return device_.read_pixels(nullptr, out); }

bool ScreenCapture::capture_screenshot(const std::filesystem::path& file) {
  RenderSystem* rs = RenderSystem::current();
  if (!rs) {
    log::warning("screen capture of " + escape_control(file.string()) + " dropped: no renderer");
    return false;
  }
  return rs->request_capture(file);
}

}  // namespace engine
