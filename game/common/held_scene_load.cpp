/*
 * Wraps one background load, from its held start to its release, and formats its progress for the
 * label. Apart from `begin`, the methods accept having no load.
 */
#include "game/common/held_scene_load.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.hpp"

namespace game {

// The engine holds a load at this progress until activation is allowed.
static constexpr float kHeldProgress = 0.9f;

bool HeldSceneLoad::begin(engine::Engine& engine, std::string_view scene) {
  auto op = engine.load_scene_async(scene);
  if (!op) return false;
  // Set before the operation is kept; otherwise the scene could activate as soon as it is loaded.
  op->allow_scene_activation = false;
  op_ = std::move(op);
  last_stage_reported_ = false;
  return true;
}

bool HeldSceneLoad::done() const { return op_ && op_->is_done; }

float HeldSceneLoad::progress() const {
  if (!op_) return 0;
  return std::clamp(op_->progress / kHeldProgress, 0.0f, 1.0f);
}

bool HeldSceneLoad::reached_last_stage() {
  if (!op_ || last_stage_reported_ || op_->progress < kHeldProgress) return false;
  last_stage_reported_ = true;
  return true;
}

void HeldSceneLoad::allow_activation() {
  if (op_) op_->allow_scene_activation = true;
}

std::string plain_decimal(float value) {
  if (!std::isfinite(value)) return "0";
  char buf[64];
  // Seven significant digits, as "%g" writes them, but never in exponent form.
  const double v = value;
  // For 55.55556 the magnitude is 1, which leaves 5 decimals; for 100 it is 2, which leaves 4. The
  // cap of 40 keeps tiny values within the buffer.
  const double magnitude = v == 0 ? 0 : std::floor(std::log10(std::fabs(v)));
  const int decimals = std::clamp(6 - static_cast<int>(magnitude), 0, 40);
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // Without a point the zeros belong to the number: stripping them would turn 1000000 into 1.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string loading_progress_text(float p) { return "Loading progress: " + plain_decimal(p * 100.0f) + "%"; }

}  // namespace game
