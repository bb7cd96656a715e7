// `SellectEventCityDeck`: the city screen "SellectEventCity" of the event classes. Three cities,
// each open from a player level set by the class (`SelectClass::Class`); the markers are "Star"
// or "StarLocked" for the visit, a city's first opening shows its effect and a 5 s notice and
// stores its flag, and a tap on an open city leads to "SellectEvent" 0.5 s later (no fade). The
// tapped city is the class-wide `CurrentState` (1 to 3), and the selected marker blinks. The
// screen shows the player level and the wins towards the next. English only.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"
#include "game/career/state_map_rules.hpp"
#include "game/common/handoff.hpp"

namespace game {

// `CurrentState` is its values part, `handoff::SellectEventCityDeck`.
class SellectEventCityDeck : public engine::Behaviour, public handoff::SellectEventCityDeck {
 public:
  using Object = engine::Ref<engine::GameObject>;
  using Label = engine::Ref<engine::ui::Label>;
  using Sprite = engine::Ref<engine::ui::Sprite>;

  Sprite Level1, Level2, Level3;              // the markers
  Sprite Level1city, Level2city, Level3city;  // the pictures
  Label Level1Label, Level2Label, Level3Label;
  Label Level1Unlocks, Level2Unlocks, Level3Unlocks;
  Label Header;
  Object Level01StartButtton, Level02StartButtton, Level03StartButtton;
  Object Explosion04, Explosion02, Explosion03;  // cities 1, 2, 3
  Label PlayerLevelLabel;
  Sprite LevelProgressSprite;  // fill 0 to 1
  Label message;
  Object internetmessage;
  float timer = 0;
  int PlayerLevel = 0;
  int TargetLevel01 = 0, TargetLevel02 = 0, TargetLevel03 = 0;
  SelectionBlink blink;

  void awake() override;
  void start() override;
  void update() override;

  void Level1Fun();
  void Level2Fun();
  void Level3Fun();
  void loadmenu();

  engine::ui::Sprite* marker(int city) const;  // null outside 1 to 3
  int target_level(int city) const;

  static constexpr float kMessageSeconds = 5;
  static constexpr float kLoadWait = 0.5f;

 private:
  void tap(int city);
  void show_popup(std::string_view text);
};

}  // namespace game
