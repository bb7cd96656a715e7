// The level rig on a headless engine: a truck gets the follow camera, the display and CarDeck,
// wired together; a stunt banner comes and goes on time in both languages.
#include "game/level/level_rig.hpp"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/sprite.hpp"
#include "game/common/handoff.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/cameras/spring_follow_camera.hpp"

namespace game {
namespace {

// Builds the level rig around a truck on an engine with no window, then checks how truck, camera
// and deck refer to each other and where the display and the results land on several screens. The
// scene's builder stores truck and rig in the fixture on each load, so rig may be read only after
// load_scene, and must be read again after every load in a language loop. The language is a stored
// preference and is set before the load. The layout tests fill the labels with long texts and
// compare screen rectangles, in which y grows upwards.
class LevelRigTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::services::use_fakes();
    reset_handoff_values();
    registry.add("DriveTest", 100, [this](engine::Engine& eng) {
      truck = eng.create_object("Truck");
      truck->tag = "Player";
      truck->transform().set_position({0, 1, 0});
      rig = add_level_rig(eng, truck);
    });
    e.set_scene_registry(&registry);
  }
  void TearDown() override { engine::services::reset(); }

  engine::Engine e;
  engine::SceneRegistry registry;
  engine::GameObject* truck = nullptr;
  LevelRig rig;
};

TEST_F(LevelRigTest, WiresTheCameraTheDisplayAndTheController) {
  ASSERT_TRUE(e.load_scene("DriveTest"));
  e.step(1.0f / 60.0f);
  ASSERT_NE(rig.deck, nullptr);
  ASSERT_NE(rig.follow, nullptr);
  EXPECT_EQ(truck->get_component<CarDeck>(), rig.deck);
  EXPECT_EQ(rig.follow->target.get(), truck);
  EXPECT_EQ(rig.deck->Camera.get(), rig.camera);
  EXPECT_EQ(rig.deck->Player.get(), truck);
  EXPECT_NE(engine::ui::GestureKit::find(), nullptr);
  EXPECT_NE(engine::ui::ScreenFader::find(), nullptr);
  EXPECT_TRUE(rig.deck->CurTime && rig.deck->CurTime->game_object().active_self());  // the career clock
  EXPECT_FALSE(rig.deck->WheelyHeader->active_self());

  // The camera follows from the side.
  truck->transform().set_position({0, 1, 30});
  // The truck has jumped 30 along z, and three seconds of frames let the spring catch up. The
  // camera should then stand at the truck's z, off to the side by distance, and height above the
  // truck's y of 1.
  e.run_for(3, 1.0f / 60.0f);
  const engine::Vec3 p = rig.camera->transform().position();
  EXPECT_FLOAT_EQ(p.x, rig.follow->distance);
  // The spring only nears its goal, so z and y are given a hundredth of leeway.
  EXPECT_NEAR(p.z, 30.0f, 0.01f);
  EXPECT_NEAR(p.y, 1.0f + rig.follow->height, 0.01f);
}

TEST_F(LevelRigTest, ABannerShowsAndLeavesOnTimeInBothLanguages) {
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic);
    engine::prefs().set_bool("ArabicLanguage", arabic);
    ASSERT_TRUE(e.load_scene("DriveTest"));
    e.step(1.0f / 60.0f);
    // CarDeck is a component of the truck, so a message sent to the truck reaches it.
    truck->send("Flip");
    EXPECT_TRUE(rig.deck->WheelyHeader->active_self());
    EXPECT_EQ(rig.deck->WheelyLabel->text(), arabic ? "دوره اماميه" : "Flip");
    // The two checks close in on the banner's time: still up at 2.45 seconds, down by 2.55.
    e.run_for(2.45, 1.0f / 60.0f);
    EXPECT_TRUE(rig.deck->WheelyHeader->active_self());
    e.run_for(0.1, 1.0f / 60.0f);
    EXPECT_FALSE(rig.deck->WheelyHeader->active_self());
  }
}

