/*
 * Adapts the input system and the renderer's screen to the interface the UI reads its input from.
 * Nothing is cached: each call asks the current input system again, and without one it reports no
 * events, no text and no touches.
 */
#include "engine/ui/service_input.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"

namespace engine::ui {
namespace {

PointerPhase phase_of(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return PointerPhase::Began;
    case TouchPhase::Moved:
      return PointerPhase::Moved;
    case TouchPhase::Stationary:
      return PointerPhase::Stationary;
    case TouchPhase::Ended:
      return PointerPhase::Ended;
    case TouchPhase::Canceled:
      break;
  }
  // Canceled shares this return with any value outside the enum, so an unknown phase lets go of a
  // control instead of holding it.
  return PointerPhase::Canceled;
}

class ServiceInput final : public InputSource {
 public:
  std::vector<PointerEvent> pointer_events() override {
    std::vector<PointerEvent> out;
    const InputSystem* input = InputSystem::current();
    if (!input) return out;
    // Read once, so all events of one call carry the same time.
    const double now = Time::real_time_since_startup();
    for (const Touch& t : input->touches()) out.push_back({t.finger_id, phase_of(t.phase), t.position, now});
    return out;
  }
  std::string typed_text() override {
    const InputSystem* input = InputSystem::current();
    return input ? input->input_string() : std::string();
  }
  int touch_count() override {
    const InputSystem* input = InputSystem::current();
    return input ? input->touch_count() : 0;
  }
  Vec2 screen_size() override { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
};

}  // namespace

InputSource& service_input() {
  // Built on the first call and shared by all callers; it has no state of its own.
  static ServiceInput s;
  return s;
}

}  // namespace engine::ui
