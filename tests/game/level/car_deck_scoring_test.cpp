// CarDeck's play-time messages in a loaded level: earnings through the messages, the banner shown
// or queued and served in order, the end of the level, free-style points, smashes and gates.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "level_fixture.hpp"

namespace game::testing_level {
namespace {

// Records the banners a test brings up, so it can check their texts and times after the fact. A
// test sends messages to the deck, calls note_banner() once to catch a banner that went up at
// once, then lets watch_banner() step the game and look again after each frame. was_up_ and
// timer_seen_ hold what the last look saw, so a banner is noted once however many frames it stays
// up.
class ScoringTest : public LevelTest {
 protected:
  // The banner's texts as it shows them, with the game time they went up.
  struct Shown {
    std::string text;
    float at;
  };
  void watch_banner(float seconds) {
    // Looks after each sixtieth of a second, so a noted time can be late by up to one frame. Tests
    // that compare times have to allow for that.
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
      e.step(1.0f / 60.0f);
      note_banner();
    }
  }
  // A banner went up when the header came on or its timer moved on.
  void note_banner() {
    const bool up = header->active_self();
    // The header alone is not enough: when a queued banner takes over from the one before, the
    // header can stay on and just the timer changes. The exact float comparison is fine because
    // timer_seen_ is a plain copy of the same field.
    if (up && (!was_up_ || deck->banner.WheelyHeaderTimer != timer_seen_)) {
      shown.push_back({text_of(deck->WheelyLabel), engine::Time::time()});
    }
    // Both are stored even when nothing was noted. Without was_up_ going back to false between
    // banners, a later one with the same timer value would be missed.
    timer_seen_ = deck->banner.WheelyHeaderTimer;
    was_up_ = up;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Shown& s : shown) out.push_back(s.text);
    return out;
  }

  std::vector<Shown> shown;
  bool was_up_ = false;
  float timer_seen_ = 0;
};

// The front wheelie rows fit five per unit with halves rounded to even: 2.5 makes 12.5 and counts
// as 12, 3.9 makes 19.5 and counts as 20. The 10.0 row stops at 20 too, so there the limit decides
// and not the rate. The 6.0 and 5.0 rows for the back and side pin their larger limits, 30 and 40.
TEST_F(ScoringTest, WheelieEarningsThroughTheMessages) {
  struct Case {
    const char* message;
    engine::Value value;
    // A pointer to member lets one loop check a different tally field for each row.
    int level::StuntTally::*earns;
    int earned;
  };
  const Case cases[] = {
      {"FrontWheely", 3.9f, &level::StuntTally::FrontWheelyEarns, 20},
      {"FrontWheely", 2.5f, &level::StuntTally::FrontWheelyEarns, 12},
      {"FrontWheely", 10.0f, &level::StuntTally::FrontWheelyEarns, 20},
      {"FrontWheely", 2, &level::StuntTally::FrontWheelyEarns, 10},  // an int sent is the same number
      {"BackWheely", 1.5f, &level::StuntTally::BackWheelyEarns, 10},
      {"BackWheely", 6.0f, &level::StuntTally::BackWheelyEarns, 30},
      {"LeftSideWheely", 0.25f, &level::StuntTally::SideWheelyEarns, 2},
      {"LeftSideWheely", 5.0f, &level::StuntTally::SideWheelyEarns, 40},
  };
  load("Scene01");
  for (const Case& c : cases) {
    // The rows share one level and the earnings add up across them, so each row is judged by the
    // difference from this copy and not by the total.
    level::StuntTally before = deck->tally;
    send(c.message, c.value);
    EXPECT_EQ(deck->tally.*c.earns - before.*c.earns, c.earned) << c.message;
  }
  // Each message counts once whatever it earned: four front, two back and two side rows.
  EXPECT_EQ(deck->tally.FrontWheelyCounter, 4);
  EXPECT_EQ(deck->tally.BackWheelyCounter, 2);
  EXPECT_EQ(deck->tally.SideWheelyCounter, 2);
}

