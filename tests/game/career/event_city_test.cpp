// The class screen, the event-city screen and the event list on small scenes that hold the
// objects each drives, with stub scenes for the ones they load.
#include <gtest/gtest.h>
#include <functional>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"
#include "game/career/select_class.hpp"
#include "game/career/sellect_event_city_deck.hpp"
#include "game/career/sellect_event_control.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"

namespace game::testing_career {
namespace {

// Drives three screens by calling their button methods directly and stepping the engine by hand.
// The fixture registers a builder for each screen. Opening a scene runs its builder, which creates
// the component, wires its fields and leaves a pointer to it in the fixture. Tests store prefs and
// handoff values before opening, because the screen reads them as it comes up. Afterwards they
// compare sprites, labels, stored keys and the recorded scene loads. Prefs and handoff values last
// from one scene to the next, while the screen objects are built again at each opening.
struct Loaded {
  std::string scene;
  float time;
};

// Shared fixture of every test here. The parameterized suites derive from it to add their row
// type.
class EventRoad : public testing::Test {
 protected:
  // One sixteenth of a second is exact in binary, so adding frames gathers no rounding error: 8
  // frames are exactly 0.5 s.
  static constexpr float kFrame = 0.0625f;

  // Prefs and services are switched to memory and fakes first, so no scene builder can touch the
  // real ones.
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    reset_handoff_values();
    e.set_scene_registry(&registry);
    registry.add("SellectClass", 5, [this](engine::Engine& eng) { build_class(eng); });
    registry.add("SellectEventCity", 6, [this](engine::Engine& eng) { build_city(eng); });
    registry.add("SellectEvent", 7, [this](engine::Engine& eng) { build_event(eng); });
    // Stub scenes take indices 50 to 56, clear of the real screens' 5, 6 and 7.
    int index = 50;
    // "ARace03" stays unregistered: the event-city levels arrive one by one.
    for (const char* name : {"Menu", "Sellect", "ARace01", "ARace02", "ANature01", "ANature02", "ANature03"})
      registry.add(name, index++, [](engine::Engine& eng) { eng.create_object("Stub"); });
    // Records the engine time with each load, so a test can measure the delay between a press and
    // the scene it leads to.
    e.on_scene_loaded = [this](const std::string& name, int) { loads.push_back({name, engine::Time::time()}); };
  }
  // Handoff values and the service set are process-wide, so without this reset one test's class or
  // city would reach the next.
  void TearDown() override {
    reset_handoff_values();
    engine::services::reset();
  }

  engine::Prefs& prefs() { return engine::prefs(); }
  // Clears the record after loading, so the screen's own load is not counted as a result of a
  // press, then steps one frame to let the screen start. A failed assertion leaves only this
  // helper; the calling test goes on.
  void open(const std::string& scene) {
    ASSERT_TRUE(e.load_scene(scene));
    loads.clear();
    e.step(kFrame);
  }
  // Rounds up to whole frames: run(2.8f) takes 45 steps, or 2.8125 s. The small tolerance keeps a
  // duration a hair above a multiple of the frame from costing an extra step.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += kFrame) e.step(kFrame);
  }
  // Gives an empty string when nothing was loaded, which is also how the event table writes that
  // no load is expected.
  std::string last_load() const { return loads.empty() ? "" : loads.back().scene; }

  // The default picture "scene" is a marker: a sprite that still carries it was not written by the
  // screen.
  engine::ui::Sprite* sprite(engine::Engine& eng, const std::string& name, const char* picture = "scene") {
    auto* s = eng.create_object(name)->add_component<engine::ui::Sprite>();
    s->set_sprite_name(picture);
    return s;
  }
  engine::ui::Label* label(engine::Engine& eng, const std::string& name, const char* text = "scene") {
    auto* l = eng.create_object(name)->add_component<engine::ui::Label>();
    l->set_text(text);
    return l;
  }
  engine::GameObject* object(engine::Engine& eng, const std::string& name, bool active) {
    engine::GameObject* g = eng.create_object(name);
    g->set_active(active);
    return g;
  }

