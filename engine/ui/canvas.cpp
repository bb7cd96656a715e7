#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine::ui {
namespace {

Canvas*& scoped_canvas() {
  static Canvas* c = nullptr;
  return c;
}

}  // namespace

void UiGuiSystem::frame_begin() { InputFeed::invalidate(); }

void UiGuiSystem::gui_begin() {
  GuiCanvas::shared().matrix = Mat3x2(1.0f);
  GuiCanvas::shared().layer = 0;
}

void UiGuiSystem::gui_end() { GuiCanvas::shared().flush_layers(); }

UiGuiSystem& install_gui(Engine& engine) {
  if (UiGuiSystem* s = engine.get_system<UiGuiSystem>()) return *s;
  // Systems are not owned by the engine; these live for the process (one per engine made).
  static std::vector<std::unique_ptr<UiGuiSystem>> systems;
  systems.push_back(std::make_unique<UiGuiSystem>());
  engine.add_system(systems.back().get());
  // The renderer draws the 2D list in its gui_end(): it must come after this system's, or the
  // held-back layers (the fader) would miss the frame. Moving it to the end of the systems keeps
  // its own phases in their order.
  if (RenderSystem* renderer = engine.get_system<RenderSystem>()) {
    engine.remove_system(renderer);
    engine.add_system(renderer);
    log::debug("ui: the renderer now follows the UI's GUI system");
  }
  return *systems.back();
}

Mat3x2 rotation_about(float degrees, Vec2 pivot) { return Draw2DList::rotation_about(degrees, pivot); }

Canvas& Canvas::current() {
  Canvas* c = scoped_canvas();
  return c ? *c : GuiCanvas::shared();
}