// The limit between the two texts depends on the path. Shown at once, 9 is still "Air" and 10 is
// "Big Air"; queued behind another banner, 12 is still "Air" and 13 is the first "Big Air".
TEST_F(ScoringTest, AirborneShownAtOnceOrQueued) {
  struct Case {
    int value;
    bool queued;
    const char* text;
  };
  for (const Case c :
       {Case{9, false, "Air"}, Case{10, false, "Big Air"}, Case{12, true, "Air"}, Case{13, true, "Big Air"}}) {
    SCOPED_TRACE(c.value);
    load("Scene01");
    // The test object lives through all four rows, while each load brings a new level. What the
    // last row recorded has to go, or its timer and texts would be taken for this row's.
    shown.clear();
    was_up_ = false;
    timer_seen_ = 0;
    // The flip takes the banner first, so the Airborne message that follows has to wait its turn.
    if (c.queued) send("Flip");
    send("Airborne", c.value);
    note_banner();
    watch_banner(3);
    ASSERT_FALSE(shown.empty());
    // The last text is the one to check: in the queued rows "Flip" comes before it. Three seconds
    // of watching are enough because a waiting banner follows after two and a half.
    EXPECT_EQ(shown.back().text, c.text);
    EXPECT_EQ(deck->tally.AirborneEarns, c.value);
  }
}

// The back flip holds the banner, the first flip waits, and the second finds one of its kind
// waiting already. It adds no banner but is still tallied, at 20 a flip.
TEST_F(ScoringTest, TwoFlipsWhileABannerIsUpGiveOneBannerAndCountTwice) {
  load("Scene01");
  send("BackFlip");
  send("Flip");
  send("Flip");
  note_banner();
  // Long enough for three banners of 2.5 seconds, so a second "Flip" would be seen if it were
  // queued.
  watch_banner(8);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Back Flip", "Flip"}));
  EXPECT_EQ(deck->tally.FlipCounter, 2);
  EXPECT_EQ(deck->tally.FlipEarns, 40);
}

// The flip is sent before the front wheelie but shown after it. Waiting banners are served in an
// order of their own, not in the order they were sent.
TEST_F(ScoringTest, QueuedBannersFollowInOrderTwoAndAHalfSecondsApart) {
  load("Scene01");
  send("CarTotalDamage");  // up first
  send("Flip");
  send("FrontWheely", 1.0f);
  note_banner();
  watch_banner(10);
  // An assert and not an expect, because the lines below index the second and third entries.
  ASSERT_EQ(texts(), (std::vector<std::string>{"Total Crush!", "Front Wheelie", "Flip"}));
  // A banner can only change on a frame, so the gap may be off by one frame; the small extra
  // covers float rounding in the summed time.
  EXPECT_NEAR(shown[1].at - shown[0].at, 2.5f, 1.0f / 60.0f + 1e-4f);
  EXPECT_NEAR(shown[2].at - shown[1].at, 2.5f, 1.0f / 60.0f + 1e-4f);
  EXPECT_TRUE(header_animator->is_in_state("WheelyAnim"));
  EXPECT_FALSE(header->active_self());  // and gone after the last
}

TEST_F(ScoringTest, BannersInArabic) {
  engine::prefs().set_bool("ArabicLanguage", true);
  load("Scene01");
  send("BadLanding");
  EXPECT_EQ(text_of(deck->WheelyLabel), "هيوط غير موفق");
  EXPECT_TRUE(deck->WheelyLabel->arabic_form.has_value());
  // This one waits behind the landing banner, so its text is up only after the next three seconds.
  // At 15 it is above the queued limit of 12 and gets the text for a big jump.
  send("Airborne", 15);
  watch_banner(3);
  EXPECT_EQ(text_of(deck->WheelyLabel), "قفزه كبيره");
  // Lets the jump's banner run out. A shift judgement that arrives while a banner is up is
  // dropped, so sending it sooner would leave the Arabic text standing.
  watch_banner(3);
  send("GoodShifts", 1.0f);  // English only
  EXPECT_EQ(text_of(deck->WheelyLabel), "Good Shift");
  // The label is reused, so the Arabic form of the last banner has to be cleared when an English
  // text goes in.
  EXPECT_FALSE(deck->WheelyLabel->arabic_form.has_value());
}