  // The message starts hidden and empty, so seeing it active later proves that a refused press
  // showed it.
  void build_class(engine::Engine& eng) {
    select = eng.create_object("SelectClass")->add_component<SelectClass>();
    select->ClassCStart = sprite(eng, "ClassCStart", "Locked");
    select->ClassAStart = sprite(eng, "ClassAStart", "Locked");
    select->ClassAStartPlus = sprite(eng, "ClassAStartPlus", "Locked");
    message = label(eng, "Message", "");
    message->game_object().set_active(false);
    select->Message = message;
  }

  // The holder is created inactive and activated only after every field is set. Activating it
  // sooner would let the deck start with unset references.
  void build_city(engine::Engine& eng) {
    engine::GameObject* holder = object(eng, "SellectEventCityDeck", false);
    city = holder->add_component<SellectEventCityDeck>();
    SellectEventCityDeck& d = *city;
    d.Level1 = sprite(eng, "Level1");
    d.Level2 = sprite(eng, "Level2");
    d.Level3 = sprite(eng, "Level3");
    d.Level1city = sprite(eng, "Level1city");
    d.Level2city = sprite(eng, "Level2city");
    d.Level3city = sprite(eng, "Level3city");
    d.Level1Label = label(eng, "Level1Label");
    d.Level2Label = label(eng, "Level2Label");
    d.Level3Label = label(eng, "Level3Label");
    d.Level1Unlocks = label(eng, "Level1Unlocks");
    d.Level2Unlocks = label(eng, "Level2Unlocks");
    d.Level3Unlocks = label(eng, "Level3Unlocks");
    d.Header = label(eng, "Header");
    // Start buttons begin active and bursts inactive, the opposite of what a locked and an open
    // city need. The screen must therefore change them itself for the city table to pass.
    d.Level01StartButtton = object(eng, "Level01StartButtton", true);
    d.Level02StartButtton = object(eng, "Level02StartButtton", true);
    d.Level03StartButtton = object(eng, "Level03StartButtton", true);
    d.Explosion04 = object(eng, "Explosion04", false);
    d.Explosion02 = object(eng, "Explosion02", false);
    d.Explosion03 = object(eng, "Explosion03", false);
    d.PlayerLevelLabel = label(eng, "PlayerLevelLabel");
    d.LevelProgressSprite = sprite(eng, "LevelProgressSprite");
    popup = object(eng, "internetmessage", false);
    d.internetmessage = popup;
    d.message = label(eng, "message", "");
    holder->set_active(true);
  }

  // Labels start empty, so any difficulty name or prize read later was written by the control.
  void build_event(engine::Engine& eng) {
    event = eng.create_object("SellectEventControl")->add_component<SellectEventControl>();
    event->Event1Label = label(eng, "Event1Label", "");
    event->Event2Label = label(eng, "Event2Label", "");
    event->Event3Label = label(eng, "Event3Label", "");
    event->Prize1Label = label(eng, "Prize1Label", "");
    event->Prize2Label = label(eng, "Prize2Label", "");
    event->Prize3Label = label(eng, "Prize3Label", "");
  }

  // Declared before the engine, which keeps its address, so it is destroyed after the engine.
  engine::SceneRegistry registry;
  engine::Engine e;
  engine::services::FakeSet fakes;
  std::vector<Loaded> loads;
  // The builders overwrite these pointers on each opening. Use them only while the screen that set
  // them is still loaded.
  SelectClass* select = nullptr;
  engine::ui::Label* message = nullptr;
  SellectEventCityDeck* city = nullptr;
  engine::GameObject* popup = nullptr;
  SellectEventControl* event = nullptr;
};

// ---- the class screen

struct ClassCase {
  const char* name;
  int owned;  // a truck index whose "Car0" key is stored, or -1
  bool open;
};

