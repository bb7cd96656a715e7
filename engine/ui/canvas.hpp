// What the GUI pass draws on: quads in screen pixels with the origin at the top-left corner
// (y down), through the current GUI matrix, each filled with a colour, a texture, a soft circle
// or a glyph of the text atlas. The widget kit, the immediate-mode GUI, the touch sticks and the
// fader all draw through it. The canvas of a frame (GuiCanvas) passes the quads on to the GUI
// pass's 2D list (engine/render/draw2d.hpp); tests record them instead.
//
// Layers: quads of a higher layer cover those of a lower one whatever order they came in (the
// screen fader draws above everything). Layer 0 goes to the 2D list at once; higher layers are
// held back and added, in layer order, in the gui_end() of UiGuiSystem, which the UI installs on
// its engine on first use (install_gui()); the renderer, which draws the 2D list in its own
// gui_end(), is then moved behind it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/texture.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/pointer.hpp"

namespace engine::ui {

// A 2D affine transform of GUI pixels (column vectors: p' = m * (x, y, 1)).
using Mat3x2 = glm::mat3;
// Turns by `degrees` clockwise on the screen about `pivot` (top-left pixels).
Mat3x2 rotation_about(float degrees, Vec2 pivot);

class RecordingCanvas;

class Canvas {
 public:
  enum class Fill { Solid, Circle, Texture, Glyph };
  struct Quad {
    Vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left, in screen pixels (y down)
    Vec2 uv[4];       // texture coordinates, v up (as textures are addressed)
    Color color;
    Fill fill = Fill::Solid;
    const Texture* texture = nullptr;  // Fill::Texture
    int page = 0;                      // Fill::Glyph: the atlas page
    int layer = 0;
  };

  virtual ~Canvas() = default;

  // The scoped canvas, else the frame's GuiCanvas.
  static Canvas& current();

  Mat3x2 matrix{1.0f};  // the GUI matrix
  int layer = 0;
  static constexpr int kFaderLayer = 1000;

  void fill_rect(const Rect& r, Color c);                // r in top-left pixels
  void fill_circle(Vec2 center, float radius, Color c);  // center in top-left pixels
  // The texture (or the uv part of it) stretched into r.
  void draw_texture(const Texture& texture, const Rect& r, Color c, const UvRect& uv = {});
  // Any four corners (top-left, top-right, bottom-right, bottom-left; a triangle repeats one)
  // with their texture coordinates; a null texture fills with the colour.
  void draw_quad(const Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color c);
  // A layout whose top-left corner sits at `origin`, glyphs rasterised at `scale` x its size;
  // each line placed by `align` (0 left, 0.5 centre, 1 right) within `box_width`.
  void draw_text(text::TextService& service, const text::TextLayout& layout, Vec2 origin, float scale, Color c,
                 float align = 0, float box_width = 0);
  // Glyph quads a text service gave (TextService::quads), their layout's top-left at `origin`.
  void draw_glyphs(std::span<const text::GlyphQuad> glyphs, Vec2 origin, Color c);
  // Quads drawn earlier on another canvas (a RecordingCanvas that kept them, its matrix and layer
  // already applied), passed on as they are: a widget whose drawing has not changed hands the
  // same quads on every frame without making them again.
  void submit_quads(std::span<const Quad> quads) { submit_many(quads); }
  // The same for everything a recording canvas holds: the frame's canvas keeps the quads in the
  // 2D list's own form with the recording and hands them on in one copy while they are unchanged.
  void submit_recorded(const RecordingCanvas& recorded) { submit_kept(recorded); }

 protected:
  virtual void submit(const Quad& q) = 0;
  virtual void submit_many(std::span<const Quad> quads) {
    for (const Quad& q : quads) submit(q);
  }
  virtual void submit_kept(const RecordingCanvas& recorded);

 private:
  void emit(const Rect& r, const UvRect& uv, Color c, Fill fill, const Texture* texture, int page);
  std::vector<text::GlyphQuad> glyph_scratch_;  // draw_text's, kept so a frame allocates nothing
};

// Keeps the quads: for tests, and for widgets that keep what they drew.
class RecordingCanvas final : public Canvas {
 public:
  std::vector<Quad> quads;
  void clear() {
    quads.clear();
    ++version_;
  }
  // Goes up with every change made through the canvas: a holder of a form of the quads made at
  // one version knows them unchanged while it reads the same. A direct write of `quads` must call
  // clear() (or add through the canvas) for this to hold.
  std::uint64_t version() const { return version_; }

 protected:
  void submit(const Quad& q) override {
    quads.push_back(q);
    ++version_;
  }
  void submit_many(std::span<const Quad> q) override {
    quads.insert(quads.end(), q.begin(), q.end());
    ++version_;
  }

 private:
  friend class GuiCanvas;
  std::uint64_t version_ = 1;
  // The frame canvas's form of the quads (see GuiCanvas::submit_kept), valid at handed_version_
  // with these glyph page textures; 0: none made.
  mutable std::vector<Draw2DQuad> handed_;
  mutable std::vector<std::pair<int, const Texture*>> handed_pages_;
  mutable std::uint64_t handed_version_ = 0;
};

class UiGuiSystem;

// The frame's canvas: quads go to Draw2DList::gui(), glyph pages become textures.
class GuiCanvas final : public Canvas {
 public:
  static GuiCanvas& shared();
  // Adds the held-back layers to the 2D list, lowest first.
  void flush_layers();
  // The texture of a glyph page, uploaded again when the page has changed (or the atlas was
  // cleared since, which starts its pages' versions again).
  const Texture* glyph_texture(const text::GlyphAtlas& atlas, int page);

 protected:
  void submit(const Quad& q) override { submit_many({&q, 1}); }
  void submit_many(std::span<const Quad> quads) override;
  void submit_kept(const RecordingCanvas& recorded) override;

 private:
  // The 2D list's form of a quad, or false for a glyph whose page has no texture.
  bool convert(const Quad& q, Draw2DQuad& d, int& last_page, const Texture*& page_texture);
  void ensure_layers_system();
  // The system found or installed last and the engine it was for (by serial: addresses are
  // reused): while it is still on that engine, nothing needs looking up again.
  UiGuiSystem* layers_system_ = nullptr;
  std::uint64_t layers_engine_ = 0;
  std::map<int, std::vector<Draw2DQuad>> held_;
  struct PageTexture {
    std::shared_ptr<Texture2D> texture;
    std::uint64_t version = 0;
    std::uint64_t atlas_generation = 0;
  };
  std::vector<PageTexture> pages_;
};

// Resets the GUI matrix and layer when a pass begins and adds the held-back layers when it ends.
class UiGuiSystem final : public EngineSystem {
 public:
  void frame_begin() override;  // a new frame: the input feed gathers again
  void gui_begin() override;
  void gui_end() override;
};

// Adds the engine's UiGuiSystem when it has none (idempotent) and moves a RenderSystem that came
// before it to the end of the engine's systems; returns it. Not to be called from inside an
// EngineSystem callback (it reorders the systems).
UiGuiSystem& install_gui(Engine& engine);

// Makes `c` the current canvas for its lifetime (matrix and layer reset).
class CanvasScope {
 public:
  explicit CanvasScope(Canvas& c);
  ~CanvasScope();
  CanvasScope(const CanvasScope&) = delete;
  CanvasScope& operator=(const CanvasScope&) = delete;

 private:
  Canvas* previous_;
};

}  // namespace engine::ui
