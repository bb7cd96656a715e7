/*
 * Turns truck ownership into open class buttons and hands the chosen class on to the next scene.
 * start() reads the stored truck keys into three flags, and each class button passes its flag to
 * choose(). choose() then either stores the class and loads, or shows the refusal text, which
 * update() takes down once its time has passed. Both free load functions check the scene registry
 * first.
 */
#include "game/career/select_class.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/career/state_map_rules.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"

namespace game {
namespace {

// The event trucks: "Car012" to "Car019" (truck indexes 11 to 18; 13 to 18 belong to no truck).
constexpr int kFirstEventTruck = 11, kLastEventTruck = 18;

bool registered(std::string_view scene) {
  if (engine::Engine::current().scene_registry().by_name(std::string(scene))) return true;
  engine::log::error("Scene '" + std::string(scene) + "' couldn't be loaded: no scene of that name is registered");
  return false;
}

}  // namespace

bool load_listed_now(std::string_view scene) {
  if (!registered(scene)) return false;
  return engine::Engine::current().load_scene(scene);
}

// The name is taken by value because the coroutine needs it again after the wait, when the
// caller's string may be gone.
engine::Routine wait_and_load(std::string scene, float seconds) {
  if (!registered(scene)) co_return;
  co_await engine::wait_seconds(seconds);
  engine::Engine::current().load_scene(scene);
}

void SelectClass::start() {
  const engine::Prefs& prefs = engine::prefs();
  bool any = false;
  // Only the presence of a key counts, not its value; after the first hit no further key is looked
  // up.
  for (int t = kFirstEventTruck; t <= kLastEventTruck; ++t) any = any || prefs.has_key(keys::Car0(t));
  if (!any) return;
  ClassCUnlocked = ClassAUnlocked = ClassAUnlockedPlus = true;
  for (const auto& s : {ClassCStart, ClassAStart, ClassAStartPlus})
    if (engine::ui::Sprite* sprite = s.get()) sprite->set_sprite_name(kOpenMarker);
}

void SelectClass::update() {
  engine::ui::Label* m = Message.get();
  if (m && engine::Time::time() > timer && m->game_object().active_self()) m->game_object().set_active(false);
}

void SelectClass::choose(bool open, int truck_class, std::string_view scene) {
  if (!open) {
    if (engine::ui::Label* m = Message.get()) {
      m->set_text("You must own A Dizidav Eva Truck");
      m->game_object().set_active(true);
    }
    timer = engine::Time::time() + kMessageSeconds;
    return;
  }
  // Set before the load so that the class is in place for the next scene; a refusal returns
  // earlier and leaves it unchanged.
  Class = truck_class;
  load_listed_now(scene);
}

void SelectClass::ClassC() { choose(true, 1, scene::Sellect); }
void SelectClass::ClassD() { choose(ClassCUnlocked, 2, scene::SellectEventCity); }
void SelectClass::ClassA() { choose(ClassAUnlocked, 3, scene::SellectEventCity); }
void SelectClass::ClassAPlus() { choose(ClassAUnlockedPlus, 4, scene::SellectEventCity); }
void SelectClass::loadmenu() { load_listed_now(scene::Menu); }

}  // namespace game