// Runs the class screen once for each owned-truck row.
class Classes : public EventRoad, public testing::WithParamInterface<ClassCase> {};

// One stored truck opens C, A and A Plus together. The test then presses ClassA and follows either
// the load or the refusal.
TEST_P(Classes, AnEventTruckOpensAllThreeEventClasses) {
  const ClassCase& c = GetParam();
  if (c.owned >= 0) prefs().set_int(keys::Car0(c.owned), 1);
  open("SellectClass");
  EXPECT_EQ(select->ClassCUnlocked, c.open);
  EXPECT_EQ(select->ClassAUnlocked, c.open);
  EXPECT_EQ(select->ClassAUnlockedPlus, c.open);
  for (auto* s : {select->ClassCStart.get(), select->ClassAStart.get(), select->ClassAStartPlus.get()})
    EXPECT_EQ(s->sprite_name(), c.open ? "Star" : "Locked");
  // The open case loads within the single frame that follows. The locked case must leave the class
  // at its reset value of 0 and show the message instead.
  select->ClassA();
  e.step(kFrame);
  if (c.open) {
    EXPECT_EQ(last_load(), "SellectEventCity") << "at once";
    EXPECT_EQ(handoff::SelectClass::Class, 3);
  } else {
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(handoff::SelectClass::Class, 0);
    EXPECT_TRUE(message->game_object().active_self());
    EXPECT_EQ(message->text(), "You must own A Dizidav Eva Truck");
    // Brackets the 3 s display: with the frame already stepped, 2.875 s have passed here and the
    // message still shows. The next run brings it to 3.3125 s, when it must be gone.
    run(2.8f);
    EXPECT_TRUE(message->game_object().active_self());
    run(0.4f);
    EXPECT_FALSE(message->game_object().active_self()) << "3 s";
  }
}

// Index 10 lies just below the first opening index, 11, and pins the lower edge. The row names are
// labels only: "Car012" passes index 11. A value of -1 stores no key.
INSTANTIATE_TEST_SUITE_P(Table, Classes,
                         testing::Values(ClassCase{"none", -1, false}, ClassCase{"truck10", 10, false},
                                         ClassCase{"Car012", 11, true}, ClassCase{"Car013", 12, true},
                                         ClassCase{"Car019", 18, true}),
                         [](const testing::TestParamInfo<ClassCase>& i) { return std::string(i.param.name); });

// ClassC is pressed before any truck is stored, so it needs none. The numbers the city screen
// later reads are C 1, D 2, A 3 and A Plus 4.
TEST_F(EventRoad, ClassCLeadsToTheMapAndEachClassSetsItsNumber) {
  open("SellectClass");
  select->ClassC();
  e.step(kFrame);
  EXPECT_EQ(last_load(), "Sellect");
  EXPECT_EQ(handoff::SelectClass::Class, 1);
  prefs().set_int(keys::Car0(11), 1);
  // The screen is opened again for each press, because the previous press loaded another scene and
  // the old component went with it.
  for (auto [press, k] : {std::pair{&SelectClass::ClassD, 2}, std::pair{&SelectClass::ClassAPlus, 4}}) {
    open("SellectClass");
    std::invoke(press, select);
    e.step(kFrame);
    EXPECT_EQ(last_load(), "SellectEventCity");
    EXPECT_EQ(handoff::SelectClass::Class, k);
  }
  open("SellectClass");
  select->loadmenu();
  e.step(kFrame);
  EXPECT_EQ(last_load(), "Menu");
}

// ---- the city screen

struct CityCase {
  const char* name;
  int truck_class, level;
  std::array<bool, 3> open;
  const char* notice;  // the last first-opening notice
};

class Cities : public EventRoad, public testing::WithParamInterface<CityCase> {};

