// `SellectControlDeck`: the career state map "Sellect". Nine markers, each "Star" (open) or
// "StarLocked" by the open rules of game/career/state_map_rules.hpp, evaluated once when the
// screen starts; the first openings of states 2 and 3 show their effect and a 5 s notice and store
// their flags. A tap selects a state (the class-wide `CurrentState`, with `currentlock` 1 when it
// was locked); an open selection shows `Continue`, which leads to the slot screen "Sellect2".
// The selected marker blinks. In the jam and free-style modes three map pictures change.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/sprite.hpp"
#include "game/career/state_map_rules.hpp"
#include "game/common/handoff.hpp"

namespace game {

// `CurrentState` and `currentlock` are its values part, `handoff::SellectControlDeck`.
class SellectControlDeck : public engine::Behaviour, public handoff::SellectControlDeck {
 public:
  using Object = engine::Ref<engine::GameObject>;
  using Label = engine::Ref<engine::ui::Label>;
  using Sprite = engine::Ref<engine::ui::Sprite>;

  Sprite Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8, Level9;
  Object Continue;
  Label StateGUI, DifficultyGUI, LockedGUI;
  Label message;           // the pop-up's text
  Object internetmessage;  // the pop-up panel
  float timer = 0;         // game time at which the pop-up hides itself
  Object Explosion02, Explosion03;
  Sprite CitySprite01, CitySprite02, CitySprite03;
  bool IsArabic = false;
  int PlayerLevel = 0;
  engine::Ref<engine::ui::ScreenFader> MyScreenFader;
  SelectionBlink blink;  // fadeDuration, timeLeft, fadein, alpha

  SellectControlDeck();

  void awake() override;
  void start() override;
  void update() override;

  void Level1Fun();
  void Level2Fun();
  void Level3Fun();
  void Level4Fun();
  void Level5Fun();
  void Level6Fun();
  void Level7Fun();
  void Level8Fun();
  void Level9Fun();
  // Continue: hides `Continue`, then "Sellect2".
  void loadselect();
  // Back: "SellectMode".
  void loadmenu();
  // Multiplayer: the same fade and wait as Back, then the room list "RoomList".
  void loadmultiplayer();

  // Marker of state 1 to 9 (null outside).
  engine::ui::Sprite* marker(int state) const;
  // Selects state 1 to 9 as a tap does.
  void select(int state);

  static constexpr float kMessageSeconds = 5;

 private:
  void show_popup(std::string_view english, std::string_view arabic);
  void set_text(const Label& label, std::string_view english, std::string_view arabic) const;
  void set_labels(int state, bool open);
  void first_opening(int state);
  engine::Routine ShowSelect2();
  engine::Routine ShowMenu();
  engine::Routine ShowRoomList();
};

}  // namespace game