// Once Smashed is set, the stunt messages neither tally nor show a banner, while landing
// judgements and smashes still do both or at least count. The wreck alone does not make the level
// won.
TEST_F(ScoringTest, AfterTheWreckStuntsChangeNothingButRaceJudgingCounts) {
  load("Scene01");
  send("DisableWheelsFlyStuff");
  EXPECT_TRUE(deck->Smashed);
  EXPECT_FALSE(deck->Won);
  const level::StuntTally before = deck->tally;
  send("FrontWheely", 3.0f);
  send("Flip");
  send("Airborne", 12);
  send("WheelTearing", 9.0f);
  send("CarTotalDamage");
  // None of the five messages above may bring the banner up; the next step relies on it being
  // down.
  EXPECT_FALSE(header->active_self());
  EXPECT_EQ(deck->tally.FrontWheelyCounter, before.FrontWheelyCounter);
  EXPECT_EQ(deck->tally.FlipEarns, 0);
  EXPECT_EQ(deck->tally.AirborneCounter, 0);
  EXPECT_EQ(deck->tally.WheelTearsEarns, 0);

  send("PerfectLanding");
  EXPECT_TRUE(header->active_self());
  EXPECT_EQ(text_of(deck->WheelyLabel), "Perfect Landing");
  // The landing judgement has no earnings field of its own here: its 10 goes into the back wheelie
  // earnings.
  EXPECT_EQ(deck->tally.BackWheelyEarns, 10);
  // Twice the 2.5 seconds a banner gets while the level runs.
  frames(5);
  EXPECT_TRUE(header->active_self());  // the per-frame work has stopped: it stays up

  // Smashes still count; the torn wheel of a big one is a stunt and does not.
  send("SmashedCar", 8);
  // In a running level a smash of 6 is already enough to tear a wheel, so 8 would have done so
  // here.
  EXPECT_EQ(deck->tally.CarsSmashedEarns, 8);
  EXPECT_EQ(deck->tally.WheelTearsCounter, 0);
}

TEST_F(ScoringTest, TheWreckHidesTheDrivingDisplay) {
  load("Scene01");
  // Turns the particles on first; otherwise finding them off after the wreck would prove nothing.
  send("BoostOn");
  EXPECT_TRUE(active(deck->BoostParticles));
  send("DisableWheelsFlyStuff");
  EXPECT_FALSE(active(deck->BoostParticles));
  EXPECT_FALSE(active(deck->BoostPurchaseButton));
  for (const auto& o : deck->DashToDisable) EXPECT_FALSE(active(o));
  EXPECT_FALSE(active(deck->CameraButton));
  EXPECT_FALSE(active(deck->CarsLeftLabel));
  EXPECT_FALSE(active(deck->CurTime));
  EXPECT_FALSE(active(deck->Stars));
}

TEST_F(ScoringTest, RemoveUIHidesTheButtonsAndDashboard) {
  // Sets the flag before the level starts, so the message has something to clear.
  load("Scene01", [](CarDeck& d) { d.RaceStarted = true; });
  engine::log::Capture log;
  send("RemoveUI");
  EXPECT_TRUE(log.contains("Removing UI"));
  EXPECT_FALSE(deck->RaceStarted);
  EXPECT_FALSE(active(deck->BoostOwnedAmount));
  EXPECT_FALSE(active(deck->CameraButton));
  for (const auto& o : deck->DashToDisable) EXPECT_FALSE(active(o));
  // Taking the display away is not a wreck: stunts go on counting afterwards.
  EXPECT_FALSE(deck->Smashed);
}

// The same flip in three kinds of level. Only the free-style arena gives points, rewrites the
// label and plays the sound; the race arena uses the same label for the position, so "0/2" must
// stay as it was.
TEST_F(ScoringTest, FreeStylePointsOnlyInFreeStyleArenas) {
  struct Case {
    const char* scene;
    int points;
    const char* label;
  };
  for (const Case c :
       {Case{"FreeStyleArenaScene01", 3, "3/25"}, Case{"RacingArenaScene01", 0, "0/2"}, Case{"Scene01", 0, ""}}) {
    SCOPED_TRACE(c.scene);
    // Deck 1 asks for 25 points, the second number in the label.
    handoff::SellectControlDeck::CurrentState = 1;
    load(c.scene);
    // Drops the sounds played while loading, so the list below holds only what the flip caused.
    mixer.clear_played();
    send("Flip");
    EXPECT_EQ(deck->Points, c.points);
    EXPECT_EQ(text_of(deck->Cash), c.label);
    const bool scored = c.points > 0;
    EXPECT_EQ(cash_animator->is_in_state("EarnPopUp"), scored);
    EXPECT_EQ(one_shots(), scored ? std::vector<std::string>{"Points"} : std::vector<std::string>{});
  }
}