// Checks that marker, start button, burst and first-time key agree for each city, then opens the
// screen again to see that the stored keys silence the notices.
TEST_P(Cities, OpenFromTheClasssLevelsWithAFirstOpeningNotice) {
  const CityCase& c = GetParam();
  handoff::SelectClass::Class = c.truck_class;
  prefs().set_int(keys::PlayerLevel, c.level);
  open("SellectEventCity");
  const std::array<engine::ui::Sprite*, 3> markers = {city->Level1.get(), city->Level2.get(), city->Level3.get()};
  const std::array<engine::GameObject*, 3> starts = {city->Level01StartButtton.get(), city->Level02StartButtton.get(),
                                                     city->Level03StartButtton.get()};
  // City 1 uses Explosion04, not an object numbered 01, so the order of this array matters.
  const std::array<engine::GameObject*, 3> bursts = {city->Explosion04.get(), city->Explosion02.get(),
                                                     city->Explosion03.get()};
  for (int i = 0; i < 3; ++i) {
    const int n = i + 1;
    EXPECT_EQ(markers[i]->sprite_name(), c.open[i] ? "Star" : "StarLocked") << n;
    EXPECT_EQ(starts[i]->active_self(), c.open[i]) << n;
    EXPECT_EQ(bursts[i]->active_self(), c.open[i]) << n;
    // The first-time key is stored for open cities only. A city still locked keeps its notice for
    // the visit on which it opens.
    EXPECT_EQ(prefs().has_key(keys::FirstTimeUnlock(n, c.truck_class)), c.open[i]) << n;
  }
  EXPECT_TRUE(popup->active_self());
  // All cities share one message label, so when three open on the same visit the text of the last
  // one remains.
  EXPECT_EQ(city->message->text(), c.notice);
  // 82 frames, or 5.125 s, are enough for the notice to have closed.
  run(5.1f);
  EXPECT_FALSE(popup->active_self());
  // The next visit: no notices.
  open("SellectEventCity");
  // The scene is rebuilt with the popup and bursts off, so finding them off shows that this visit
  // did not turn them on.
  EXPECT_FALSE(popup->active_self());
  EXPECT_FALSE(city->Explosion04->active_self());
}

// Level 35 is short of class 4's target of 40 for city 2, so only city 1 opens. Level 20 equals
// class 3's target for city 3 and opens it, so reaching the target is enough. Class 2 has all
// three open at level 1.
INSTANTIATE_TEST_SUITE_P(Table, Cities,
                         testing::Values(CityCase{"APlus_level35", 4, 35, {true, false, false}, "Unlocked Level 1!"},
                                         CityCase{"A_level1", 3, 1, {true, false, false}, "Unlocked Level 1!"},
                                         CityCase{"A_level20", 3, 20, {true, true, true}, "Unlocked Level 3!"},
                                         CityCase{"D_level1", 2, 1, {true, true, true}, "Unlocked Level 3!"}),
                         [](const testing::TestParamInfo<CityCase>& i) { return std::string(i.param.name); });

// Class 4 replaces the city pictures but leaves the header, and class 3 does the reverse. The
// "scene" marker shows which fields stayed untouched.
TEST_F(EventRoad, ClassAPlusNamesItsCitiesAndClassAItsHeader) {
  handoff::SelectClass::Class = 4;
  open("SellectEventCity");
  EXPECT_EQ(city->Level1city->sprite_name(), "NatureRacingEventCity");
  EXPECT_EQ(city->Level3city->sprite_name(), "NatureRacingEventCity03");
  EXPECT_EQ(city->Level2Label->text(), "Hagerstown Speedway.");
  EXPECT_EQ(city->Level3Unlocks->text(), "Unlocks at Level 50");
  EXPECT_EQ(city->Header->text(), "scene");
  EXPECT_EQ(city->TargetLevel02, 40);
  handoff::SelectClass::Class = 3;
  open("SellectEventCity");
  EXPECT_EQ(city->Header->text(), "Choose Race City");
  EXPECT_EQ(city->Level1city->sprite_name(), "scene");
  EXPECT_EQ(city->TargetLevel03, 20);
}

