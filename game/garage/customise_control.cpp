/*
 * Runs a garage screen that shows one of ten trucks by restyling a single display model. Start-up
 * loads the cash and the ownership record into fields, which then serve as the working copy; a
 * purchase updates them and the stored keys together. Each frame refreshes the arrows and the cash
 * text, then hands new touches to tap, which steps the shown position, buys, or starts the exit. A
 * step swaps the looks through ChangeTruck, while wheels and collider grow or shrink from their
 * last size, so position and sizes must move together.
 */
#include "game/garage/customise_control.hpp"

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/input_feed.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/scenes.hpp"

namespace game {

namespace {

constexpr float kWheelStep = 0.05f;    // wheel scale added per position
constexpr float kColliderStep = 0.1f;  // collider height added per position
constexpr float kLeaveSeconds = 0.5f;

void switch_on(const CustomiseControl::Tex& t, bool on) {
  if (engine::ui::ScreenTexture* s = t.get()) s->set_enabled(on);
}

// A button with no texture bound counts as off, so tap passes over it.
bool is_on(const CustomiseControl::Tex& t) { return t.get() && t->enabled(); }

bool hit(const CustomiseControl::Tex& t, engine::Vec2 point) { return t.get() && t->hit_test(point); }

}  // namespace

void CustomiseControl::awake() {
  randmaterial = 0;
  switch_on(LeftArrow, false);
}

void CustomiseControl::start() {
  for (Object* w : wheels())
    if (engine::GameObject* g = w->get()) g->transform().set_local_scale({1, 1, 1});
  if (engine::ui::ScreenText* t = curpricegui.get()) t->text = older_garage::price_label(0);
  engine::Prefs& prefs = engine::prefs();
  // A missing key counts as no cash and is not created here. Buytruck later decides from this
  // field, not from a fresh read.
  mycash = prefs.has_key(keys::MyCash) ? prefs.get_int(keys::MyCash) : 0;
  mycars = older_garage::read_my_truck(prefs.has_key(keys::MyTruck) ? prefs.get_int(keys::MyTruck) : 0);
  // Position 0 is on show at this point, and any record above 0 covers it: a record of 3 means
  // positions 0, 1 and 2 are owned.
  if (engine::ui::ScreenTexture* badge = owned.get()) badge->set_enabled(mycars > 0);
  truckowned = older_garage::owned_flags(mycars);
}

void CustomiseControl::update() {
  set_arrows();
  if (engine::ui::ScreenText* t = mycashgui.get()) t->text = "$" + std::to_string(mycash);
  for (const engine::ui::PointerEvent& e : engine::ui::InputFeed::events())
    if (e.phase == engine::ui::PointerPhase::Began) tap(e.position);
}

void CustomiseControl::set_arrows() {
  switch_on(LeftArrow, randmaterial > 0);
  switch_on(RightArrow, randmaterial < older_garage::kTrucks - 1);
}

void CustomiseControl::tap(engine::Vec2 point) {
  // Each tap sees the position the taps before it left, so two taps on one arrow in one frame
  // never step past 0 or 9.
  set_arrows();
  if (is_on(RightArrow) && hit(RightArrow, point)) {
    step_truck(+1);
  } else if (is_on(LeftArrow) && hit(LeftArrow, point)) {
    step_truck(-1);
  } else if (is_on(buy) && hit(buy, point)) {
    play_click();
    Buytruck();
  } else if (hit(menu, point)) {
    play_click();
    start_routine("BackToMenu", BackToMenu());
  }
}

// Sizes change by one step from wherever they are, so +1 followed by -1 cancels out; from scale 1,
// position 9 has wheels at about 1.45. randmaterial moves first because ChangeTruck reads it.
void CustomiseControl::step_truck(int by) {
  play_click();
  randmaterial += by;
  ChangeTruck();
  const float d = kWheelStep * static_cast<float>(by);
  for (Object* w : wheels())
    if (engine::GameObject* g = w->get())
      g->transform().set_local_scale(g->transform().local_scale() + engine::Vec3(d));
  if (engine::BoxCollider* c = truckcollider.get()) {
    engine::Vec3 size = c->size();
    size.y += kColliderStep * static_cast<float>(by);
    c->set_size(size);
  }
  engine::send(truckbody.get(), msg::NewPosition);
}

void CustomiseControl::ChangeTruck() {
  engine::send(truck.get(), msg::ResetRotation);
  // The length of 130 has no effect, since normalising leaves a unit quaternion.
  if (engine::GameObject* t = truck.get())
    t->transform().set_rotation(engine::math::normalize(engine::math::quat(0, 130, 0, 0)));  // a half turn about y
  const int i = randmaterial;
  // A list shorter than ten wraps at its length; an empty one changes nothing.
  if (!MyMaterial.empty()) {
    const auto& tex = MyMaterial[static_cast<std::size_t>(i) % MyMaterial.size()];
    for (auto* r : {&MyBody, &MyWheel1, &MyWheel2, &MyWheel3, &MyWheel4})
      if (engine::Renderer* renderer = r->get())
        if (engine::Material* m = renderer->material()) m->set_main_texture(tex);
  }
  if (!Stats.empty())
    if (engine::ui::ScreenTexture* s = StatesGUI.get()) s->texture = Stats[static_cast<std::size_t>(i) % Stats.size()];
  if (engine::ParticleEmitter* f = fireworks.get()) f->emit_now();
  if (auto* audio = game_object().get_component<engine::AudioSource>(); audio && fireworkssound)
    audio->play_one_shot(fireworkssound);
  if (engine::ui::ScreenText* t = curpricegui.get()) t->text = older_garage::price_label(i);
  if (engine::ui::ScreenTexture* badge = owned.get())
    badge->set_enabled(i >= 0 && i < older_garage::kTrucks && truckowned[i]);
}

void CustomiseControl::Buytruck() {
  const int i = randmaterial;
  const bool flag = i >= 0 && i < older_garage::kTrucks && truckowned[i];
  const older_garage::Purchase p = older_garage::buy(mycash, flag, i, mycars);
  auto* audio = game_object().get_component<engine::AudioSource>();
  if (!p.bought) {
    if (audio) {
      // Stops what the source is playing, so that the refusal sound does not overlap it.
      audio->stop();
      audio->set_volume(1);
      if (wrongclick) audio->play_one_shot(wrongclick);
    }
    return;
  }
  // A refusal has already returned, so cash, record, stored keys and the owned flag change only
  // for a completed purchase.
  mycash = p.cash;
  engine::Prefs& prefs = engine::prefs();
  prefs.set_int(keys::MyCash, mycash);
  prefs.set_int(keys::MyTruck, p.my_truck);
  mycars = p.my_truck;
  truckowned[i] = true;
  if (engine::ui::ScreenTexture* badge = owned.get()) badge->set_enabled(true);
  if (engine::ParticleEmitter* f = fireworks.get()) f->emit_now();
  if (audio && fireworkssound) audio->play_one_shot(fireworkssound);
}

// The wait runs as a routine, so update keeps handling touches until the scene loads.
engine::Routine CustomiseControl::BackToMenu() {
  co_await engine::wait_seconds(kLeaveSeconds);
  engine().load_scene(scene::Menu);
}

void CustomiseControl::play_click() {
  if (auto* audio = game_object().get_component<engine::AudioSource>()) {
    audio->set_volume(1);
    if (click) audio->play_one_shot(click);  // over whatever plays
  }
}

}  // namespace game