// The display on three phone shapes, every label shown with a long text of its kind in both
// languages: everything it draws is on the screen, and what sits in a corner sits there, the
// safe margin in.
TEST_F(LevelRigTest, TheDisplayFitsEveryShapeWithItsCornersInTheCorners) {
  namespace ui = engine::ui;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic);
    engine::prefs().set_bool("ArabicLanguage", arabic);
    ASSERT_TRUE(e.load_scene("DriveTest"));
    e.step(1.0f / 60.0f);
    CarDeck& d = *rig.deck;
    // The pointers are taken from this load's deck, so the table is built anew for each language.
    const std::pair<ui::Label*, const char*> texts[] = {
        {d.CurTime.get(), "12:34/4:00"},
        {d.Cash.get(), "1250/2000"},
        {d.PrizeLabel.get(), "$125000"},
        {d.CarsLeftLabel.get(), arabic ? "البوابات 12/12" : "Gates 12/12"},
        {d.RequirementLevel.get(), arabic ? "صعب جدا" : "Very Hard"},
    };
    for (const auto& [label, text] : texts) {
      ASSERT_NE(label, nullptr);
      // Labels are switched on by hand, since a hidden one would draw nothing and its place would
      // go unchecked.
      label->game_object().set_active(true);
      label->set_text(text);
      // The text is set here and not by the deck, so the form for Arabic has to be set here too.
      if (arabic) label->arabic_form = engine::text::ArabicForm::Default;
      EXPECT_TRUE(label->bold) << label->game_object().name;
      EXPECT_EQ(label->effect, ui::TextEffect::Outline) << label->game_object().name;
    }
    ui::UICamera* camera = rig.hud->transform().find("Camera")->game_object().get_component<ui::UICamera>();
    ASSERT_NE(camera, nullptr);
    for (const engine::Vec2 screen : {engine::Vec2(800, 480), engine::Vec2(1280, 720), engine::Vec2(2400, 1080)}) {
      SCOPED_TRACE(screen.x);
      // The margin is a layout length; fit_scale turns it into pixels of this screen, so one rule
      // serves all three shapes.
      const float margin = ui::kSafeMargin * ui::fit_scale(screen);
      ui::RecordingCanvas canvas;
      camera->draw(canvas, screen);
      // With nothing drawn, the loop below would pass without checking a single corner.
      ASSERT_FALSE(canvas.quads.empty());
      // These are the corners as drawn, not the labels' rectangles, so text that runs out of its
      // label and off the screen is caught.
      for (const auto& q : canvas.quads)
        for (const engine::Vec2& p : q.corners) {
          EXPECT_GE(p.x, 0);
          EXPECT_GE(p.y, 0);
          EXPECT_LE(p.x, screen.x);
          EXPECT_LE(p.y, screen.y);
        }
      const ui::Rect prize = d.PrizeLabel->screen_rect(screen);
      // Right and top edges are each one margin in from the screen's, which puts the prize in the
      // top right corner. The colour tab gets the same check for the top left.
      EXPECT_NEAR(screen.x - prize.x_max(), margin, 1e-3f);
      EXPECT_NEAR(screen.y - prize.y_max(), margin, 1e-3f);
      const ui::Rect tab = d.RequirementColor->screen_rect(screen);
      EXPECT_NEAR(tab.x, margin, 1e-3f);
      EXPECT_NEAR(screen.y - tab.y_max(), margin, 1e-3f);
      // The word right of its colour tab, on the same row; the clock and the points under them.
      const ui::Rect word = d.RequirementLevel->screen_rect(screen);
      EXPECT_NEAR(word.x, tab.x_max(), 1e-3f);
      EXPECT_NEAR(word.y_max(), tab.y_max(), 1e-3f);
      // The clock's top edge must be below the word's bottom edge, so the two rows cannot overlap.
      EXPECT_LT(d.CurTime->screen_rect(screen).y_max(), word.y);
      EXPECT_LT(d.Cash->screen_rect(screen).y_max(), prize.y);
    }
  }
}

