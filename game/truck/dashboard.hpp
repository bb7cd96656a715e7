// The truck's dashboard and gas indicator on screen: `TorkDashboardInputs`, the one readout holder
// per scene the drive controller finds at set-up (its readouts `RPM`, `KMH` and `Gear`, and the
// needles it hands over), the dial and needle widgets it is drawn with, and the builders the
// race scenes and "DriveTest" use: a dashboard of two dials, and the gas indicator ("Press" in
// green, "Release" in red) that the jump and start judging drive.
#pragma once

#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/widget.hpp"

namespace game {

class TorkCarControllerV2;

class TorkDashboardInputs final : public engine::Behaviour {
 public:
  // Written by the drive controller every frame: engine rpm, speed (the game's unit), gear (0
  // based, -1 rolling backwards).
  float RPM = 0, KMH = 0, Gear = 0;
  // The needles: the rect transforms of one UI system, the objects of the other; the controller
  // turns them about their z axis.
  engine::TransformRef RPMNeedle, KMHNeedle;
  engine::Ref<engine::GameObject> RPMNeedleDeck, KMHNeedleDeck;
  // Optional figures under the dials, kept in step with the readouts.
  engine::Ref<engine::ui::Label> GearLabel, KMHLabel;

  void update() override;
};

// A round dial face with its ticks over an angle range (the needle's convention: an angle turns
// the needle clockwise from pointing left, so 0 is nine o'clock and 90 twelve o'clock).
class DashboardDial final : public engine::ui::Widget {
 public:
  float minimum_angle = 20, maximum_angle = 160;  // where the ticks run
  int ticks = 8;
  engine::Color face = engine::Color(0.06f, 0.07f, 0.09f, 0.8f);
  engine::Color rim = engine::Color(0.85f, 0.85f, 0.9f, 0.9f);
  engine::Color redline = engine::Color(0.9f, 0.15f, 0.1f, 1);  // the last tick's colour
  void draw(const engine::ui::DrawContext& ctx) override;
};

// A needle from its widget's position, `size.x` long and `size.y` wide, turned by its
// transform's local z rotation (the dashboard writes -angle there, so it turns clockwise).
class DashboardNeedle final : public engine::ui::Widget {
 public:
  DashboardNeedle() {
    size = {90, 6};
    color = engine::Color(1, 0.35f, 0.1f, 1);
  }
  // The needle's angle as the dashboard set it (degrees, clockwise from nine o'clock).
  float angle() const;
  void draw(const engine::ui::DrawContext& ctx) override;
};

// ---- Builders -------------------------------------------------------------------------------

struct DashboardParts {
  TorkDashboardInputs* inputs = nullptr;
  engine::GameObject* root = nullptr;  // the two dials, anchored to the bottom middle
};
// Two dials (rev counter and speed) with needles at the bottom middle of `ui_parent` (a UI root's
// widget parent), with gear and speed figures; the inputs carry both kinds of needle.
DashboardParts build_dashboard(engine::Engine& engine, engine::Transform& ui_parent);

struct GasIndicatorParts {
  engine::GameObject* holder = nullptr;  // `GasIndicatorGO`
  engine::ui::Sprite* sprite = nullptr;  // `GasIndicator`
  engine::ui::Label* label = nullptr;    // `GasIndicatorLabel`
};
// The gas indicator at the right edge, above the pedals; hidden until the judging shows it.
GasIndicatorParts build_gas_indicator(engine::Engine& engine, engine::Transform& ui_parent);

// Gives the controller the indicator (`GasIndicatorGO`, `GasIndicator`, `GasIndicatorLabel`).
void attach_gas_indicator(TorkCarControllerV2& drive, const GasIndicatorParts& parts);

}  // namespace game
