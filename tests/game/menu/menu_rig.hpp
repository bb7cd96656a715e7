// The scene "Menu" as the main menu's tests need it: `DeckControl` with every object of its
// fields, a recording garage panel on the other side of the link, a screen fader, on a headless
// engine with an in-memory store and fake services. The Introduction tests use the same fixture
// with a stand-in "Menu".
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_table.hpp"
#include "game/common/menu_garage.hpp"
#include "game/menu/deck_control.hpp"

namespace game::testing_menu {

// Writes down every call the menu makes on the garage panel ("ChangeTruck", "SetIsArabic 1").
class RecordingGarage final : public engine::Behaviour, public GaragePanelLink {
 public:
  void CheckCurCarPendingUpgrades() override { calls.push_back("CheckCurCarPendingUpgrades"); }
  void ChangeTruck() override { calls.push_back("ChangeTruck"); }
  // The argument becomes part of the recorded text, so a comparison of the list checks the value
  // as well as the call.
  void SetIsArabic(bool val) override { calls.push_back(std::string("SetIsArabic ") + (val ? "1" : "0")); }
  // One more ticket up to 10, as the garage panel grants it.
  void GetFreeTicket() override {
    calls.push_back("GetFreeTicket");
    // At 9 the count becomes 10, at 10 it stays. The call is recorded in both cases, so a grant
    // asked for with a full count still shows in calls.
    if (tickets < 10) ++tickets;
  }
  int Tickets() const override { return tickets; }
  // Starts at the limit, so a test that expects a ticket to be added has to lower it first.
  int tickets = 10;
  void WatchAdDeliverUpgradeNow() override { calls.push_back("WatchAdDeliverUpgradeNow"); }
  void NoAdsAvailable() override { calls.push_back("NoAdsAvailable"); }
  std::vector<std::string> calls;
};

// Handles to the objects of the scene, for tests to read and set. They own nothing: build()
// refills them each time the scene is built, and they must not be used after another scene has
// replaced it.
struct MenuRig {
  DeckControl* deck = nullptr;
  RecordingGarage* garage = nullptr;
  engine::ui::ScreenFader* fader = nullptr;
  engine::GameObject *ground = nullptr, *ground01 = nullptr, *light01 = nullptr, *light02 = nullptr;
  engine::Light *sun = nullptr, *spot = nullptr;
  engine::MeshRenderer* room = nullptr;
  std::vector<engine::GameObject*> flares;
  engine::GameObject *popup = nullptr, *main_buttons = nullptr, *trucks_buttons = nullptr, *sliders = nullptr;
  engine::GameObject *settings = nullptr, *language = nullptr, *badge = nullptr;
  engine::GameObject *hi = nullptr, *low = nullptr, *levels = nullptr;
  // Index i stands for the object named Quality0 plus i + 1, so marks[0] is Quality01.
  std::array<engine::GameObject*, 6> marks{};
  engine::GameObject *play = nullptr, *customise = nullptr, *leaderboard = nullptr, *achievement = nullptr,
                     *friendrequest = nullptr, *movie = nullptr;
  engine::GameObject *free_tickets = nullptr, *one_ticket = nullptr, *ticket_anim = nullptr, *coins_effect = nullptr;
  engine::ui::Label *level_label = nullptr, *cash_label = nullptr, *geez_label = nullptr, *message = nullptr;
  engine::ui::Label* movie_text = nullptr;
  std::array<engine::ui::Slider*, 5> bars{};
};

// Base fixture of the menu tests. SetUp puts shared state back to known values, load_menu builds
// the scene and steps one frame, and then a test calls the deck directly and reads the results
// from m, the fakes and the store.
class MenuTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    // Quality level, render settings and text table are reached through static calls and outlive a
    // single test, so each is set here; otherwise a test that changed one would affect the next.
    engine::QualitySettings::set_quality_level(3);
    engine::RenderSettings::reset();
    engine::ui::TextTable::shared().set_language("English");
    e.set_scene_registry(&registry);
  }
  void TearDown() override { engine::services::reset(); }

  engine::Prefs& prefs() { return engine::prefs(); }

  // Loads the menu; `before_awake` sets scene values on the controller as a builder would.
  void load_menu(bool auto_quality = true, std::function<void(DeckControl&)> before_awake = {}) {
    // The lambda is kept by the registry and runs when the scene is loaded, so the options are
    // captured by value; references to load_menu's parameters would dangle on a later load.
    registry.add("Menu", 1, [this, auto_quality, before_awake](engine::Engine& eng) {
      build(eng, auto_quality);
      // Runs after build(), because m.deck does not exist before it and build() would overwrite
      // the fields it sets.
      if (before_awake) before_awake(*m.deck);
    });
    ASSERT_TRUE(e.load_scene("Menu"));
    e.step(kFrame);  // the first frame
  }

  void run(float seconds) { e.run_for(seconds, kFrame); }

  engine::GameObject* object(engine::Engine& eng, const char* name, bool active = true) {
    engine::GameObject* g = eng.create_object(name);
    g->set_active(active);
    return g;
  }

  void build(engine::Engine& eng, bool auto_quality) {
    // Clears the handles of an earlier build. Without this the flares vector would grow with each
    // load and keep pointers into the old scene.
    m = MenuRig{};
    m.deck = eng.create_object("DeckControl")->add_component<DeckControl>();
    m.garage = eng.create_object("CustomiseControlDeck")->add_component<RecordingGarage>();
    DeckControl& d = *m.deck;
    d.autoChoseQualityOnStart = auto_quality;
    // The deck makes its garage calls through this link, so they all end up in the recorder's
    // list.
    d.MyCustomiseController = m.garage;

    // Each such line stores one object twice, in the rig and in the deck's field, so a test sees
    // exactly the object that the menu switches.
    d.Ground = m.ground = object(eng, "Ground");
    d.Ground01 = m.ground01 = object(eng, "Ground01");
    d.Light01 = m.light01 = object(eng, "Light01");
    d.Light02 = m.light02 = object(eng, "Light02");
    // The sun's object starts inactive and the room's renderer below disabled, while the other
    // lights start active; a test that finds the opposite knows that the menu changed it.
    m.sun = object(eng, "Sun", false)->add_component<engine::Light>();
    m.sun->intensity = 1.5f;
    m.spot = object(eng, "Spot")->add_component<engine::Light>();
    d.MyDirectionalLight = m.sun;
    d.MySpotLight = m.spot;
    m.room = object(eng, "Room")->add_component<engine::MeshRenderer>();
    m.room->set_enabled(false);
    d.GarageRenderer = m.room;
    for (const char* n : {"Flare1", "Flare2"}) {
      m.flares.push_back(object(eng, n));
      d.LightFlares.push_back(m.flares.back());
    }

    engine::ui::UiRootParts root = engine::ui::make_ui_root(eng);
    engine::Transform& top = root.parent();
    // Makes a panel widget but hands back its game object, since the deck's fields and the tests
    // work with active states and not with the widget.
    auto widget_object = [&](const char* name, bool active) {
      engine::GameObject* g = &engine::ui::add_widget<engine::ui::Panel>(top, name)->game_object();
      g->set_active(active);
      return g;
    };
    // Starts shown, so a hidden pop-up in a test means that the menu has hidden it.
    d.internetmessage = m.popup = widget_object("internetmessage", true);
    // A child of the pop-up: it disappears with it, but its text can still be read while the
    // pop-up is hidden.
    m.message = engine::ui::add_widget<engine::ui::Label>(m.popup->transform(), "messagelabel");
    d.messagelabel = m.message;
    d.MainButtons = m.main_buttons = widget_object("MainButtons", true);
    d.TrucksButtons = m.trucks_buttons = widget_object("TrucksButtons", false);
    d.Sliders = m.sliders = widget_object("Sliders", false);
    // The bars are named Bar0 to Bar4 and sit under Sliders, which starts inactive, so they are
    // not visible until that panel is shown.
    for (std::size_t i = 0; i < m.bars.size(); ++i)
      m.bars[i] = engine::ui::add_widget<engine::ui::Slider>(m.sliders->transform(), "Bar" + std::to_string(i));
    // The index order is fixed here: speed, acceleration, brake, suspension, wheel size. Tests
    // that use m.bars by number depend on it.
    d.CarSpeed = m.bars[0];
    d.CarAccel = m.bars[1];
    d.CarBrake = m.bars[2];
    d.CarSuspension = m.bars[3];
    d.CarWheelSize = m.bars[4];
    d.SettingsPanel = m.settings = widget_object("SettingsPanel", false);
    d.LanaguageSelectionPanel = m.language = widget_object("LanaguageSelectionPanel", false);
    d.DeliveryReadyIndecator = m.badge = widget_object("DeliveryReadyIndecator", true);
    // Both marks start shown, as do the six level marks, so a mark that the menu fails to hide is
    // noticeable.
    d.HiCheckMark = m.hi = widget_object("HiCheckMark", true);
    d.LowCheckMark = m.low = widget_object("LowCheckMark", true);
    d.QualityLevels = m.levels = widget_object("QualityLevels", false);
    // c_str() points into a temporary string, which lives until the call has returned.
    for (int i = 0; i < 6; ++i) m.marks[i] = widget_object(("Quality0" + std::to_string(i + 1)).c_str(), true);
    d.Quality01 = m.marks[0];
    d.Quality02 = m.marks[1];
    d.Quality03 = m.marks[2];
    d.Quality04 = m.marks[3];
    d.Quality05 = m.marks[4];
    d.Quality06 = m.marks[5];
    d.play = m.play = widget_object("play", true);
    d.customise = m.customise = widget_object("customise", true);
    d.leaderboard = m.leaderboard = widget_object("leaderboard", true);
    d.achievement = m.achievement = widget_object("achievement", true);
    d.friendrequest = m.friendrequest = widget_object("friendrequest", true);
    d.WatchMovieButton = m.movie = widget_object("WatchMovieButton", true);
    m.level_label = engine::ui::add_widget<engine::ui::Label>(top, "PlayerLevelLabel");
    d.PlayerLevelLabel = m.level_label;
    m.cash_label = engine::ui::add_widget<engine::ui::Label>(top, "MyCashLabel");
    d.MyCashLabel = m.cash_label;
    m.geez_label = engine::ui::add_widget<engine::ui::Label>(top, "MyGeezLabel");
    d.MyGeezLabel = m.geez_label;
    m.movie_text = engine::ui::add_widget<engine::ui::Label>(m.movie->transform(), "WatchMovieButtonText");
    d.WatchMovieButtonText = m.movie_text;
    d.FreeTickets = m.free_tickets = widget_object("FreeTickets", false);
    d.OneTicketTwoGeez = m.one_ticket = widget_object("OneTicketTwoGeez", false);
    d.TicketAnim = m.ticket_anim = object(eng, "TicketAnim", false);
    // Unlike the ticket animation this starts active, so the menu itself has to hide it before a
    // test can find it inactive.
    d.CoinsEffect = m.coins_effect = object(eng, "CoinsEffect");
    m.fader = engine::ui::make_screen_fader(eng);
  }

  // Which of the six level check marks are shown, as "000001".
  std::string marks() const {
    std::string s;
    // The first character is marks[0], so "000001" means that only Quality06 is shown. active_self
    // is the object's own flag, so a hidden parent would not change the result.
    for (engine::GameObject* g : m.marks) s += g->active_self() ? '1' : '0';
    return s;
  }

  // Declared before the engine, which holds a pointer to it. Members are destroyed in reverse
  // order, so the registry outlives the engine.
  engine::SceneRegistry registry;
  engine::Engine e;
  engine::services::FakeSet fakes;
  MenuRig m;
};

}  // namespace game::testing_menu
