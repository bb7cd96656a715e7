// `SelectControl2Deck`: the slot screen "Sellect2", the last step before a level. For the chosen
// mode and state it shows three level slots, each with a difficulty and a prize, the state's
// event for the current player level, the tickets, the player level, the progress towards the
// next one and a tip that changes every 6 s. A slot press stores the slot and its difficulty and
// launches the level for one ticket; the event costs two. A launch shows the mode's loading
// picture, loads the level in the background with a progress wheel and lets it in after a fade.
//
// Three faults of the screen as first written are mended here:
// - a won slot is redrawn at once (difficulty and prize drawn and stored when its won flag is
//   cleared); the 2 s routine only shows the result, so leaving before it runs loses nothing;
// - from the start of a loading sequence every slot and event press does nothing: no key
//   written, nothing spent, no second load under the first;
// - a launch looks its scene up first: a scene the build lacks writes one error line, spends
//   nothing, sets no event flag and keeps the screen (and its back button) as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/clip.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/sprite.hpp"
#include "game/career/ticket_rule.hpp"
#include "game/common/keys.hpp"

namespace game {

class SelectControl2Deck : public engine::Behaviour {
 public:
  using Object = engine::Ref<engine::GameObject>;
  using Label = engine::Ref<engine::ui::Label>;
  using Sprite = engine::Ref<engine::ui::Sprite>;

  // ---- slots
  Object Slot1Easy, Slot1Medium, Slot1Hard;
  Object Slot2Easy, Slot2Medium, Slot2Hard;
  Object Slot3Easy, Slot3Medium, Slot3Hard;
  // The prize on each button; the three labels of a slot always show the same text.
  Label Slot01EasyPrize, Slot01MedPrize, Slot01HardPrize;
  Label Slot02EasyPrize, Slot02MedPrize, Slot02HardPrize;
  Label Slot03EasyPrize, Slot03MedPrize, Slot03HardPrize;
  Object ExplosionSlot01, ExplosionSlot02, ExplosionSlot03;  // shown by a redraw, never hidden
  engine::AudioClipPtr ShowNewSlotSND;                       // played by slot 1's redraw
  engine::Ref<engine::AudioSource> MyAudio;                  // the object's own, taken at creation

  int CurrentState = 0;  // copied from the state map at creation
  int PlayerLevel = 0;   // at least 1
  int CurrentSlot = 0;   // of the last press, or of the won slot
  int CurPrize = 0;      // the prize the last redraw showed
  bool IsArabic = false;
  Label PlayerLevelLabel;
  Sprite EventPhoto;
  Label Header;
  std::string Level = "Scene01";  // the scene a launch loads
  engine::Ref<engine::ui::ScreenFader> MyScreenFader;

  // ---- pop-up, tips, loading
  Label message;           // the pop-up's text
  Object internetmessage;  // the pop-up panel
  float timer = 0;         // game time at which the pop-up hides itself
  Label tips;
  int tipsmsg = 0;     // index of the next tip
  float fireRate = 6;  // seconds between tips
  float nextFire = 0;
  Sprite frames;           // the loading frames, "JeepAlpha" and "JeepAlpha01".."03"
  int n = 0;               // the next frame, 0 to 3
  float fireRate2 = 0.1f;  // seconds between frames
  float nextFire2 = 0;
  Object TutorialCar, TutorialCar02, TutorialCar03, TutorialCar04;  // career, racing, jam, free style
  Object loadingCar;
  Object TicketsEffect;
  Object MenuButton;
  Sprite Level1, Level2, Level3;
  Sprite LoadingWheel;         // fill: load progress 0 to 1
  Sprite LevelProgressSprite;  // fill: wins towards the next player level

  // ---- the state's event
  Object EventStartButton;
  Label EventPrize;  // the prize, or the waiting text
  Label EventDiff;   // the difficulty word, or the waiting text
  Sprite EventDiffColor;
  Label UnlocksLabel;

  // ---- tickets: the shared rule, placed on this object at creation with these widgets
  Label TicketsLabel, TicketsTimerLabel;
  Object TicketAnim;
  engine::Ref<TicketRule> MyTicketRule;

  // Every random draw of the screen (both ends included). Tests replace it to pick a draw.
  std::function<int(int low, int high)> Draw;

  SelectControl2Deck();

  void awake() override;
  void start() override;
  void update() override;

  // Slot buttons: store the slot and the button's difficulty, then launch.
  void Slot01Easy();
  void Slot01Medium();
  void Slot01Hard();
  void Slot02Easy();
  void Slot02Medium();
  void Slot02Hard();
  void Slot03Easy();
  void Slot03Medium();
  void Slot03Hard();
  // Hide the three buttons of a slot.
  void SetSlot01False();
  void SetSlot02False();
  void SetSlot03False();

  // The slot launch (one ticket) and the event button (two tickets).
  void loadlevel1();
  void loadEvent();
  // Back to the state map.
  void loadmenu();

  // The event display; the string arguments are key words without the numbers: "{P}EventDif",
  // "{P}EventPrize" (the state, and for the prize the player level, are appended).
  void SetEventDiff(std::string_view EventDifString);
  void SetSlotDiffs(std::string_view EventDifString);
  void SetEventSlotPrize(std::string_view EventPrizeString, std::string_view EventDifString);
  void ShowEventButton(std::string_view EventPrizeString, std::string_view EventDiffString);
  void RemoveEventButton();

  // The first steps of the loading sequence: the spend effect, the back button hidden, the frames,
  // the mode's loading picture, the slot cards and the tip hidden, the loading car shown.
  void show_loading_picture();
  // True from the start of a loading sequence until the scene is replaced.
  bool loading() const { return loading_; }

  static constexpr float kMessageSeconds = 5;
  static constexpr float kRedrawSeconds = 2;

 private:
  Mode mode() const;
  std::string word(std::string_view base) const;  // the mode word and `base`
  Object slot_button(int slot, int tier) const;
  void set_slot_buttons(int slot, bool shown);
  void set_slot_prize(int slot, int prize);
  void press_slot(int slot, int tier);
  void redraw_now(int slot);
  bool launch(const std::string& scene, int cost);

  void show_level_progress();
  void show_event();
  void show_difficulty(std::string_view EventDifString);
  void show_slot_difficulties();
  void show_slot_prizes();
  void take_won_slot();
  void show_opening_tip();
  void write_tip(int index);
  void show_popup(std::string_view english, std::string_view arabic);
  void set_text(const Label& label, std::string_view english, std::string_view arabic) const;

  engine::Routine ShowEffectSlot(int slot, std::string SlotDifString, std::string SlotPrizeString);
  engine::Routine loadselect(std::string val);
  engine::Routine loadmenuinfive(std::string val);
  engine::Routine ShowMenu();

  bool loading_ = false;
};

}  // namespace game
