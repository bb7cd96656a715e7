// The level display's buttons, as the rig makes them: each one, clicked, reaches its operation on
// CarDeck (menu and restart open their offers during play, the offers' yes and no, the camera
// buttons' messages, the boost bought and used), in both languages.
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/button.hpp"
#include "game/common/handoff.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/level_rig.hpp"

namespace game {
namespace {

// Loads a scene that holds only a tagged truck and its level rig, clicks the rig's buttons by
// object name, and checks what changes in the deck, the stored cash, the camera's messages and the
// scenes loaded. The scene's builder writes truck and rig into the fixture, so each load replaces
// them; open() must run before any click, as it sets the language and cash, loads, and takes the
// deck and a fresh camera recorder. Prefs, services and handoff values are shared by the whole
// process, so SetUp and TearDown put them back.
class CameraRecorder final : public engine::Behaviour {
 public:
  CameraRecorder() {
    on("Forward", &CameraRecorder::Forward);
    on("Backward", &CameraRecorder::Backward);
    on("Zoom", &CameraRecorder::Zoom);
  }
  void Forward() { got.push_back("Forward"); }
  void Backward() { got.push_back("Backward"); }
  void Zoom() { got.push_back("Zoom"); }
  std::vector<std::string> got;
};

class RigButtons : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::services::use_fakes();
    reset_handoff_values();
    registry.add("DriveTest", 100, [this](engine::Engine& eng) {
      truck = eng.create_object("Truck");
      truck->tag = "Player";
      rig = add_level_rig(eng, truck);
    });
    e.set_scene_registry(&registry);
  }
  void TearDown() override {
    reset_handoff_values();
    engine::services::reset();
  }
  void open(bool arabic) {
    // Both are stored before the load because the level reads them as it comes up. The 400 pays
    // one $100 boost and leaves 300.
    engine::prefs().set_int("ArabicLanguage", arabic ? 1 : 0);
    engine::prefs().set_int("MyCash", 400);
    ASSERT_TRUE(e.load_scene("DriveTest"));
    e.step(1.0f / 60.0f);
    deck = rig.deck;
    camera = rig.camera->add_component<CameraRecorder>();
  }
  void click(const std::string& name) {
    engine::GameObject* o = e.find(name);
    // A failed ASSERT leaves only click(), not the test that called it; the streamed name then
    // tells which button was missing.
    ASSERT_NE(o, nullptr) << name;
    auto* b = o->get_component<engine::ui::Button>();
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(o->active_in_hierarchy()) << name << " is hidden";
    b->click();
  }
  // An unset reference counts as not shown, and the object behind it is not touched.
  bool shown(const CarDeck::Object& o) const { return o && o->active_self(); }

  engine::Engine e;
  engine::SceneRegistry registry;
  engine::GameObject* truck = nullptr;
  LevelRig rig;
  CarDeck* deck = nullptr;
  CameraRecorder* camera = nullptr;
};

TEST_F(RigButtons, EachButtonReachesItsOperation) {
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic);
    open(arabic);
    ASSERT_TRUE(shown(deck->BoostPurchaseButton)) << "$400 pays a boost";
    click("BoostPurchaseButton");
    EXPECT_EQ(deck->BoostAmount, 1);
    EXPECT_EQ(deck->BoostAmountLabel->text(), "1");
    click("BoostOwnedAmount");
    EXPECT_EQ(deck->BoostAmount, 0);
    EXPECT_FALSE(shown(deck->BoostOwnedAmount));

    click("CameraMoveUp");
    click("CameraMoveBack");
    click("CameraZoom");
    EXPECT_EQ(camera->got, (std::vector<std::string>{"Forward", "Backward", "Zoom"}));

    click("RestartButton");
    EXPECT_TRUE(shown(deck->RestartOfferPanel));
    EXPECT_FALSE(shown(deck->RestartButton));
    EXPECT_FALSE(shown(deck->MenuButton));
    // The offer takes the prize as soon as it opens: 400 less 100 for the boost is 300, less
    // CurPrize. Yes gives it back, so 300 is stored again.
    EXPECT_EQ(engine::prefs().get_int("MyCash"), 300 - deck->CurPrize);
    click("RestartOfferPanelYes");
    EXPECT_FALSE(shown(deck->RestartOfferPanel));
    EXPECT_EQ(engine::prefs().get_int("MyCash"), 300);
    e.run_for(1.1, 1.0f / 60.0f);  // the level again

    // The restart built a new rig, and the pointer taken in open() belongs to the scene that is
    // gone.
    deck = rig.deck;
    click("MenuButton");
    EXPECT_TRUE(shown(deck->MenuOfferPanel));
    click("MenuOfferPanelNo");
    EXPECT_FALSE(shown(deck->MenuOfferPanel));
  }
}

TEST_F(RigButtons, TheResultsWayOnAndTheOfferPanelsButtons) {
  std::vector<std::string> loads;
  // Both builders only note their name. It is captured by value because they run long after this
  // loop has ended.
  for (const char* name : {"Menu", "Sellect2"})
    registry.add(name, name[0] == 'M' ? 1 : 4, [&loads, name](engine::Engine&) { loads.push_back(name); });
  struct Case {
    const char* button;
    std::vector<std::string> loads;
  };
  // An empty list means that the button must load no scene.
  for (const Case& c : {Case{"ResultsNext", {"Sellect2"}}, Case{"ResultsMenu", {"Menu"}}, Case{"OfferNo", {}},
                        Case{"OfferWatch", {}}}) {
    SCOPED_TRACE(c.button);
    loads.clear();
    open(false);
    truck->send("GameWon", 3);
    truck->send("ShowGameOverBack");
    e.run_for(6, 1.0f / 60.0f);
    ASSERT_TRUE(shown(deck->OfferPanel));
    // Read after the results have run, so the last check sees only what the click adds.
    const int cash = engine::prefs().get_int("MyCash");
    click(c.button);
    e.run_for(1.1, 1.0f / 60.0f);
    EXPECT_EQ(loads, c.loads);
    if (std::string(c.button) == "OfferWatch") {
      EXPECT_FALSE(shown(deck->OfferPanel));
      EXPECT_TRUE(shown(deck->CoinsEffect));
      // DriveTest is not a racing scene, so a finished video pays the prize and not a race's
      // total.
      EXPECT_EQ(engine::prefs().get_int("MyCash"), cash + deck->CurPrize);
    }
  }
}

}  // namespace
}  // namespace game
