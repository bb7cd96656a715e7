#include "engine/ui/world_text.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {
namespace {

// Glyphs are rasterised per pixel size; sizes are kept to even pixels so that a text growing or
// coming closer does not fill the atlas with a new size every frame.
float quantise(float px) { return std::max(2.0f, std::round(px * 0.5f) * 2.0f); }

constexpr float kLayoutSize = 32;  // the size layouts are made at; drawing scales them

}  // namespace

std::optional<WorldText::Placement> WorldText::placement(const Camera& camera) const {
  const Vec3 p = camera.world_to_screen_point(transform().position());
  if (!(p.z > camera.near_clip_plane)) return std::nullopt;
  const float em = character_size * std::abs(transform().lossy_scale().y);
  float px = 0;
  const float h = static_cast<float>(camera.pixel_height());
  if (camera.orthographic) {
    px = camera.orthographic_size > 0 ? em * h / (2 * camera.orthographic_size) : 0;
  } else {
    const float half = std::tan(camera.field_of_view * 0.5f * math::kDeg2Rad);
    px = half > 0 ? em * h / (2 * p.z * half) : 0;
  }
  if (!(px >= 1)) return std::nullopt;
  // The camera's screen points count from the bottom; the GUI's from the top.
  const float screen_h = static_cast<float>(Screen::height());
  return Placement{{p.x, screen_h - p.y}, quantise(px)};
}

void WorldText::on_gui() {
  if (text.empty() || color.a <= 0) return;
  const Camera* camera = Camera::main();
  if (!camera) return;
  const std::optional<Placement> at = placement(*camera);
  if (!at) return;
  std::string shown = text;
  if (arabic_form) {
    shaped_.set_form(*arabic_form);
    shaped_.set(text);
    shown = shaped_.display();
  }
  text::TextService& service = text::TextService::shared();
  auto layout = service.layout(shown, kLayoutSize);
  const float scale = at->pixel_size / kLayoutSize;
  const Vec2 origin{at->center.x - layout->width * scale * 0.5f, at->center.y - layout->height * scale * 0.5f};
  Canvas::current().draw_text(service, *layout, origin, scale, color, 0.5f, layout->width * scale);
}

}  // namespace engine::ui