// The results on three phone shapes in both languages: hidden until the end, the card and the offer
// on the screen and apart, every row's caption and amount apart and on the card, captions on the
// reading side.
TEST_F(LevelRigTest, TheResultsFitEveryShapeAndReadFromTheirSide) {
  namespace ui = engine::ui;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic);
    engine::prefs().set_bool("ArabicLanguage", arabic);
    ASSERT_TRUE(e.load_scene("DriveTest"));
    e.step(1.0f / 60.0f);
    CarDeck& d = *rig.deck;
    // The lines below use these references without asking, so a missing one has to stop the test
    // here.
    ASSERT_TRUE(d.GameOverBack && d.OfferPanel && d.GameOverSprite && d.Stars && d.StarsSprite);
    EXPECT_FALSE(d.GameOverBack->active_self());
    EXPECT_FALSE(d.OfferPanel->active_self());
    EXPECT_FALSE(d.GameOverSprite->active_self());
    // The panels are switched on directly instead of by ending a level, so only the layout is
    // measured, with no payout or waiting involved.
    d.GameOverBack->set_active(true);
    d.OfferPanel->set_active(true);
    // Listed from top to bottom as they stand on the card; the last check in the loop relies on
    // this order.
    const CarDeck::Label rows[] = {
        d.GameOverCarsDestroyed, d.GameOverCoinsCollected, d.GameOverAirborne,     d.GameOverFrontWheely,
        d.GameOverBackWheely,    d.GameOverSideWheely,     d.GameOverWheelTearing, d.FlipsLabel,
        d.BackFlipsLabel,        d.GameOverBonus,          d.GameOverTotal};
    for (const auto& row : rows) {
      ASSERT_TRUE(row);
      row->game_object().set_active(true);
      row->set_text("X 999 - $99999");
    }
    const engine::ui::Widget* card =
        d.GameOverBack->transform().find("ResultsCard")->game_object().get_component<ui::Panel>();
    ASSERT_NE(card, nullptr);
    for (const engine::Vec2 screen : {engine::Vec2(800, 480), engine::Vec2(1280, 720), engine::Vec2(2400, 1080)}) {
      SCOPED_TRACE(screen.x);
      const ui::Rect c = card->screen_rect(screen);
      EXPECT_GE(c.x, 0);
      EXPECT_GE(c.y, 0);
      EXPECT_LE(c.x_max(), screen.x);
      EXPECT_LE(c.y_max(), screen.y);
      const ui::Rect offer = d.OfferPanel->get_component<ui::Panel>()->screen_rect(screen);
      EXPECT_GE(offer.x, 0);
      // The offer stands left of the card in both languages. Their edges may touch but not cross.
      EXPECT_LE(offer.x_max(), c.x);
      // Starting from the screen's top edge lets the first row pass; after that it holds the
      // bottom of the row above.
      float last_y = screen.y;
      for (const auto& row : rows) {
        const ui::Rect amount = row->screen_rect(screen);
        // A caption is found by name among its row's siblings: the row's own name followed by "
        // Caption". Renaming one without the other fails the ASSERT below.
        const ui::Label* caption = row->transform()
                                       .parent()
                                       ->find(row->game_object().name + " Caption")
                                       ->game_object()
                                       .get_component<ui::Label>();
        ASSERT_NE(caption, nullptr) << row->game_object().name;
        const ui::Rect cap = caption->screen_rect(screen);
        for (const ui::Rect& r : {amount, cap}) {
          EXPECT_GE(r.x, c.x);
          EXPECT_LE(r.x_max(), c.x_max());
          EXPECT_GE(r.y, c.y);
          EXPECT_LE(r.y_max(), c.y_max());
        }
        // Arabic is read from the right, so the caption stands right of its amount; in English it
        // stands left.
        if (arabic) {
          EXPECT_LE(amount.x_max(), cap.x) << row->game_object().name;
        } else {
          EXPECT_LE(cap.x_max(), amount.x) << row->game_object().name;
        }
        EXPECT_LE(amount.y_max(), last_y + 1e-3f) << row->game_object().name;  // each row under the last
        last_y = amount.y;
      }
    }
  }
}

// A null truck is allowed: the call returns a rig whose deck and camera are null, which a caller
// can test for. No scene is loaded here.
TEST_F(LevelRigTest, NoTruckNoRig) {
  const LevelRig none = add_level_rig(e, nullptr);
  EXPECT_EQ(none.deck, nullptr);
  EXPECT_EQ(none.camera, nullptr);
}

}  // namespace
}  // namespace game
