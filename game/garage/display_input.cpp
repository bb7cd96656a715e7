/*
 * Turns drags and swipes into motion and menu messages. For a component with a target, a drag only
 * sets CurYValue; update then applies that speed each frame and lets it run down to zero, so the
 * motion glides on after the finger stops. The swipe component keeps one subscription to the
 * gesture kit, renewed from update whenever it is missing, and passes each direction on as a
 * message by name. The wheel component stands apart and works on its own object alone.
 */
#include "game/garage/display_input.hpp"

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/widget.hpp"

namespace game {

namespace {

constexpr float kMaxSpin = 5;         // degrees per frame
constexpr float kSpinSlowing = 0.1f;  // degrees per frame, each frame
// Added per frame, not per second: with an autoTimer of 3 the idle turning begins after about 150
// frames without a touch.
constexpr float kIdleStep = 0.02f;
constexpr float kPanSlowing = 0.001f;
constexpr float kPanStop = 0.01f;

// Turns about the parent's up axis: the turn goes in front of the local rotation.
void turn(engine::Transform& t, float degrees) {
  t.set_local_rotation(engine::math::angle_axis(degrees, engine::math::kUp) * t.local_rotation());
}

}  // namespace

SpinWithMouseMine::SpinWithMouseMine() { on("OnDrag", &SpinWithMouseMine::OnDrag); }

void SpinWithMouseMine::start() { mTrans = &transform(); }

void SpinWithMouseMine::OnDrag(engine::Vec3 delta) {
  engine::ui::cancel_click();
  // At speed 1, a drag of 20 pixels in x gives -10. With a target this is clamped to -5, and
  // update turns by the negated value, 5 degrees a frame. Without a target the object turns by -10
  // at once, unclamped.
  const float turn_by = -0.5f * delta.x * speed;
  if (target) {
    CurYValue = std::clamp(turn_by, -kMaxSpin, kMaxSpin);  // set, not added
  } else {
    turn(transform(), turn_by);
  }
  idleTimer = 0;
}

void SpinWithMouseMine::update() {
  if (engine::GameObject* t = target.get()) {
    // Turned before the slowing below, so the speed a drag has set acts in full for one frame.
    turn(t->transform(), -CurYValue);
    // Stops at 0 once the next value would be 0.1 or less, so the spin can't cross zero and swing
    // back: 0.25 goes to 0.15 and then to 0. The negative side mirrors this.
    if (CurYValue > 0)
      CurYValue = CurYValue - kSpinSlowing <= kSpinSlowing ? 0 : CurYValue - kSpinSlowing;
    else if (CurYValue < 0)
      CurYValue = CurYValue + kSpinSlowing >= -kSpinSlowing ? 0 : CurYValue + kSpinSlowing;
  } else {
    turn(transform(), -0.5f * CurYValue * speed);
  }
  if (engine::ui::InputFeed::touch_count() > 0) {
    idleTimer = 0;
  } else {
    idleTimer += kIdleStep;
    if (idleTimer > autoTimer && autoTimer > 0)
      CurYValue = std::clamp(CurYValue + autoRotateSpeed * engine::Time::delta_time(), -kMaxSpin, kMaxSpin);
  }
}

PanWithMouseMine::PanWithMouseMine() { on("OnDrag", &PanWithMouseMine::OnDrag); }

void PanWithMouseMine::start() { mTrans = &transform(); }

void PanWithMouseMine::OnDrag(engine::Vec3 delta) {
  engine::ui::cancel_click();
  // A delta.y of 20 at speed 1 gives -0.1, so the target sinks by 0.1 units a frame at first.
  if (target) CurYValue = -0.5f * delta.y * speed / 100;  // set, not added; no clamp
}

void PanWithMouseMine::update() {
  engine::GameObject* t = target.get();
  if (!t) return;
  engine::Vec3 p = t->transform().local_position();
  // Clamping the height rather than the speed holds the target at the limit while the speed runs
  // down.
  p.y = std::clamp(p.y + CurYValue, kLowest, kHighest);
  t->transform().set_local_position(p);
  // The speed falls by 0.001 a frame and drops to 0 once the next value is within 0.01, so a start
  // of -0.1 lasts about 90 frames.
  if (CurYValue > 0)
    CurYValue = CurYValue - kPanSlowing <= kPanStop ? 0 : CurYValue - kPanSlowing;
  else if (CurYValue < 0)
    CurYValue = CurYValue + kPanSlowing >= -kPanStop ? 0 : CurYValue + kPanSlowing;
  // Done after the move, so that the target faces the object from its new height.
  if (engine::GameObject* look = CarToLookAt.get()) t->transform().look_at(look->transform());
}

void OneFingerSwipeMenu::start() {
  if (!Display) Display = game_object().get_component<engine::ui::GestureStatusDisplay>();
  if (!Display) engine::log::error("OneFingerSwipeMenu: no gesture status display beside it; swipes still browse");
}

void OneFingerSwipeMenu::on_enable() { subscribe(); }
void OneFingerSwipeMenu::on_disable() { unsubscribe(); }

// The kit may be made after this component in the same scene: keep trying while enabled.
void OneFingerSwipeMenu::update() {
  // Also covers a kit that has gone away since: kit_ is then empty although sub_ still holds a
  // number.
  if (!sub_ || !kit_) subscribe();
}

void OneFingerSwipeMenu::subscribe() {
  if (sub_ && kit_) return;
  // The old number belongs to a kit that is no longer there. Left at 0 when no kit is found, it
  // makes listening() false and update try again.
  sub_ = 0;
  engine::ui::GestureKit* kit = engine::ui::GestureKit::find();
  if (!kit) return;
  kit_ = kit;
  // The callback goes through a Ref and tests it, so a swipe that arrives when the component is
  // gone does nothing.
  engine::Ref<OneFingerSwipeMenu> self(this);
  sub_ = kit->recognizer().subscribe_swipe([self](const engine::ui::SwipeEvent& e) {
    if (OneFingerSwipeMenu* m = self.get()) m->on_swipe(e);
  });
}

// Both members are cleared even when the kit has gone first, so enabling the component again
// starts from a fresh subscription.
void OneFingerSwipeMenu::unsubscribe() {
  if (engine::ui::GestureKit* kit = kit_.get(); kit && sub_) kit->recognizer().unsubscribe(sub_);
  sub_ = 0;
  kit_.reset();
}

void OneFingerSwipeMenu::on_swipe(const engine::ui::SwipeEvent& e) {
  if (engine::ui::GestureStatusDisplay* d = Display.get())
    d->set_status("Swiped " + std::string(engine::ui::to_string(e.direction)) + " with finger " +
                  std::to_string(e.finger));
  // Stays null for a swipe without direction, which updates the status text but sends nothing.
  const char* message = nullptr;
  switch (e.direction) {
    case engine::ui::SwipeDirection::Right:
      message = "GoRight";
      break;
    case engine::ui::SwipeDirection::Left:
      message = "GoLeft";
      break;
    case engine::ui::SwipeDirection::Up:
      message = "GoUp";
      break;
    case engine::ui::SwipeDirection::Down:
      message = "GoDown";
      break;
    case engine::ui::SwipeDirection::None:
      break;
  }
  if (message) engine::send(Menu.get(), message);  // no receiver: ignored
}

void RotateWheel::update() {
  transform().rotate(engine::math::kRight, m_speed * engine::Time::delta_time(), engine::Space::Self);
}

void RotateWheel::Jump() {
  auto* body = game_object().get_component<engine::Rigidbody>();
  // Tests the speed in every direction, not just upward: a body moving at 0.1 or faster gets no
  // push, which keeps repeated calls from adding up during a rise.
  if (body && engine::math::magnitude(body->velocity()) < 0.1f) body->add_force({0, m_jumpForce, 0});
}

}  // namespace game
