// `SellectEventControl`: the event list "SellectEvent" of the tapped city (`SellectEventCityDeck::
// CurrentState`, c) and class (`SelectClass::Class`, k). Three events, event n of difficulty n
// ("Easy", "Medium", "Hard") with the prize `Slot{n}Prize{c}{k}`, drawn once when absent from the
// slot screen's ranges (100-149, 150-169, 170-189) times the player level. A press stores
// `CurrentSlot{c}{k}` = n, `DifLevel{c}{k}` = n and `IsEvent` = 0 (the event-city level reads the
// career event flag), then loads the city's level 0.5 s later without a fade: "ANature0{c}" for
// class A+ (4), else "ARace0{c}". A city outside 1 to 3 or a level not registered writes one error
// line and nothing else; presses during the wait do nothing. Back leads to "SellectEventCity"
// after 0.5 s. English only.
#pragma once

#include <optional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"

namespace game {

class SellectEventControl : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Label> Header;
  engine::Ref<engine::ui::Label> Event1Label, Event2Label, Event3Label;  // the difficulty names
  engine::Ref<engine::ui::Label> Prize1Label, Prize2Label, Prize3Label;  // "$N"
  int PlayerLevel = 0;

  void start() override;

  void Event1();
  void Event2();
  void Event3();
  void loadmenu();

  bool waiting() const { return waiting_; }

  // The level of city c and class k ("ARace02", "ANature01"); none for a city outside 1 to 3.
  static std::optional<std::string> level_of(int city, int truck_class);
  static constexpr float kLoadWait = 0.5f;

 private:
  void press(int event);
  bool waiting_ = false;
};

}  // namespace game