// The trailing numbers are the points of each message: 2 + 2 + 2 + 1 + 1 + 3 + 1 + 1 = 13. Points
// do not follow the tally: a spin gives 1 point but earns 20.
TEST_F(ScoringTest, PointsPerStuntInAFreeStyleArena) {
  handoff::SellectControlDeck::CurrentState = 2;
  load("FreeStyleArenaScene02");
  send("FrontWheely", 1.0f);     // 2
  send("BackWheely", 1.0f);      // 2
  send("LeftSideWheely", 1.0f);  // 2
  send("WheelTearing", 3.0f);    // 1
  send("Airborne", 4);           // 1
  send("BackFlip");              // 3
  send("Spinning");              // 1
  send("AirSpinning");           // 1
  send("CarTotalDamage");        // none
  EXPECT_EQ(deck->Points, 13);
  EXPECT_EQ(text_of(deck->Cash), "13/30");
  EXPECT_EQ(deck->tally.DonutsEarns, 20);
  EXPECT_EQ(deck->tally.AirSpinEarns, 20);
}

// A smash of 6 also counts as a wheel tear worth the same 6, and the tear's text is the one on the
// banner. A smash of 5 stays a plain smash, which puts the limit between them.
TEST_F(ScoringTest, ABigSmashAlsoTearsAWheel) {
  load("Scene01");
  send("SmashedCar", 6);
  EXPECT_EQ(deck->carsleft, 1);
  EXPECT_EQ(deck->tally.CarsSmashedCounter, 1);
  EXPECT_EQ(deck->tally.CarsSmashedEarns, 6);
  EXPECT_EQ(deck->tally.WheelTearsCounter, 1);
  EXPECT_EQ(deck->tally.WheelTearsEarns, 6);
  EXPECT_EQ(text_of(deck->WheelyLabel), "Wheel Tearing");

  send("SmashedCar", 5);
  EXPECT_EQ(deck->carsleft, 2);
  EXPECT_EQ(deck->tally.CarsSmashedEarns, 11);
  EXPECT_EQ(deck->tally.WheelTearsCounter, 1);

  // Smashed parts add to the same count and earnings, 11 + 4 = 15, but are not a car, so carsleft
  // stays at 2.
  send("SmashedParts", 4);
  EXPECT_EQ(deck->carsleft, 2);
  EXPECT_EQ(deck->tally.CarsSmashedCounter, 3);
  EXPECT_EQ(deck->tally.CarsSmashedEarns, 15);
}

TEST_F(ScoringTest, ArenaSmashesDoNotCountCarsLeft) {
  load("FreeStyleArenaScene01");
  send("SmashedCar", 3);
  EXPECT_EQ(deck->carsleft, 0);
  EXPECT_EQ(deck->tally.CarsSmashedCounter, 1);
}

