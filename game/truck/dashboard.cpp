/*
 * Builds and draws the truck's two dials and the gas indicator. `dial` nests a needle in its face,
 * and `build_dashboard` hands the needles and figures to `TorkDashboardInputs`, whose `update`
 * turns the gear and speed readouts into text. A needle's local z rotation is the link between
 * whoever turns it and its drawing: it holds the negated angle, which `DashboardNeedle::angle`
 * turns back. Widget positions have y up from the centre, while drawing works in pixels with y
 * down.
 */
#include "game/truck/dashboard.hpp"

#include <cmath>
#include <cstdio>

#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "game/truck/stunt_rules.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
namespace math = engine::math;
namespace ui = engine::ui;

// A needle's direction on the screen (top-left pixels, y down) at `angle` degrees, clockwise
// from nine o'clock.
Vec2 needle_direction(float angle) {
  const float a = angle * math::kDeg2Rad;
  // Both signs are flipped because 0 degrees points left and y grows downwards: 0 gives (-1, 0)
  // and 90 gives (0, -1), straight up.
  return {-std::cos(a), -std::sin(a)};
}

// A bar from `from` along `dir` (unit) of `length`, `width` across, in top-left pixels.
void bar(ui::Canvas& canvas, Vec2 from, Vec2 dir, float length, float width, Color c) {
  // The direction turned a quarter and scaled to half the width, so the bar lies evenly on both
  // sides of its line.
  const Vec2 side = Vec2(-dir.y, dir.x) * (width * 0.5f);
  const Vec2 to = from + dir * length;
  const Vec2 corners[4] = {from + side, to + side, to - side, from - side};
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  canvas.draw_quad(nullptr, corners, uv, c);
}

ui::Label* figure(engine::Transform& parent, const char* name, Vec2 at, float font_size, const char* text) {
  auto* l = ui::add_widget<ui::Label>(parent, name, at);
  l->font_size = font_size;
  l->size = {150, font_size * 1.4f};
  l->bold = true;
  l->effect = ui::TextEffect::Outline;
  l->effect_color = Color(0, 0, 0, 0.8f);
  l->effect_size = 1.5f;
  // Above the dial face at 1 and the needle at 2, so the needle doesn't cover the text.
  l->depth = 3;
  l->set_text(text);
  return l;
}

// One dial with its needle and caption at `at` (virtual pixels in the group); returns the needle.
DashboardNeedle* dial(engine::Transform& group, const char* name, const char* caption, Vec2 at, float radius,
                      stunt::NeedleRange range) {
  auto* face = ui::add_widget<DashboardDial>(group, std::string(name) + " Dial", at);
  face->size = {radius * 2, radius * 2};
  face->minimum_angle = range.minimum;
  face->maximum_angle = range.maximum;
  face->depth = 1;
  figure(face->transform(), (std::string(name) + " Caption").c_str(), {0, -radius * 0.64f}, 15, caption);
  auto* needle = ui::add_widget<DashboardNeedle>(face->transform(), std::string(name) + " Needle");
  needle->size = {radius * 0.82f, 6};
  needle->depth = 2;
  // Negated to match `DashboardNeedle::angle`, so the needle rests on the first tick until
  // something turns it.
  needle->transform().set_local_euler_angles({0, 0, -range.minimum});
  return needle;
}

}  // namespace

void TorkDashboardInputs::update() {
  char text[32];
  if (ui::Label* l = GearLabel.get()) {
    if (Gear < 0)
      l->set_text("R");
    else {
      // Gears count from 0, so first gear, 0, shows as "1".
      std::snprintf(text, sizeof text, "%d", static_cast<int>(Gear) + 1);
      l->set_text(text);
    }
  }
  if (ui::Label* l = KMHLabel.get()) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(KMH));
    l->set_text(text);
  }
}

void DashboardDial::draw(const ui::DrawContext& ctx) {
  const ui::Rect r = gui_rect(ctx);
  const Vec2 c = r.center();
  const float radius = std::min(r.width, r.height) * 0.5f;
  const float a = inherited_alpha(ctx);
  // Scales a colour's own alpha by the inherited one, so the translucent face at 0.8 becomes 0.4
  // when its parents are at half.
  auto faded = [a](Color k) { return Color(k.r, k.g, k.b, k.a * a); };
  ctx.canvas.fill_circle(c, radius, faded(rim));
  // Drawn over the rim disc, leaving a ring 6 per cent of the radius wide; the other order would
  // hide the face.
  ctx.canvas.fill_circle(c, radius * 0.94f, faded(face));
  // Both ends get a mark, so 8 ticks draw nine bars; from 20 to 160 degrees they stand 17.5 apart.
  for (int i = 0; i <= ticks; ++i) {
    const float t = ticks > 0 ? static_cast<float>(i) / static_cast<float>(ticks) : 0.0f;
    const Vec2 d = needle_direction(math::lerp(minimum_angle, maximum_angle, t));
    const bool major = i % 2 == 0;
    // Even marks are the long ones. Both kinds end at 0.9 of the radius and differ in where they
    // start.
    const float inner = radius * (major ? 0.72f : 0.8f);
    bar(ctx.canvas, c + d * inner, d, radius * 0.9f - inner, major ? 4 * ctx.scale : 2.5f * ctx.scale,
        faded(i == ticks ? redline : rim));
  }
}