void Canvas::emit(const Rect& r, const UvRect& uv, Color c, Fill fill, const Texture* texture, int page) {
  const Vec2 pts[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  // The top edge of the rectangle shows the top of the uv rectangle (v up).
  const Vec2 uvs[4] = {
      {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
  Quad q;
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = matrix * glm::vec3(pts[i], 1.0f);
    q.corners[i] = {p.x, p.y};
    q.uv[i] = uvs[i];
  }
  q.color = c;
  q.fill = fill;
  q.texture = texture;
  q.page = page;
  q.layer = layer;
  submit(q);
}

void Canvas::draw_quad(const Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color c) {
  Quad q;
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = matrix * glm::vec3(corners[i], 1.0f);
    q.corners[i] = {p.x, p.y};
    q.uv[i] = uv[i];
  }
  q.color = c;
  q.fill = texture ? Fill::Texture : Fill::Solid;
  q.texture = texture;
  q.layer = layer;
  submit(q);
}

void Canvas::fill_rect(const Rect& r, Color c) { emit(r, {}, c, Fill::Solid, nullptr, 0); }

void Canvas::fill_circle(Vec2 center, float radius, Color c) {
  emit({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, {}, c, Fill::Circle, nullptr, 0);
}

void Canvas::draw_texture(const Texture& texture, const Rect& r, Color c, const UvRect& uv) {
  emit(r, uv, c, Fill::Texture, &texture, 0);
}

void Canvas::draw_text(text::TextService& service, const text::TextLayout& layout, Vec2 origin, float scale, Color c,
                       float align, float box_width) {
  // Taken out while in use, so a draw_text reached from inside submit() could not spoil it.
  std::vector<text::GlyphQuad> glyphs = std::move(glyph_scratch_);
  glyphs.clear();
  service.quads(layout, scale, align, box_width, glyphs);
  draw_glyphs(glyphs, origin, c);
  glyph_scratch_ = std::move(glyphs);
}

void Canvas::draw_glyphs(std::span<const text::GlyphQuad> glyphs, Vec2 origin, Color c) {
  for (const text::GlyphQuad& g : glyphs) {
    // Glyph quads address their page top row first; textures are addressed v up.
    emit({origin.x + g.x, origin.y + g.y, g.w, g.h}, {g.u0, 1.0f - g.v1, g.u1 - g.u0, g.v1 - g.v0}, c, Fill::Glyph,
         nullptr, g.page);
  }
}

void Canvas::submit_kept(const RecordingCanvas& recorded) { submit_many(recorded.quads); }

// ---- GuiCanvas

GuiCanvas& GuiCanvas::shared() {
  static GuiCanvas canvas;
  return canvas;
}

void GuiCanvas::ensure_layers_system() {
  Engine* engine = Engine::current_or_null();
  if (!engine) return;
  if (layers_system_ && layers_system_->attached_engine() == engine && layers_engine_ == engine->serial()) return;
  UiGuiSystem* s = engine->get_system<UiGuiSystem>();
  layers_system_ = s ? s : &install_gui(*engine);
  layers_engine_ = engine->serial();
}

const Texture* GuiCanvas::glyph_texture(const text::GlyphAtlas& atlas, int page) {
  if (page < 0 || static_cast<std::size_t>(page) >= atlas.pages().size()) return nullptr;
  if (pages_.size() < atlas.pages().size()) pages_.resize(atlas.pages().size());
  const text::AtlasPage& src = atlas.pages()[static_cast<std::size_t>(page)];
  PageTexture& pt = pages_[static_cast<std::size_t>(page)];
  if (!pt.texture) {
    pt.texture = std::make_shared<Texture2D>(src.width, src.height, TextureFormat::Alpha8, Color::clear(), false);
    pt.texture->name = "GlyphPage" + std::to_string(page);
    pt.texture->wrap_mode = WrapMode::Clamp;
  }
  if (pt.version != src.version || pt.atlas_generation != atlas.generation()) {
    pt.texture->set_pixels_top_down(src.pixels.data(), src.pixels.size());
    pt.texture->apply();
    pt.version = src.version;
    pt.atlas_generation = atlas.generation();
  }
  return pt.texture.get();
}

bool GuiCanvas::convert(const Quad& q, Draw2DQuad& d, int& last_page, const Texture*& page_texture) {
  for (int i = 0; i < 4; ++i) {
    d.corners[i] = q.corners[i];
    d.uv[i] = q.uv[i];
  }
  d.color = q.color;
  switch (q.fill) {
    case Fill::Solid:
      d.fill = Draw2DQuad::Fill::Solid;
      break;
    case Fill::Circle:
      d.fill = Draw2DQuad::Fill::Circle;
      break;
    case Fill::Texture:
      d.fill = Draw2DQuad::Fill::Texture;
      d.texture = q.texture;
      break;
    case Fill::Glyph:
      d.fill = Draw2DQuad::Fill::Texture;
      if (q.page != last_page || !page_texture) {
        page_texture = glyph_texture(text::TextService::shared().atlas(), q.page);
        last_page = q.page;
      }
      d.texture = page_texture;
      if (!d.texture) return false;
      break;
  }
  return true;
}

void GuiCanvas::submit_many(std::span<const Quad> quads) {
  if (quads.empty()) return;
  ensure_layers_system();
  Draw2DList* list = nullptr;  // looked up at the first quad of layer 0
  int last_page = -1;          // glyphs come in runs of one page
  const Texture* page_texture = nullptr;
  for (const Quad& q : quads) {
    Draw2DQuad d;
    if (!convert(q, d, last_page, page_texture)) continue;
    if (q.layer <= 0) {
      if (!list) list = &Draw2DList::gui();
      list->add(d);
      continue;
    }
    held_[q.layer].push_back(d);
  }
}

void GuiCanvas::submit_kept(const RecordingCanvas& recorded) {
  const std::vector<Quad>& quads = recorded.quads;
  if (quads.empty()) return;
  // The kept form holds while the quads are those it was made from and each glyph page still has
  // the texture it had (asking for it uploads the page again when its glyphs changed).
  bool holds = recorded.handed_version_ == recorded.version_;
  for (const auto& [page, texture] : recorded.handed_pages_) {
    if (!holds) break;
    holds = glyph_texture(text::TextService::shared().atlas(), page) == texture;
  }
  if (!holds) {
    // Quads of a higher layer are held back by layer: those go the quad-by-quad way each frame.
    for (const Quad& q : quads)
      if (q.layer > 0) {
        recorded.handed_version_ = 0;
        submit_many(quads);
        return;
      }
    recorded.handed_.clear();
    recorded.handed_pages_.clear();
    int last_page = -1;
    const Texture* page_texture = nullptr;
    for (const Quad& q : quads) {
      Draw2DQuad d;
      if (!convert(q, d, last_page, page_texture)) continue;
      if (q.fill == Fill::Glyph && std::find(recorded.handed_pages_.begin(), recorded.handed_pages_.end(),
                                             std::pair(q.page, d.texture)) == recorded.handed_pages_.end())
        recorded.handed_pages_.emplace_back(q.page, d.texture);
      recorded.handed_.push_back(d);
    }
    recorded.handed_version_ = recorded.version_;
  }
  ensure_layers_system();
  Draw2DList::gui().add_many(recorded.handed_);
}

void GuiCanvas::flush_layers() {
  for (auto& [layer, quads] : held_)
    for (const Draw2DQuad& d : quads) Draw2DList::gui().add(d);
  held_.clear();
}

CanvasScope::CanvasScope(Canvas& c) : previous_(scoped_canvas()) {
  c.matrix = Mat3x2(1.0f);
  c.layer = 0;
  scoped_canvas() = &c;
}

CanvasScope::~CanvasScope() { scoped_canvas() = previous_; }

}  // namespace engine::ui