// The fills fit two tenths for each step past the last multiple of five, with 0.1 where that would
// be empty: 7 leaves 2 and gives 0.4, 3 gives 0.6, 10 leaves 0 and gives 0.1. A stored level of -2
// is shown as 1 and written back as 1.
TEST_F(EventRoad, PlayerLevelAndProgress) {
  struct Row {
    bool stored;
    int progress;
    float fill;
  };
  for (const Row& r : {Row{false, 0, 0.1f}, Row{true, 7, 0.4f}, Row{true, 10, 0.1f}, Row{true, 3, 0.6f}}) {
    // Wipes the prefs first, so neither progress nor the corrected level carries over from the
    // previous row.
    prefs().delete_all();
    prefs().set_int(keys::PlayerLevel, -2);
    if (r.stored) prefs().set_int(keys::LevelProgress, r.progress);
    open("SellectEventCity");
    EXPECT_FLOAT_EQ(city->LevelProgressSprite->fill_amount(), r.fill) << r.progress;
    EXPECT_EQ(city->PlayerLevelLabel->text(), "LVL 1");
    EXPECT_EQ(prefs().get_int(keys::PlayerLevel), 1);
  }
}

TEST_F(EventRoad, AnOpenCityLeadsOnHalfASecondLaterALockedOneSaysSo) {
  handoff::SelectClass::Class = 3;
  prefs().set_int(keys::PlayerLevel, 5);
  open("SellectEventCity");
  // Waits out the first-opening notice of city 1, so the popup seen next can only come from the
  // locked tap.
  run(5.1f);
  city->Level3Fun();
  EXPECT_EQ(handoff::SellectEventCityDeck::CurrentState, 3) << "a locked tap still moves the selection";
  EXPECT_TRUE(popup->active_self());
  EXPECT_EQ(city->message->text(), "City is Locked!");
  run(0.5f);
  EXPECT_LT(city->Level3->alpha(), 1) << "the locked city blinks";
  EXPECT_FLOAT_EQ(city->Level1->alpha(), 1);
  EXPECT_TRUE(loads.empty());

  // Taken before the press, since the half second is measured from it.
  const float pressed = engine::Time::time();
  city->Level1Fun();
  EXPECT_FALSE(popup->active_self());
  // Runs twice the expected wait, so a second load would be caught too.
  run(1);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "SellectEvent");
  EXPECT_NEAR(loads[0].time - pressed, 0.5f, kFrame + 1e-4f);
  EXPECT_EQ(handoff::SellectEventCityDeck::CurrentState, 1);

  open("SellectEventCity");
  // Back from the cities leads to the class screen, not to the main menu.
  city->loadmenu();
  run(1);
  EXPECT_EQ(last_load(), "SellectClass");
}

// ---- the event list

struct EventCase {
  const char* name;
  int city, truck_class, event;
  const char* scene;  // "" when nothing loads
};

class Events : public EventRoad, public testing::WithParamInterface<EventCase> {};

// A press that can load stores its slot and difficulty, clears the event flag and loads once. One
// that cannot must leave every key alone and log one error.
TEST_P(Events, APressStoresTheEventAndLoadsTheCitysLevel) {
  const EventCase& c = GetParam();
  handoff::SellectEventCityDeck::CurrentState = c.city;
  handoff::SelectClass::Class = c.truck_class;
  // Starts at 1 so that both outcomes show: 0 after a successful press, still 1 after a refused
  // one.
  prefs().set_int(keys::IsEvent, 1);
  open("SellectEvent");
  // Capture starts after the screen has opened, so only lines from the presses on are counted.
  engine::log::Capture log;
  using Press = void (SellectEventControl::*)();
  const Press presses[] = {&SellectEventControl::Event1, &SellectEventControl::Event2, &SellectEventControl::Event3};
  const bool loads_level = std::string(c.scene) != "";
  std::invoke(presses[c.event - 1], event);
  // If this second press were not ignored, it would overwrite the stored event 2 or 3 with 1, or
  // add a second load.
  if (loads_level) std::invoke(presses[0], event);  // during the wait: nothing
  run(1);
  EXPECT_EQ(last_load(), c.scene);
  EXPECT_EQ(loads.size(), loads_level ? 1u : 0u);
  // The default of -1 tells a key never written from one holding a real event number.
  EXPECT_EQ(prefs().get_int(keys::CityCurrentSlot(c.city, c.truck_class), -1), loads_level ? c.event : -1);
  EXPECT_EQ(prefs().get_int(keys::CityDifLevel(c.city, c.truck_class), -1), loads_level ? c.event : -1);
  EXPECT_EQ(prefs().get_int(keys::IsEvent), loads_level ? 0 : 1);
  std::size_t errors = 0;
  for (const engine::log::Line& l : log.lines()) errors += l.level == engine::log::Level::Error ? 1 : 0;
  EXPECT_EQ(errors, loads_level ? 0u : 1u) << "one error line";
}