float DashboardNeedle::angle() const {
  const float z = transform().local_euler_angles().z;
  // Rotations past 180 are folded to negative before the sign flips: a z of 340 is -20, an angle
  // of 20.
  return -(z > 180 ? z - 360 : z);
}

void DashboardNeedle::draw(const ui::DrawContext& ctx) {
  const ui::Rect r = gui_rect(ctx);
  const Vec2 c = r.center();
  const Color k = final_color(ctx);
  const Vec2 d = needle_direction(angle());
  // The bar starts 15 per cent behind the pivot and is 1.15 lengths long, so the tip still lands
  // exactly `size.x` away.
  bar(ctx.canvas, c - d * (size.x * 0.15f * ctx.scale), d, size.x * 1.15f * ctx.scale, size.y * ctx.scale, k);
  // Drawn last so that the hub covers the bar at the pivot.
  ctx.canvas.fill_circle(c, size.y * 1.4f * ctx.scale, Color(0.2f, 0.2f, 0.22f, k.a));
}

DashboardParts build_dashboard(engine::Engine& engine, engine::Transform& ui_parent) {
  DashboardParts parts;
  engine::GameObject* holder = engine.create_object("TorkDashboardInputs");
  parts.inputs = holder->add_component<TorkDashboardInputs>();
  // The bottom middle, between the pedal groups of the two corners; centre-based 1280x720
  // coordinates inside the anchored group.
  ui::Panel* group = ui::add_anchor_group(ui_parent, "Dashboard", ui::Anchor::Bottom);
  group->raycast_target = false;
  parts.root = &group->game_object();
  constexpr float kRadius = 78;
  // The centre sits 78 + 6 above the bottom edge at -360, which leaves a margin of 6 under the
  // dials. With centres at -92 and 92 there is a gap of 28 between them.
  constexpr float kY = -360 + kRadius + 6;
  DashboardNeedle* rpm = dial(group->transform(), "RPM", "RPM", {-92, kY}, kRadius, stunt::kRPMNeedle);
  DashboardNeedle* kmh = dial(group->transform(), "KMH", "SPEED", {92, kY}, kRadius, stunt::kKMHNeedle);
  TorkDashboardInputs* in = parts.inputs;
  in->RPMNeedle = &rpm->transform();
  in->KMHNeedle = &kmh->transform();
  in->RPMNeedleDeck = &rpm->game_object();
  in->KMHNeedleDeck = &kmh->game_object();
  // The figures sit in the lower half of each dial, between the hub and the caption.
  in->GearLabel = figure(*rpm->transform().parent(), "Gear", {0, -kRadius * 0.36f}, 24, "1");
  // Like the gear figure, this hangs on the needle's parent, the dial face, and so stays level
  // while the needle turns.
  in->KMHLabel = figure(*kmh->transform().parent(), "KMH Figure", {0, -kRadius * 0.36f}, 24, "0");
  return parts;
}

GasIndicatorParts build_gas_indicator(engine::Engine& /*engine*/, engine::Transform& ui_parent) {
  GasIndicatorParts parts;
  ui::Panel* group = ui::add_anchor_group(ui_parent, "GasIndicatorGroup", ui::Anchor::BottomRight);
  group->raycast_target = false;
  auto* sprite = ui::add_widget<ui::Sprite>(group->transform(), "GasIndicator", {570, -150});
  sprite->size = {150, 50};
  sprite->color = Color(0.1f, 0.75f, 0.2f, 0.9f);
  sprite->depth = 4;
  parts.holder = &sprite->game_object();
  parts.sprite = sprite;
  parts.label = figure(sprite->transform(), "GasIndicatorLabel", {0, 0}, 28, "Press");
  // `figure` gives depth 3, which would put the text behind the sprite at 4.
  parts.label->depth = 5;
  parts.holder->set_active(false);
  return parts;
}

void attach_gas_indicator(TorkCarControllerV2& drive, const GasIndicatorParts& parts) {
  drive.GasIndicatorGO = parts.holder;
  drive.GasIndicator = parts.sprite;
  drive.GasIndicatorLabel = parts.label;
}

}  // namespace game
