// The level's buttons and offers in the career level scenes themselves: every scene has them
// bound to its controller; in "Scene01" the menu offer, the restart offer, a boost bought and
// used, the finish with its video paid and the way on to "Sellect2".
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/scenes.hpp"
#include "game/level/car_deck.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

class LevelOffers : public LevelSceneTest {
 protected:
  void stake(int cash, int prize) {
    engine::Prefs& p = engine::prefs();
    handoff::SellectControlDeck::CurrentState = 1;
    p.set_int(keys::MyCash, cash);
    p.set_int(keys::CurrentSlot(Mode::Career, 1), 1);
    p.set_int(keys::SlotPrize(Mode::Career, 1, 1), prize);
  }
  CarDeck* deck() const { return eng.find_with_tag("Player")->get_component<CarDeck>(); }
  // The button of that name, shown or not.
  engine::ui::Button* button(const std::string& name) {
    for (engine::ui::Button* b : eng.find_objects_of_type<engine::ui::Button>(true))
      if (b->game_object().name == name) return b;
    ADD_FAILURE() << "no button " << name;
    return nullptr;
  }
  void click(const std::string& name) {
    engine::ui::Button* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->game_object().active_in_hierarchy()) << name << " is hidden";
    b->click();
  }
  int cash() const { return engine::prefs().get_int(keys::MyCash); }
};

TEST_F(LevelOffers, EveryCareerLevelHasItsButtonsBoundToItsController) {
  for (int state = 1; state <= 9; ++state) {
    const std::string name = *scene::level_scene(Mode::Career, state);
    SCOPED_TRACE(name);
    load(name, 7);
    CarDeck* d = deck();
    ASSERT_NE(d, nullptr);
    for (const char* b :
         {"MenuButton", "RestartButton", "CameraMoveUp", "CameraMoveBack", "CameraZoom", "BoostPurchaseButton",
          "BoostOwnedAmount", "RestartOfferPanelYes", "RestartOfferPanelNo", "MenuOfferPanelYes", "MenuOfferPanelNo",
          "OfferWatch", "OfferNo", "ResultsNext", "ResultsRestart", "ResultsMenu"})
      EXPECT_NE(button(b), nullptr) << b;
    EXPECT_EQ(d->MenuButton.get(), &button("MenuButton")->game_object());
    EXPECT_EQ(d->RestartButton.get(), &button("RestartButton")->game_object());
    EXPECT_NE(d->OfferPanel.get(), nullptr);
    EXPECT_NE(d->CoinsEffect.get(), nullptr);
    EXPECT_NE(d->EffectsAudioSource.get(), nullptr);
  }
}

TEST_F(LevelOffers, Scene01FromTheMenuOfferToTheRestartToTheFinishAndOn) {
  stake(500, 200);
  load("Scene01", 11);
  seconds(0.6);

  // The menu offer: takes the prize, the yes gives it back and goes to "Menu".
  click("MenuButton");
  EXPECT_EQ(cash(), 300);
  click("MenuOfferPanelYes");
  EXPECT_EQ(cash(), 500);
  seconds(0.55);
  ASSERT_EQ(eng.scene_name(), "Menu");

  // Back in the level: the restart offer's no restarts it with the prize gone.
  load("Scene01", 11);
  seconds(0.6);
  click("RestartButton");
  click("RestartOfferPanelNo");
  seconds(0.55);
  ASSERT_EQ(eng.scene_name(), "Scene01");
  EXPECT_EQ(cash(), 300);
  truck = eng.find_with_tag("Player");

  // A boost bought with cash and used.
  seconds(0.1);
  click("BoostPurchaseButton");
  EXPECT_EQ(cash(), 200);
  click("BoostOwnedAmount");
  EXPECT_TRUE(deck()->BoostParticles->active_self()) << "the truck's boost is on";
  EXPECT_FALSE(deck()->BoostOwnedAmount->active_self());

  // The finish: the payout, the video watched to its end pays the prize once more.
  const int before_finish = cash();
  truck->send(msg::GameWon, 3);
  truck->send(msg::ShowGameOverBack);
  const int paid = cash();  // the level's total is in
  seconds(6);
  ASSERT_TRUE(deck()->OfferPanel->active_self());
  click("OfferWatch");
  EXPECT_EQ(cash(), paid + 200);
  EXPECT_EQ(deck()->EarnedCash, paid - before_finish + 200) << "the total shown";
  click("ResultsNext");
  seconds(0.55);
  EXPECT_EQ(eng.scene_name(), "Sellect2");
}

}  // namespace
}  // namespace game::scenes::testing_levels
