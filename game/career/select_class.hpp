// `SelectClass`: the class screen "SellectClass". Class C (1) leads at once to the career state map
// "Sellect"; classes D (2), A (3) and A+ (4) lead at once to the city screen "SellectEventCity"
// and are open only to a player who owns one of the trucks "Car012" to "Car019" (all three open
// together). A refused class shows "You must own A Dizidav Eva Truck" for 3 s. English only.
#pragma once

#include <string_view>

#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"
#include "game/common/handoff.hpp"

namespace game {

// `Class` is its values part, `handoff::SelectClass`.
class SelectClass : public engine::Behaviour, public handoff::SelectClass {
 public:
  bool ClassCUnlocked = false;  // the class D button (the name is kept)
  bool ClassAUnlocked = false;
  bool ClassAUnlockedPlus = false;
  engine::Ref<engine::ui::Sprite> ClassCStart, ClassAStart, ClassAStartPlus;
  engine::Ref<engine::ui::Label> Message;
  float timer = 0;

  void start() override;
  void update() override;

  void ClassC();
  void ClassD();
  void ClassA();
  void ClassAPlus();
  void loadmenu();

  static constexpr float kMessageSeconds = 3;

 private:
  void choose(bool open, int truck_class, std::string_view scene);
};

// Loads a scene of the build list at once; an unregistered one writes one error line and
// changes nothing. False then.
bool load_listed_now(std::string_view scene);
// The timed scene change without a fade: `seconds` of game time, then the load. An unregistered
// scene writes its error line before the wait and loads nothing.
engine::Routine wait_and_load(std::string scene, float seconds);

}  // namespace game
