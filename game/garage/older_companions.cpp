/*
 * Moves, animates and swaps scene objects for the older screens; the components share no state and
 * are driven by engine callbacks and messages. Motion is scaled by frame time, while the loading
 * animation compares game time with a stored deadline. The bob stays off until a delayed routine
 * has set its bounds and raised the flag that update tests.
 */
#include "game/garage/older_companions.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/input_feed.hpp"
#include "game/common/messages.hpp"
#include "game/garage/older_garage_rules.hpp"

namespace game {

namespace {

constexpr float kSinkBelow = 1.1f;  // the bob's middle, below the height at creation
constexpr float kBobHalf = 0.1f;
constexpr float kSettleSeconds = 1.5f;
constexpr float kTurnPerSecond = 15;  // degrees
const engine::Vec3 kShowPosition{0, 1.7302f, 0};

void show(engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->set_active(on);
}

}  // namespace

MenuCarControl::MenuCarControl() { on(msg::NewPosition, &MenuCarControl::NewPosition); }

void MenuCarControl::awake() {
  speed2 = 0.5f;
  // The middle is taken once, in awake, so later messages reuse it and the bob does not drift. A
  // body made at height 2 gets the middle 0.9 and the bounds 1.0 and 0.8.
  originalpos = transform().position().y - kSinkBelow;
  start_routine("StartPosition", StartPosition());
}

engine::Routine MenuCarControl::StartPosition() {
  co_await engine::wait_seconds(kSettleSeconds);
  start_height = originalpos + kBobHalf;
  end_height = originalpos - kBobHalf;
  havestartpos = true;
}

// A waiting StartPosition is stopped before another starts, so a repeated message gives the full
// 1.5 s again; otherwise the older routine would end the pause early. The direction in forward is
// kept.
void MenuCarControl::NewPosition() {
  havestartpos = false;
  stop_routine("StartPosition");
  start_routine("StartPosition", StartPosition());
}

void MenuCarControl::update() {
  if (!havestartpos) return;
  // 0.25 units a second along the body's own up axis.
  const engine::Vec3 step = engine::math::kUp * (engine::Time::delta_time() / 2 * speed2);
  const float height = transform().position().y;
  // With bounds 1.0 and 0.8, a body at 2 sinks until it is no longer above 0.8, then the flag
  // flips and the same frame already moves it up. On reaching 1.0 it stands still for one frame
  // before going down.
  if (forward) {
    if (height > end_height) {
      transform().translate(-step);
      return;
    }
    forward = false;
  }
  if (height < start_height)
    transform().translate(step);
  else
    forward = true;
}

MenuTruckRotate::MenuTruckRotate() { on(msg::ResetRotation, &MenuTruckRotate::ResetRotation); }

void MenuTruckRotate::update() {
  transform().rotate(engine::math::kUp, kTurnPerSecond * engine::Time::delta_time(), engine::Space::Self);
}

void MenuTruckRotate::ResetRotation() {
  transform().set_rotation(engine::math::normalize(engine::math::quat(0, 130, 0, 0)));
  transform().set_position(kShowPosition);
}

void MenuLoadingJeep::update() {
  const float now = engine::Time::time();
  if (!(now > nextFire)) return;
  nextFire = now + fireRate;
  if (frames.empty()) return;
  // n is the frame to show next; it is a public field, so a value outside the list restarts at 0
  // before it is used as an index.
  if (n < 0 || static_cast<std::size_t>(n) >= frames.size()) n = 0;
  if (engine::ui::ScreenTexture* t = mytexture.get()) t->texture = frames[static_cast<std::size_t>(n)];
  n = (n + 1) % static_cast<int>(frames.size());
}

// Each inset is overwritten in place, so a second run on the same elements would scale them again:
// on a screen 960 wide, x 100 becomes 200, then 400.
void CorrectButtonResolution::awake() {
  const engine::Vec2 screen = engine::ui::InputFeed::screen_size();
  for (engine::ui::ScreenTexture* t : engine().find_objects_of_type<engine::ui::ScreenTexture>(true)) {
    const engine::ui::Rect r = t->pixel_inset;
    // The ratios as the element is measured (480 / x ...); the inset itself is computed from the
    // products, the same values without dividing by a zero x or y.
    myx = r.x != 0 ? 480 / r.x : 0;
    myy = r.y != 0 ? 320 / r.y : 0;
    mywidth = r.width != 0 ? 480 / r.width : 0;
    myhieght = r.height != 0 ? 320 / r.height : 0;
    t->pixel_inset = older_garage::rescale(r, screen.x, screen.y);
  }
}

void CycleCarsAlternative::start() {
  for (auto& c : cars) show(c, false);
  for (auto& c : carsPolice) show(c, false);
  if (carNumber >= 0 && static_cast<std::size_t>(carNumber) < cars.size()) show(cars[carNumber], true);
}

void CycleCarsAlternative::update() {
  if (cars.empty()) return;
  using engine::KeyCode;
  if (engine::Input::key_up(KeyCode::Space)) {
    carNumber = carNumber + 1 >= static_cast<int>(cars.size()) ? 0 : carNumber + 1;
    changeCars(carNumber);
  }
  if (engine::Input::key_down(KeyCode::P) && carNumber >= 0 &&
      static_cast<std::size_t>(carNumber) < carsPolice.size()) {
    // The model's state is read before either object changes, because it decides both: a shown
    // model gives way to its police variant, a hidden one comes back.
    engine::GameObject* model = cars[carNumber].get();
    const bool model_shown = model && model->active_self();
    show(cars[carNumber], !model_shown);
    show(carsPolice[carNumber], model_shown);
  }
  for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k) {
    const auto key = static_cast<KeyCode>(k);
    if (!engine::Input::key_down(key)) continue;
    const std::optional<int> model = older_garage::model_for_key(key);
    // A key beyond the stand's models does nothing.
    if (model && *model < static_cast<int>(cars.size())) {
      carNumber = *model;
      changeCars(carNumber);
    }
  }
}

// Hiding the police variants along with the models means a change always ends on the plain model.
// A number outside the list leaves them all hidden.
void CycleCarsAlternative::changeCars(int number) {
  for (std::size_t k = 0; k < cars.size(); ++k) {
    show(cars[k], false);
    if (k < carsPolice.size()) show(carsPolice[k], false);
  }
  if (number >= 0 && static_cast<std::size_t>(number) < cars.size()) show(cars[number], true);
}

}  // namespace game