// Difficulty does not choose the scene: events 2 and 3 both load "ARace02" for city 2. Class 4
// goes to the "ANature" scenes. The last two rows fail for different reasons: no city chosen, and
// a city whose scene is not registered.
INSTANTIATE_TEST_SUITE_P(Table, Events,
                         testing::Values(EventCase{"city2_classA_medium", 2, 3, 2, "ARace02"},
                                         EventCase{"city1_classAPlus_easy", 1, 4, 1, "ANature01"},
                                         EventCase{"city2_classD_hard", 2, 2, 3, "ARace02"},
                                         EventCase{"city0", 0, 3, 1, ""}, EventCase{"unregistered", 3, 3, 1, ""}),
                         [](const testing::TestParamInfo<EventCase>& i) { return std::string(i.param.name); });

// A prize is a draw times the player level at the first visit, so at level 3 the first slot pays
// from $300 to $447.
TEST_F(EventRoad, PrizesAreDrawnOnceFromTheirRangesTimesTheLevel) {
  handoff::SellectEventCityDeck::CurrentState = 2;
  handoff::SelectClass::Class = 3;
  prefs().set_int(keys::PlayerLevel, 3);
  open("SellectEvent");
  // Pins the key's layout: the slot comes before the word, the city and class after it.
  EXPECT_EQ(keys::CitySlotPrize(2, 2, 3), "Slot2Prize23");
  // Inclusive bounds of the draw before multiplying. They do not overlap, so a harder event always
  // pays more at the same level.
  const int ranges[3][2] = {{100, 149}, {150, 169}, {170, 189}};
  const std::array<engine::ui::Label*, 3> prizes = {event->Prize1Label.get(), event->Prize2Label.get(),
                                                    event->Prize3Label.get()};
  const std::array<engine::ui::Label*, 3> names = {event->Event1Label.get(), event->Event2Label.get(),
                                                   event->Event3Label.get()};
  const char* difficulties[] = {"Easy", "Medium", "Hard"};
  std::array<int, 3> drawn{};
  for (int n = 1; n <= 3; ++n) {
    const int p = prefs().get_int(keys::CitySlotPrize(n, 2, 3));
    EXPECT_EQ(p % 3, 0);
    EXPECT_GE(p / 3, ranges[n - 1][0]);
    EXPECT_LE(p / 3, ranges[n - 1][1]);
    EXPECT_EQ(prizes[n - 1]->text(), "$" + std::to_string(p));
    EXPECT_EQ(names[n - 1]->text(), difficulties[n - 1]);
    drawn[n - 1] = p;
  }
  // A redraw at level 9 would pay at least 900, while level 3 pays at most 567, so a new draw
  // could not pass for the old prize.
  prefs().set_int(keys::PlayerLevel, 9);
  open("SellectEvent");
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(prefs().get_int(keys::CitySlotPrize(n, 2, 3)), drawn[n - 1]) << "kept";
  event->loadmenu();
  run(1);
  EXPECT_EQ(last_load(), "SellectEventCity");
}

}  // namespace
}  // namespace game::testing_career
