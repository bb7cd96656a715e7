/*
 * Draws immediate-mode widgets onto the current canvas and answers their clicks in the same call.
 * Pointer and tint queries go through pointers(), which folds the feed's events into one shared
 * static state on its first call in a new feed generation; later calls in that generation only
 * read it. Colours are multiplied by the tint kept there, and hit tests undo the canvas matrix in
 * force at the call, so tint and matrix must be set before the widget they are meant for.
 */
#include "engine/ui/gui.hpp"

#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine::ui::gui {
namespace {

struct Release {
  Vec2 start, end;  // top-left pixels
};

// The pointers as the GUI sees them, taken once per frame.
struct PointerState {
  std::uint64_t generation = 0, epoch = 0;
  std::unordered_map<int, Vec2> down;  // finger -> where it came down
  std::unordered_map<int, Vec2> now;   // finger -> where it is
  std::vector<Release> releases;       // lifted this frame
  Color tint = Color::white();
};

PointerState& pointers() {
  static PointerState s;
  const std::uint64_t generation = InputFeed::generation();
  if (s.generation != generation) {
    // The epoch is read after the generation, whose read makes the feed gather and may raise the
    // epoch. Fingers held under the old epoch are dropped, while the tint stays.
    if (const std::uint64_t epoch = InputFeed::epoch(); s.epoch != epoch) {  // another engine
      s.down.clear();
      s.now.clear();
      s.epoch = epoch;
    }
    s.generation = generation;
    s.releases.clear();
    const float h = InputFeed::screen_size().y;
    for (const PointerEvent& e : InputFeed::events()) {
      // Flips y to grow downward: on a screen 720 high, a touch at y 700 becomes 20.
      const Vec2 p{e.position.x, h - e.position.y};
      switch (e.phase) {
        case PointerPhase::Began:
          s.down[e.finger] = p;
          s.now[e.finger] = p;
          break;
        case PointerPhase::Moved:
        case PointerPhase::Stationary:
          s.now[e.finger] = p;
          break;
        case PointerPhase::Ended:
          // A press and lift in one frame still make a release, because Began stored the start
          // earlier in this loop.
          if (auto it = s.down.find(e.finger); it != s.down.end()) s.releases.push_back({it->second, p});
          [[fallthrough]];
        case PointerPhase::Canceled:
          s.down.erase(e.finger);
          s.now.erase(e.finger);
          break;
      }
    }
  }
  return s;
}

Color tinted(Color c) {
  const Color t = pointers().tint;
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

// Tests where a finger came down, not where it is now, so a button stays drawn as pressed while
// the finger slides off it.
bool pressed_inside(const Rect& r) {
  for (const auto& [finger, p] : pointers().down)
    if (contains(r, p)) return true;
  return false;
}

bool clicked(const Rect& r) {
  for (const Release& rel : pointers().releases)
    if (contains(r, rel.start) && contains(r, rel.end)) return true;
  return false;
}

}  // namespace

Color color() { return pointers().tint; }
void set_color(Color c) { pointers().tint = c; }

Mat3x2 matrix() { return Canvas::current().matrix; }
void set_matrix(const Mat3x2& m) { Canvas::current().matrix = m; }
void rotate_around_pivot(float degrees, Vec2 pivot) {
  Canvas& c = Canvas::current();
  // Multiplying from the left applies the rotation after the existing matrix, so the pivot is a
  // screen point.
  c.matrix = rotation_about(degrees, pivot) * c.matrix;
}

bool contains(const Rect& r, Vec2 p) {
  const glm::vec3 local = glm::inverse(Canvas::current().matrix) * glm::vec3(p, 1.0f);
  // The right and bottom edges are outside, so of two rectangles sharing an edge only one takes a
  // point on it.
  return local.x >= r.x && local.x < r.x + r.width && local.y >= r.y && local.y < r.y + r.height;
}

bool pointer_position(Vec2& out) {
  const PointerState& s = pointers();
  if (s.now.empty()) return false;
  out = s.now.begin()->second;
  return true;
}

void draw_texture(const Rect& r, const Texture& texture) {
  Canvas::current().draw_texture(texture, r, tinted(Color::white()));
}

void box(const Rect& r, const Style& style) { Canvas::current().fill_rect(r, tinted(style.box_color)); }

void label(const Rect& r, std::string_view text, const Style& style) {
  if (text.empty()) return;
  text::TextService& service = text::TextService::shared();
  auto layout = service.layout(text, style.font_size, style.wrap ? r.width : 0);
  Canvas::current().draw_text(service, *layout, {r.x, r.y}, 1.0f, tinted(style.text_color),
                              align_factor(style.alignment), r.width);
}

bool button(const Rect& r, std::string_view text, const Style& style) {
  Canvas& c = Canvas::current();
  c.fill_rect(r, tinted(pressed_inside(r) ? style.button_pressed_color : style.button_color));
  if (!text.empty()) {
    text::TextService& service = text::TextService::shared();
    auto layout = service.layout(text, style.font_size, 0);
    // Centred both ways whatever the style's alignment: a layout 20 high in a button 40 high
    // starts 10 below its top.
    c.draw_text(service, *layout, {r.x, r.y + (r.height - layout->height) * 0.5f}, 1.0f, tinted(style.text_color), 0.5f,
                r.width);
  }
  return clicked(r);
}

bool button(const Rect& r, const Texture& texture) {
  const Color shade = pressed_inside(r) ? Color(0.8f, 0.8f, 0.8f, 1) : Color::white();
  Canvas::current().draw_texture(texture, r, tinted(shade));
  return clicked(r);
}

}  // namespace engine::ui::gui
