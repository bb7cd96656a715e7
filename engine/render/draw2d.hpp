// The GUI pass's immediate 2D list: quads in screen pixels with the origin at the TOP-left
// corner (y down), each a solid colour, a texture, or a soft-edged circle, optionally turned by
// a matrix and cut by a clip rectangle. Whatever draws the GUI (the widget kit, the immediate
// GUI, lens flares, the fader) adds quads during the frame's GUI pass; the GL device draws the
// list over the 3D cameras' picture in the order the quads came, and the null device records it.
//
// Each engine has its own GUI list (as it has its own Time), and the list belongs to the frame:
// the renderer clears it at the start of each GUI pass, and with no renderer a frame's first add()
// clears what the previous frame left, so a headless run never piles quads up. A frame is known
// by its engine and number together, so two engines in one process never share quads, even when
// their frame counts agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Texture;

// A rectangle in screen pixels, top-left origin, y down.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr ScreenRect() = default;
  constexpr ScreenRect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  bool operator==(const ScreenRect&) const = default;
};

// A rectangle of texture space (uv, v up): x, y the lower-left corner. {0, 0, 1, 1} is the whole
// texture, upright.
struct UvRect {
  float x = 0, y = 0, width = 1, height = 1;
  bool operator==(const UvRect&) const = default;
};

struct Draw2DQuad {
  enum class Fill : std::uint8_t {
    Solid,    // the colour alone
    Texture,  // the texture times the colour (an Alpha8 texture gives white with its alpha)
    Circle,   // a disc filling the quad, edge softened over about a pixel; the colour alone
  };
  Vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left: screen pixels, y down
  Vec2 uv[4];       // texture coordinates of those corners (v up)
  Color color = Color::white();
  Fill fill = Fill::Solid;
  const Texture* texture = nullptr;  // Fill::Texture; must live until the GUI pass is drawn
  bool clipped = false;
  ScreenRect clip;        // when clipped: only pixels inside are drawn
  bool additive = false;  // added onto the picture instead of blended over it (flares, glows)
};

// A 2D affine map of GUI pixels, p' = m * (x, y, 1) with column vectors.
using Mat2D = glm::mat3;

class Draw2DList final : public EngineState {
 public:
  // The list of the GUI pass: the current engine's, or `engine`'s.
  static Draw2DList& gui();
  static Draw2DList& gui(Engine& engine);

  // Turns about `pivot` (screen pixels, y down) by `degrees`, clockwise on the screen.
  static Mat2D rotation_about(float degrees, Vec2 pivot);

  // Applied to the corners of every later rect/image/circle call (not to add()).
  void set_matrix(const Mat2D& m);
  const Mat2D& matrix() const { return matrix_; }

  // Clip rectangles nest: each push intersects with the one above it.
  void push_clip(const ScreenRect& r);
  void pop_clip();
  bool clipping() const { return !clips_.empty(); }

  void rect(const ScreenRect& r, Color c);
  void image(const Texture& t, const ScreenRect& r, Color c = Color::white(), const UvRect& uv = {});
  void circle(Vec2 center, float radius, Color c);
  // A quad as given (corners already placed); the current clip applies if the quad has none.
  void add(const Draw2DQuad& q);
  // Quads as given, in one copy; the same as add() of each in turn.
  void add_many(std::span<const Draw2DQuad> quads);

  const std::vector<Draw2DQuad>& quads() const { return quads_; }
  std::size_t size() const { return quads_.size(); }
  bool empty() const { return quads_.empty(); }
  // Empties the list and resets the matrix and clips.
  void clear();
  // The renderer calls this at the start of its engine's GUI pass.
  void begin_frame(const Engine& engine);

 private:
  void add_rect(const ScreenRect& r, const UvRect& uv, Color c, Draw2DQuad::Fill fill, const Texture* t);
  void new_frame_check();
  std::vector<Draw2DQuad> quads_;
  std::vector<ScreenRect> clips_;
  Mat2D matrix_{1.0f};
  const Engine* owner_ = nullptr;    // the engine whose GUI list this is; null: a list made apart
  std::uint64_t engine_serial_ = 0;  // the frame of the quads: 0 before the first
  std::uint64_t frame_ = 0;
};

}  // namespace engine