// With two gates shown at the start, each pass opens the one after next: the first pass leaves 7
// to go and shows gate 2, the sixth leaves 2 and shows gate 7. The seventh would ask for gate 8,
// which does not exist, and the eighth ends the run with a sound of its own.
TEST_F(ScoringTest, GatesOfARaceArena) {
  load("RacingArenaScene01", [this](CarDeck& d) {
    // The count and the list have to be in place before the level starts, so they are set in the
    // load hook.
    d.GatesNumber = 8;
    for (int i = 0; i < 8; ++i) {
      engine::GameObject* gate = e.create_object("Gate" + std::to_string(i));
      gate->set_active(i < 2);  // gates 0 and 1 show from the countdown
      d.Gates.push_back(gate);
    }
  });
  auto shown_gates = [&] {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i)
      if (active(deck->Gates[i])) out.push_back(i);
    return out;
  };
  mixer.clear_played();
  send("PassedGate");
  EXPECT_EQ(deck->GatesNumber, 7);
  EXPECT_EQ(shown_gates(), (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < 5; ++i) send("PassedGate");
  EXPECT_EQ(deck->GatesNumber, 2);
  EXPECT_EQ(shown_gates(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  send("PassedGate");  // the seventh shows nothing more
  EXPECT_EQ(deck->GatesNumber, 1);
  send("PassedGate");
  EXPECT_EQ(deck->GatesNumber, 0);
  const std::vector<std::string> played = one_shots();
  // Asserted because played[7] is read below.
  ASSERT_EQ(played.size(), 8u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(played[i], "Gate");
  EXPECT_EQ(played[7], "GateEnd");
}

// Nine passes with a single gate in the list: the index of the gate to show soon runs past the
// end. The count must still go down to zero without touching a gate that is not there.
TEST_F(ScoringTest, AGateCountAboveTheSceneGatesShowsNothingOutOfRange) {
  load("RacingArenaScene01", [this](CarDeck& d) {
    d.GatesNumber = 9;
    d.Gates.push_back(e.create_object("OnlyGate"));
  });
  for (int i = 0; i < 9; ++i) send("PassedGate");
  EXPECT_EQ(deck->GatesNumber, 0);
}

TEST_F(ScoringTest, GatesCountOnlyInRaceArenas) {
  load("Scene01", [](CarDeck& d) { d.GatesNumber = 3; });
  send("PassedGate");
  EXPECT_EQ(deck->GatesNumber, 3);
}

// GotCash adds up, 25 + 10 = 35, while carsCount replaces the number. The 999 of ShowCashEarned
// must not find its way into EarnedCoins.
TEST_F(ScoringTest, CashCarsAndTheOlderTrucksTally) {
  load("Scene01");
  engine::log::Capture log;
  send("GotCash", 25);
  send("GotCash", 10);
  send("carsCount", 14);
  send("ShowCarsDestroyed", 12);
  send("ShowBonus", 300);
  send("ShowCashEarned", 999);
  send("ShowTotalTime");
  EXPECT_EQ(deck->EarnedCoins, 35);
  EXPECT_EQ(deck->cars, 14);
  EXPECT_TRUE(log.contains("cars counts: 14"));
  EXPECT_EQ(text_of(deck->GameOverCarsDestroyed), "12");
  EXPECT_TRUE(active(deck->GameOverCarsDestroyed));
  EXPECT_EQ(text_of(deck->GameOverBonus), "300");
  EXPECT_TRUE(active(deck->GameOverBonus));
}

TEST_F(ScoringTest, RaceArenaCoinsMoveTheCoinChain) {
  // Stands in for the coin chain and counts the calls that reach it.
  struct Chain final : engine::Behaviour, level::CoinChain {
    void CollectedCoin() override { ++collected; }
    int collected = 0;
  };
  Chain* chain = nullptr;
  // Builds the scene itself and not through load(), because the chain has to be on the truck
  // before the level starts. The truck owns the component; the pointer is only for looking at it.
  registry.add("RacingArenaScene02", 1, [&](engine::Engine& eng) {
    build_scene(eng);
    chain = truck->add_component<Chain>();
  });
  ASSERT_TRUE(e.load_scene("RacingArenaScene02"));
  // start() runs in the first frame, so the deck is not ready for messages until one step is done.
  e.step(1.0f / 60.0f);
  send("GotCash", 5);
  // One call for a message, not one for each of its 5 coins.
  EXPECT_EQ(chain->collected, 1);
  EXPECT_EQ(deck->EarnedCoins, 5);
}

// The flip holds the banner, so both shift judgements are tallied without being shown, while the
// perfect start waits its turn. The amounts are limited per message: 50 counts as 20 and 700 as
// 600.
TEST_F(ScoringTest, UnsentShiftJudgingIsTalliedAndDroppedWhileUp) {
  load("Scene01");
  send("Flip");
  send("PerfectShifts", 50);
  send("GoodShifts", 1.0f);
  send("PerfectStart", 700);
  watch_banner(8);
  EXPECT_EQ(deck->tally.PerfectShiftEarn, 20);
  EXPECT_EQ(deck->tally.GoodShiftsEarn, 7);
  EXPECT_EQ(deck->tally.PerfectStartEarn, 600);
  // No smash was sent: one of the judgements above counts here.
  EXPECT_EQ(deck->tally.CarsSmashedCounter, 1);
  EXPECT_EQ(text_of(deck->WheelyLabel), "Perfect Start");  // queued; the shifts were dropped
  send("DisableWheelsFlyStuff");
  send("PerfectStart", 10);
  // 600 + 10: the limit applies to each message and not to the sum.
  EXPECT_EQ(deck->tally.PerfectStartEarn, 610);  // tallied after the end, no banner
}

// Three bad take-offs bring the flip earnings to -30, so earnings may go below zero and the
// counter still goes up. The two start judgements go to the side wheelie earnings instead and
// leave 20 there between them.
TEST_F(ScoringTest, BadJudgementsSubtract) {
  load("Scene01");
  for (int i = 0; i < 3; ++i) send("BadTakeOff");
  send("BadStartRacing");
  send("PerfectStartRacing");
  EXPECT_EQ(deck->tally.FlipEarns, -30);
  EXPECT_EQ(deck->tally.FlipCounter, 3);
  EXPECT_EQ(deck->tally.SideWheelyEarns, 20);
}

}  // namespace
}  // namespace game::testing_level
