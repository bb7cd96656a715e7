// CarDeck's end of the level through a loaded level: the career finish paid out row by row into
// the saved cash, once; the wreck's loss of the prize, once; the race results and the counted win;
// the offer only with a video ready.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/ui/sprite.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace game::testing_level {
namespace {

// Plays a level to its end against the deck and checks the labels, the counters and the saved cash
// together. load_level writes the prefs and the mode before the load, then hooks the result labels
// onto the controller. A test sends play messages, then GameWon or GameOver to settle the result,
// and after a finish ShowGameOverBack to pay. That last message stores the whole sum at once,
// while the rows that appear over the next five seconds or so merely display it. Prefs outlive a
// load, so a test may seed counters before load_level.
class CarDeckEnd : public LevelTest {
 protected:
  // The results display the fixture leaves out, and a prize of $200 at stake.
  void load_level(const std::string& scene, int cash = 1000) {
    handoff::SellectControlDeck::CurrentState = 2;
    engine::Prefs& p = engine::prefs();
    p.set_int(keys::MyCash, cash);
    // rfind from position 0 is a starts-with test: RacingScene02 and RacingArenaScene02 take the
    // racing keys, while Scene02 and FreeStyleArenaScene02 fall to the career ones. The slot and
    // the prize must be stored under the mode the level will read.
    const Mode mode = scene.rfind("Racing", 0) == 0 ? Mode::Racing : Mode::Career;
    handoff::SelectModeControl::IsRacing = mode == Mode::Racing;  // as the mode screen left it
    p.set_int(keys::CurrentSlot(mode, 2), 1);
    p.set_int(keys::SlotPrize(mode, 1, 2), 200);
    load(scene, [this](CarDeck& d) {
      d.GameOverCoinsCollected = label(e, "Coins", false);
      d.GameOverAirborne = label(e, "Airborne", false);
      d.GameOverFrontWheely = label(e, "Front", false);
      d.GameOverBackWheely = label(e, "Back", false);
      d.GameOverSideWheely = label(e, "Side", false);
      d.GameOverWheelTearing = label(e, "Tearing", false);
      engine::ui::Label* flips = label(e, "Flips");
      // Kept aside because the deck is given the label alone, while a test has to ask the animator
      // for its state. A new load_level replaces the pointer, so it belongs to the latest level.
      flips_pop = animator(flips->game_object(), "EarnPopUp");
      d.FlipsLabel = flips;
      d.BackFlipsLabel = label(e, "BackFlips");
      d.RaceResult = label(e, "RaceResult");
      d.OfferLabel = label(e, "Offer");
      d.OfferRewardLabel = label(e, "OfferReward");
      d.GameOverBack = e.create_object("GameOverBack");
      d.GameOverBack->set_active(false);
      d.GameOverSprite = e.create_object("GameOverSprite");
      d.GameOverSprite->set_active(false);
      d.OfferPanel = e.create_object("OfferPanel");
      d.OfferPanel->set_active(false);
      d.StarsSprite = e.create_object("StarsSprite")->add_component<engine::ui::Sprite>();
      d.CashRegisterSound = engine::AudioClip::create("Cash", 480, 1, 48000);
    });
  }
  // Reads the prefs and not deck->cash, so a payout that changed just the field in memory would be
  // noticed.
  int stored_cash() const { return engine::prefs().get_int(keys::MyCash); }
  engine::Animator* flips_pop = nullptr;
};

TEST_F(CarDeckEnd, TheCareerFinishPaysRowByRowIntoTheSavedCashOnce) {
  fakes.video->set_all_ready(false);
  load_level("Scene02");
  // 12 smashes of $25 make 300. With the two flips they are also the 14 counted events behind the
  // bonus of 28; the coins pay but do not enter that count.
  for (int i = 0; i < 12; ++i) send(msg::SmashedParts, 25);
  send(msg::Flip);
  send(msg::Flip);
  for (int i = 0; i < 3; ++i) send(msg::GotCash, 5);

  send(msg::GameWon, 3);
  EXPECT_TRUE(engine::prefs().get_bool(keys::WonGame(Mode::Career, 2)));
  EXPECT_EQ(deck->StarsSprite->sprite_name(), "3Stars");
  EXPECT_FALSE(active(deck->CurTime));
  EXPECT_EQ(text_of(deck->OfferLabel), "Double\nPrize?");
  EXPECT_FALSE(active(deck->OfferPanel));  // no video ready: no offer
  EXPECT_EQ(engine::prefs().get_int(keys::CurAdCount), 0);
  EXPECT_EQ(engine::prefs().get_int(keys::WonCount), 0);  // a career win is not counted

  send(msg::ShowGameOverBack);
  EXPECT_TRUE(active(deck->GameOverBack));
  // 12 x $25, 3 coins, 2 flips, the prize and 2 a counted stunt or smash.
  const int total = 300 + 15 + 40 + 200 + 2 * 14;
  // Checked before a single frame has run: 300 + 15 + 40 + 200 + 28 = 583, so 1583 is saved
  // already and the rows add nothing to it.
  EXPECT_EQ(stored_cash(), 1000 + total);
  EXPECT_EQ(deck->cash, 1000 + total);
  // The two looks, at 0.45 s and 0.55 s, bracket the moment the first row appears.
  frames(0.45f);
  EXPECT_FALSE(active(deck->GameOverCarsDestroyed));
  frames(0.1f);
  EXPECT_TRUE(active(deck->GameOverCarsDestroyed));
  EXPECT_EQ(text_of(deck->GameOverCarsDestroyed), "X 12 - $300");
  EXPECT_EQ(text_of(deck->GameOverTotal), "$300");
  frames(3.5f);  // row 8, the flips, with its pop
  EXPECT_EQ(text_of(deck->FlipsLabel), "$40");
  EXPECT_EQ(flips_pop->current_state().name, "EarnPopUp");
  // 5.55 s in, the bonus is on show and the total has grown from $300 to $583.
  frames(1.5f);
  EXPECT_TRUE(active(deck->GameOverBonus));
  EXPECT_EQ(text_of(deck->GameOverBonus), "$28");
  EXPECT_EQ(text_of(deck->GameOverTotal), "$" + std::to_string(total));
  EXPECT_EQ(deck->EarnedCash, total);

  // A second hand-over and a late wreck change nothing.
  send(msg::ShowGameOverBack);
  // A wreck alone would take the prize of 200 from the cash, but this level is already settled as
  // won.
  send(msg::GameOver);
  frames(6);
  EXPECT_EQ(stored_cash(), 1000 + total);
  EXPECT_EQ(deck->EarnedCash, total);
  EXPECT_FALSE(active(deck->GameOverSprite));
}

TEST_F(CarDeckEnd, AWreckTakesThePrizeFromTheSavedCashOnce) {
  // The loss stops at zero: 50 - 200 stores 0, while 500 - 200 stores 300. The first pair spells
  // out its type so that the bare braces after it can follow.
  for (const auto& [before, after] : {std::pair{50, 0}, {0, 0}, {500, 300}}) {
    SCOPED_TRACE(before);
    fakes.video->set_all_ready(false);
    load_level("Scene02", before);
    send(msg::GameOver);
    EXPECT_EQ(stored_cash(), after);
    EXPECT_EQ(deck->cash, after);
    EXPECT_TRUE(active(deck->GameOverSprite));
    EXPECT_FALSE(active(deck->OfferPanel));
    EXPECT_FALSE(deck->Won);
    // If the prize were taken twice, the case that starts at 500 would now stand at 100.
    send(msg::GameOver);
    EXPECT_EQ(stored_cash(), after);
  }
  // With a video ready the offer opens and is counted.
  fakes.video->set_all_ready(true);
  // The wrecks above had no video ready and counted no offer, which is why the count below is
  // exactly 1.
  load_level("Scene02", 500);
  send(msg::GameOver);
  EXPECT_TRUE(active(deck->OfferPanel));
  EXPECT_EQ(engine::prefs().get_int(keys::CurAdCount), 1);
}

TEST_F(CarDeckEnd, AWonRaceIsCountedAndTheFifthRaisesThePlayerLevel) {
  // Seeded one win short of five, so the win below takes WonCount from 4 to 5 and PlayerLevel from
  // 3 to 4.
  engine::prefs().set_int(keys::PlayerLevel, 3);
  engine::prefs().set_int(keys::WonCount, 4);
  engine::prefs().set_int(keys::LevelProgress, 4);
  load_level("RacingScene02");
  send(msg::GameWon, 2);
  EXPECT_EQ(text_of(deck->RaceResult), "Won");
  EXPECT_TRUE(deck->Won);
  // PlayerPos is 1 after the player has finished first. Finding it at 1 before the finish, as the
  // lost race below arranges, means that the opponent came first.
  EXPECT_EQ(deck->PlayerPos, 1);
  EXPECT_EQ(engine::prefs().get_int(keys::WonCount), 5);
  EXPECT_EQ(engine::prefs().get_int(keys::PlayerLevel), 4);
  EXPECT_EQ(engine::prefs().get_int(keys::LevelProgress), 5);
  EXPECT_TRUE(deck->GoToLevelUpScene);
  EXPECT_TRUE(engine::prefs().get_bool(keys::WonGame(Mode::Racing, 2)));
  // A video is ready by default: the offer opens, placed left of the results.
  EXPECT_TRUE(active(deck->OfferPanel));
  EXPECT_EQ(deck->OfferPanel->transform().local_position(), engine::Vec3(-485, 100, 0));
  EXPECT_EQ(engine::prefs().get_int(keys::CurAdCount), 1);
  send(msg::ShowGameOverBack);
  EXPECT_EQ(stored_cash(), 1000 + 200);  // the prize of a won race
}

TEST_F(CarDeckEnd, ARaceLostToTheOpponentShowsThePrizeAtStake) {
  engine::prefs().set_bool(keys::ArabicLanguage, true);
  load_level("RacingScene02");
  deck->PlayerPos = 1;  // the opponent is over the line
  // GameWon reports the finish and not the victory: the same message ends a lost race, and
  // PlayerPos decides.
  send(msg::GameWon, 1);
  EXPECT_EQ(text_of(deck->RaceResult), "خسرت");
  EXPECT_FALSE(deck->Won);
  // A display of the prize missed, not a deduction: the saved cash is still 1000 at the end of
  // this test.
  EXPECT_EQ(text_of(deck->PrizeLabel), "-200");
  EXPECT_EQ(deck->PrizeLabel->color, engine::Color::red());
  EXPECT_EQ(text_of(deck->OfferLabel), "Don't Lose Prize");
  EXPECT_EQ(text_of(deck->OfferRewardLabel), "$200");
  EXPECT_EQ(engine::prefs().get_int(keys::WonCount), 0);
  send(msg::ShowGameOverBack);
  EXPECT_EQ(stored_cash(), 1000);  // no prize, nothing earned
}

TEST_F(CarDeckEnd, ACareerFinishInArabicOffersTheDoublePrize) {
  engine::prefs().set_bool(keys::ArabicLanguage, true);
  load_level("Scene02");
  send(msg::GameWon, 2);
  EXPECT_EQ(text_of(deck->OfferLabel), "ضاعف\nالجائزه");
  EXPECT_EQ(deck->StarsSprite->sprite_name(), "2Stars");
  // Stars outside 1 to 3 leave the sprite.
  load_level("Scene02");
  // A marker name tells a sprite left alone from one that was set. The level is loaded again first
  // because the earlier one has already had its finish.
  deck->StarsSprite->set_sprite_name("keep");
  send(msg::GameWon, 7);
  EXPECT_EQ(deck->StarsSprite->sprite_name(), "keep");
}

TEST_F(CarDeckEnd, OverRandomTalliesInEveryModeTheSavedCashRisesByTheTotalShown) {
  // The fixed seed makes a failing round repeat, and the trace names its scene and round.
  engine::random::seed(17);
  for (const char* scene : {"Scene02", "RacingScene02", "RacingArenaScene02", "FreeStyleArenaScene02"}) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(testing::Message() << scene << " " << round);
      const int before = engine::random::range(0, 300);
      load_level(scene, before);
      // In a race 0 leads to a win and 1 to a loss, so both kinds of payout can be drawn.
      deck->PlayerPos = engine::random::range(0, 2);
      const int events = engine::random::range(0, 40);
      for (int i = 0; i < events; ++i) {
        switch (engine::random::range(0, 9)) {
          case 0:
            send(msg::SmashedParts, engine::random::range(1, 60));
            break;
          case 1:
            send(msg::SmashedCar, engine::random::range(1, 60));
            break;
          case 2:
            send(msg::GotCash, 5);
            break;
          case 3:
            send(msg::FrontWheely, engine::random::range(0.2f, 5.0f));
            break;
          case 4:
            send(msg::Airborne, engine::random::range(5, 25));
            break;
          case 5:
            send(msg::Flip);
            break;
          case 6:
            send(msg::BadTakeOff);
            break;  // takes 10 off
          case 7:
            send(msg::BadLanding);
            break;
          default:
            send(msg::Spinning);
            break;
        }
      }
      send(msg::GameWon, engine::random::range(1, 4));
      send(msg::ShowGameOverBack);
      // Long enough for the last row, so the label holds the full total and not a part of it.
      frames(6);
      EXPECT_EQ(text_of(deck->GameOverTotal), "$" + std::to_string(deck->EarnedCash));
      // Bad take-offs can pull EarnedCash below zero, and the saved cash then stops at 0: with 5
      // held and a total of -10, 0 is stored and not -5.
      EXPECT_EQ(stored_cash(), std::max(0, before + deck->EarnedCash));
      EXPECT_EQ(deck->cash, stored_cash());
    }
  }
}

}  // namespace
}  // namespace game::testing_level
