// The event-city level controller on small scenes: its set-up by city and class, the opponent
// choice, the play-time messages of a race, the clock, the bought boost, the finish and the wreck,
// the payout, the video offer and the navigation.
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "game/common/messages.hpp"
#include "game/level/level_end.hpp"
#include "game/level/race_rules.hpp"
#include "offers_fixture.hpp"

namespace game::testing_level {
namespace {

using engine::services::ShowResult;

// Runs the event-city controller from its set-up to the payout or the next scene, with fake
// services and scene loads noted in a list. open writes the cash, city and class before the load,
// since prize, difficulty and opponent are chosen from them. A finish goes through RemoveUI, which
// settles win or loss, then GameWon, then ShowGameOverBack, which pays; a wreck takes the prize at
// GameOver. Tests with a table call SetUp by hand for a case, so that nothing carries over from
// the one before. The opponent and achievement rules are also checked as plain functions, without
// a level.
class EventDeckTest : public OffersTest {
 protected:
  void SetUp() override {
    OffersTest::SetUp();
    // Set again for each case, so a case that switched to the other controller leaves no trace.
    event_deck = true;
    loads.clear();  // a case of a table starts afresh
    builds = 0;
    // The builder just notes the scene's name, which lets a test see where the controller
    // navigated.
    registry.add(std::string(scene::SellectEvent), 210, [this](engine::Engine&) { loads.push_back("SellectEvent"); });
  }
  // The level under `scene_name` for city `city` and class `k` with $`cash` held; the scene's own
  // prize is `scene_prize`, and the parts a test names are set before the controller wakes.
  void open(const std::string& scene_name, int cash, int city = 2, int k = 3, int scene_prize = 77,
            std::function<void(CarDeck&)> more = {}) {
    // Prefs and handoff values go in ahead of load because the controller reads them on waking.
    // The handoff values are static and outlast a level, so they are written anew here.
    engine::Prefs& p = engine::prefs();
    p.set_int("MyCash", cash);
    handoff::SellectEventCityDeck::CurrentState = city;
    handoff::SelectClass::Class = k;
    load(scene_name, [this, scene_prize, more](CarDeck& d) {
      add_offer_parts(d);
      // Remains when no slot or event prize applies. The default of 77 differs from the stored
      // prizes, so a test can tell which source was used.
      d.CurPrize = scene_prize;
      d.RaceResult = label(e, "RaceResult");
      d.GameOverSprite = e.create_object("GameOverSprite");
      d.GameOverSprite->set_active(false);
      d.GameOverBack = e.create_object("GameOverBack");
      d.GameOverBack->set_active(false);
      // Taking the low end of a range makes the opponent the same in each run.
      d.race_draw = [](int lo, int) { return lo; };
      // Comes last so that a test can override what is set above, as the scripted race_draw does.
      if (more) more(d);
    });
  }
  // Valid while event_deck is true; a case that sets it to false must not call this.
  CarDeckEvent& ev() { return static_cast<CarDeckEvent&>(*deck); }
  std::string banner() const { return text_of(deck->WheelyLabel); }
};

// ---- set-up

TEST_F(EventDeckTest, TheDifficultyWordComesFromTheCityAndClassKey) {
  struct Case {
    int stored;  // DifLevel23; -1 absent
    const char* word;
    engine::Color colour;
  };
  const engine::Color scene_colour{0.1f, 0.2f, 0.3f, 1};
  // Only 2 and 3 have a word of their own. At 1, at 0 and without the key, the scene's text and
  // colour must survive, which the marker text and the odd colour make visible.
  const Case cases[] = {{3, "Required", engine::Color::red()},
                        {2, "Recommended", engine::Color::yellow()},
                        {1, "scene text", scene_colour},
                        {0, "scene text", scene_colour},
                        {-1, "scene text", scene_colour}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetUp();
    // The key joins city and class, so 23 is city 2, class 3. For -1 nothing is written, and
    // DifLevel must then be 0.
    if (c.stored >= 0) engine::prefs().set_int("DifLevel23", c.stored);
    engine::prefs().set_int("DifLevel13", 3);  // another city's key plays no part
    open("ARace02", 0, 2, 3, 77, [&](CarDeck& d) {
      d.RequirementLevel->set_text("scene text");
      d.RequirementColor->color = scene_colour;
    });
    EXPECT_EQ(text_of(deck->RequirementLevel), c.word);
    EXPECT_EQ(deck->RequirementColor->color, c.colour);
    EXPECT_EQ(deck->DifLevel, c.stored < 0 ? 0 : c.stored);
    TearDown();
  }
}

TEST_F(EventDeckTest, ThePrizeComesFromTheSlotOfTheCityAndClassOrTheEvent) {
  struct Case {
    const char* name;
    int city, slot;
    bool event;
    int expected;
  };
  // The slot picks the key: slot 2 of city 2, class 3 reads Slot2Prize23, 350. An event goes
  // before the slot, and its key joins city and player level, so EventPrize24 gives 900 although
  // slot 2 is set too.
  const Case cases[] = {
      {"slot 2 of city 2, class 3", 2, 2, false, 350},
      {"slot 0 keeps the scene's prize", 2, 0, false, 77},
      {"slot 4 keeps the scene's prize", 2, 4, false, 77},
      {"an event: the event prize at the player level", 2, 2, true, 900},
      {"no city: the keys carry the digit 0", 0, 1, false, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    engine::Prefs& p = engine::prefs();
    p.set_int("PlayerLevel", 4);
    p.set_int("CurrentSlot" + std::to_string(c.city) + "3", c.slot);
    p.set_int("Slot2Prize23", 350);
    // Slot 4 has a prize stored and is still passed over, so its row shows a limit on the slot
    // number and not just a missing key.
    p.set_int("Slot4Prize23", 444);
    p.set_int("Slot1Prize03", 55);
    p.set_int("EventPrize24", 900);
    if (c.event) p.set_int("IsEvent", 1);
    open("ARace02", 0, c.city, 3);
    EXPECT_EQ(deck->CurPrize, c.expected);
    EXPECT_EQ(text_of(deck->PrizeLabel), "$" + std::to_string(c.expected));
    EXPECT_EQ(text_of(deck->LosingAmountLabel), "- $" + std::to_string(c.expected));
    EXPECT_EQ(p.get_int("IsEvent"), c.event ? 1 : 0);  // never cleared here
    TearDown();
  }
}

TEST_F(EventDeckTest, CashShowsFromTheStartAndAMissingCashIsStoredAsZero) {
  open("ARace01", 1000);
  EXPECT_TRUE(active(deck->Cash));
  EXPECT_EQ(text_of(deck->Cash), "$1000");
  EXPECT_TRUE(active(deck->BoostPurchaseButton));
  EXPECT_TRUE(deck->IsRacing);
  EXPECT_FALSE(deck->IsArena);

  SetUp();
  // open would write MyCash, so this part calls load directly and sets the city itself.
  engine::prefs().delete_key("MyCash");
  handoff::SellectEventCityDeck::CurrentState = 1;
  load("ARace01");
  EXPECT_TRUE(engine::prefs().has_key("MyCash"));
  EXPECT_EQ(engine::prefs().get_int("MyCash"), 0);
  EXPECT_EQ(text_of(deck->Cash), "$0");
  EXPECT_FALSE(active(deck->BoostPurchaseButton));
}

// ---- the opponent

TEST(EventCityOpponent, TheRollPicksTheTruckFromTheRowsFirstRangeOnly) {
  struct Case {
    int c;
    int lo, hi;  // the truck's range, hi excluded
  };
  // The ranges overlap and climb with the roll: 3 allows trucks 0 and 1, 35 allows 4 to 6.
  const Case cases[] = {{3, 0, 2}, {5, 0, 3}, {8, 1, 3}, {12, 1, 4}, {17, 2, 4}, {22, 2, 5}, {27, 3, 6}, {35, 4, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    std::vector<std::pair<int, int>> asked;
    const race::Draw draw = [&](int lo, int hi) {
      asked.emplace_back(lo, hi);
      // The call is noted before this line, so a size of 1 means the first draw, the roll itself;
      // the later draws get their low end.
      return asked.size() == 1 ? c.c : lo;
    };
    const race::Choice ch = race::choose_event(3, 0, false, draw);
    ASSERT_EQ(asked.size(), 7u);  // c, truck, o, t, r, m, n: no s
    // Compares the range asked for and not the truck, since a draw that returns lo would hide a
    // wrong upper end.
    EXPECT_EQ(asked[1], std::make_pair(c.lo, c.hi));
    EXPECT_EQ(ch.c, c.c);
  }
}

TEST(EventCityOpponent, NeverAboveTruckSixInEveryBandAndItsValuesExist) {
  // Seeded so that a failure repeats; the loops make 4 difficulties x 26 levels x 40 = 4160
  // choices.
  engine::random::seed(12345);
  for (int dif = 0; dif <= 3; ++dif)
    for (int pl = 0; pl <= 50; pl += 2)
      for (int i = 0; i < 40; ++i) {
        const race::Choice ch = race::choose_event(dif, pl, false, race::engine_draw());
        ASSERT_GE(ch.truck, 0);
        ASSERT_LE(ch.truck, 6) << "difficulty " << dif << " level " << pl;
        ASSERT_TRUE(race::tuned(ch).has_value());
      }
  // Without a difficulty the third band table applies: at level 5 the roll lies in 20 to 24.
  EXPECT_EQ(race::band(0, 5).lo, 20);
  EXPECT_EQ(race::band(0, 5).hi, 25);
}

TEST_F(EventDeckTest, TheOpponentIsChosenFromTheCityAndClassDifficulty) {
  engine::prefs().set_int("DifLevel23", 1);
  engine::prefs().set_int("PlayerLevel", 0);
  // Seven values in the order the draws are made: the roll 5, truck 2, then the other five. The
  // draw that open sets would not give this roll, so the override has to be in place before the
  // controller wakes.
  open("ARace02", 0, 2, 3, 77, [](CarDeck& d) { d.race_draw = scripted_draws({5, 2, 1, 1, 1, 1, 1}); });
  EXPECT_EQ(deck->AiCurCar, 2);
  EXPECT_EQ(engine::prefs().get_int("AiCurCar"), 2);
}

// ---- play in a race

TEST_F(EventDeckTest, InARaceWheeliesAndFlipsChangeNothingWhileRaceJudgementsCount) {
  open("ARace02", 0);
  for (const char* m : {"FrontWheely", "BackWheely"}) send(m, 3.0f);
  send(msg::Flip);
  send(msg::BackFlip);
  EXPECT_EQ(deck->tally.FrontWheelyCounter + deck->tally.BackWheelyCounter + deck->tally.FlipCounter +
                deck->tally.BackFlipCounter,
            0);
  EXPECT_FALSE(active(deck->WheelyHeader));

  send(msg::PerfectTakeOff);
  EXPECT_EQ(banner(), "Perfect Take Off");
  // The front wheelie sent earlier counted nothing, so this 1 and its 10 come from the perfect
  // take-off, which shares the front wheelie's tally.
  EXPECT_EQ(deck->tally.FrontWheelyCounter, 1);
  EXPECT_EQ(deck->tally.FrontWheelyEarns, 10);
  send(msg::LeftSideWheely, 2.0f);  // counted in races too (queued behind the banner)
  EXPECT_EQ(deck->tally.SideWheelyCounter, 1);
  EXPECT_EQ(deck->tally.SideWheelyEarns, 20);
}

TEST_F(EventDeckTest, QueuedBannersServeInTheirOwnOrderEnglishOnly) {
  engine::prefs().set_int("ArabicLanguage", 1);
  open("ARace02", 0);
  send(msg::CarTotalDamage);  // up first
  send(msg::Airborne, 13);
  send(msg::LeftSideWheely, 1.0f);
  send(msg::BadLanding);
  send(msg::PerfectStartRacing);
  std::vector<std::string> shown{banner()};
  for (int i = 0; i < 4; ++i) {
    // A little over the 2.5 s a banner stays. The looks drift by 0.1 s a time, so the fourth, at
    // 10.4 s, still falls well within the banner that came up at about 10 s.
    frames(2.6f);
    shown.push_back(banner());
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Total Crush!", "Perfect Start", "Bad Landing", "Side Wheelie", "Big Air"}));

  SetUp();
  open("ARace02", 0);
  send(msg::CarTotalDamage);
  // A queued jump becomes Big Air at 13, so 12 here and 13 above stand on either side of the
  // boundary.
  send(msg::Airborne, 12);
  frames(2.6f);
  EXPECT_EQ(banner(), "Air");
}

TEST_F(EventDeckTest, CashSmashesAndMessagesItDoesNotAnswer) {
  open("ARace02", 1000);
  send(msg::GotCash, 25);
  EXPECT_EQ(text_of(deck->Cash), "$1025");
  EXPECT_EQ(deck->EarnedCoins, 25);
  EXPECT_EQ(deck->cash, 1025);

  send(msg::SmashedCar, 6);
  EXPECT_EQ(deck->carsleft, 1);
  EXPECT_EQ(deck->tally.CarsSmashedCounter, 1);
  EXPECT_EQ(deck->tally.CarsSmashedEarns, 6);
  // The 6 is entered under wheel tearing as well as under smashes, but the payout does not add it
  // twice: in the worked payout below, 12 smashes of 5 bring 60.
  EXPECT_EQ(deck->tally.WheelTearsEarns, 6);
  EXPECT_EQ(banner(), "Wheel Tearing");
  send(msg::WheelTearing, 4);
  EXPECT_EQ(deck->tally.WheelTearsEarns, 10);

  for (std::string_view m : {msg::Spinning, msg::AirSpinning, msg::PassedGate}) EXPECT_FALSE(deck->handles(m)) << m;
  EXPECT_EQ(deck->tally.DonutsCounter, 0);
  deck->cars = 9;
  frames(0.1f);
  EXPECT_EQ(text_of(deck->CarsLeftLabel), "1/9");
}

TEST_F(EventDeckTest, TheClockCountsWholeSecondsFromGoWithoutALimit) {
  open("ARace02", 0);
  frames(5);
  EXPECT_EQ(text_of(deck->CurTime), "");  // held until "GO"
  ev().StartRace();
  frames(0.5f);
  EXPECT_EQ(text_of(deck->CurTime), "0:0");
  // 0.5 + 64.6 = 65.1 s since the start, shown as 1:5 without a leading zero. The 5 s before
  // StartRace do not count; with them it would read 1:10.
  frames(64.6f);
  EXPECT_EQ(text_of(deck->CurTime), "1:5");
  frames(300);
  EXPECT_EQ(text_of(deck->CurTime), "6:5");
  EXPECT_NE(deck->CurTime->color, engine::Color::red());
  EXPECT_FALSE(deck->Smashed);
}

TEST_F(EventDeckTest, ABoostCostsAHundredOfTheCashHeldAndIsRefusedBelow) {
  open("ARace02", 150);
  // 150 - 100 leaves 50, in the field and in the prefs alike. That is below the price, so the
  // second purchase changes neither the cash nor the amount of boost.
  deck->PurchaseBoost();
  EXPECT_EQ(deck->BoostAmount, 1);
  EXPECT_EQ(deck->cash, 50);
  EXPECT_EQ(stored_cash(), 50);
  EXPECT_EQ(text_of(deck->Cash), "$150");  // not refreshed by a purchase
  EXPECT_FALSE(active(deck->BoostPurchaseButton));
  deck->PurchaseBoost();
  EXPECT_EQ(deck->BoostAmount, 1);
  EXPECT_EQ(stored_cash(), 50);
}

// ---- the finish

TEST_F(EventDeckTest, RemoveUISettlesTheRaceByThePlayersPosition) {
  struct Case {
    const char* scene;
    bool opponent_first;
    const char* result;
    bool counted;
  };
  // Event01 is no race: its result label stays empty, yet the finish counts as a win.
  const Case cases[] = {
      {"ARace02", false, "Won", true}, {"ARace02", true, "You Lost", false}, {"Event01", false, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.opponent_first ? " lost" : ""));
    SetUp();
    open(c.scene, 500, 2, 3, 200);
    // Has to come before RemoveUI, which is where the order of finish is judged.
    if (c.opponent_first) ev().AIFinished();
    send(msg::RemoveUI);
    EXPECT_TRUE(deck->Smashed);
    EXPECT_EQ(text_of(deck->RaceResult), c.result);
    EXPECT_EQ(deck->Won, c.counted);
    EXPECT_EQ(engine::prefs().get_int("WonCount"), c.counted ? 1 : 0);
    EXPECT_EQ(engine::prefs().get_int("WonGame23"), c.counted ? 1 : 0);
    EXPECT_EQ(text_of(deck->PrizeLabel), c.counted ? "$200" : "-200");
    TearDown();
  }
}

TEST_F(EventDeckTest, TheFifthCountedWinRaisesThePlayerLevelAndMenuLeadsToLevelUp) {
  // One win short of five: RemoveUI brings the count to 5 and the player level to 4, and Menu then
  // leads to LevelUp.
  engine::prefs().set_int("WonCount", 4);
  engine::prefs().set_int("PlayerLevel", 3);
  open("ARace01", 0);
  send(msg::RemoveUI);
  EXPECT_EQ(engine::prefs().get_int("WonCount"), 5);
  EXPECT_EQ(engine::prefs().get_int("PlayerLevel"), 4);
  deck->Menu();
  EXPECT_EQ(loads, std::vector<std::string>{"LevelUp"});

  // A win that is not the fifth raises no level, so the same call leads back to the event menu.
  SetUp();
  open("ARace01", 0);
  send(msg::RemoveUI);
  deck->Menu();  // at once, without a fade
  EXPECT_EQ(loads, std::vector<std::string>{"SellectEvent"});
}

TEST_F(EventDeckTest, TheWorkedPayoutStoresTheCashBeforePlusTheTotalShown) {
  open("Event01", 500, 2, 3, 200);
  // 40 in coins, 12 x 5 for the smashes, 2 x 20 for the flips, the prize of 200 and 2 for each of
  // the 14 smashes and flips make 368; 500 + 368 = 868.
  for (int i = 0; i < 4; ++i) send(msg::GotCash, 10);
  for (int i = 0; i < 12; ++i) send(msg::SmashedCar, 5);
  send(msg::Flip);
  send(msg::Flip);
  // The coins already show in this label, and the saved sum must still contain them once: 868 and
  // not 908.
  EXPECT_EQ(text_of(deck->Cash), "$540");
  send(msg::RemoveUI);
  send(msg::GameWon, 3);
  send(msg::ShowGameOverBack);
  EXPECT_EQ(stored_cash(), 868);
  frames(6);
  EXPECT_EQ(deck->EarnedCash, 368);
  EXPECT_EQ(text_of(deck->GameOverTotal), "$368");
  ASSERT_FALSE(fakes.game->scores.empty());
  EXPECT_EQ(fakes.game->scores.back(), std::make_pair(std::string("DBXScore"), std::int64_t{868}));
  // The "DB" board's achievements of this level's counts.
  bool flip = false, smash = false;
  // Searches the list, since other achievements may be reported beside these two.
  for (const auto& [id, pct] : fakes.game->achievements) {
    flip = flip || id == "DBFirstFlip";
    smash = smash || id == "DBFirst10Smash";
  }
  EXPECT_TRUE(flip && smash);
}

TEST_F(EventDeckTest, AWreckTakesThePrizeButNeverMoreThanTheCashHeld) {
  struct Case {
    int cash, stored;
  };
  for (const Case& c : {Case{500, 300}, Case{50, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.cash);
    SetUp();
    open("ARace02", c.cash, 2, 3, 200);
    send(msg::DisableWheelsFlyStuff);
    send(msg::GameOver);
    send(msg::GameOver);  // once only
    EXPECT_EQ(stored_cash(), c.stored);
    EXPECT_TRUE(active(deck->GameOverSprite));
    EXPECT_EQ(text_of(deck->OfferLabel), "Don't Lose Prize");
    // The offer names the full prize even where less was lost, as with 50 or 0 held.
    EXPECT_EQ(text_of(deck->OfferRewardLabel), "$200");
    TearDown();
  }
}

TEST(EventCityAchievements, BoundariesOfTheDBBoard) {
  struct Case {
    // A pointer to member lets one table reach different counters of the tally.
    int level::StuntTally::*counter;
    int count;
    std::vector<std::string> ids;
  };
  using T = level::StuntTally;
  // A threshold counts once it is reached: 9 smashes give nothing, 10 give the first id. Higher
  // counts keep the lower ids, so 300 brings five, while 4 flips stay at the first.
  const Case cases[] = {
      {&T::CarsSmashedCounter, 9, {}},
      {&T::CarsSmashedCounter, 10, {"DBFirst10Smash"}},
      {&T::CarsSmashedCounter, 300, {"DBFirst10Smash", "DB50Smash", "DB100Smash", "DB200Smash", "DB300Smash"}},
      {&T::AirborneCounter, 20, {"DBFirst10Air", "DB20Air"}},
      {&T::FrontWheelyCounter, 5, {"DBFirstFrontWheelie", "DB5FrontWheelie"}},
      {&T::BackWheelyCounter, 1, {"DBFirstBackWheelie"}},
      {&T::SideWheelyCounter, 10, {"DBFirstSideWheelie", "DB5SideWheelie", "DB10SideWheelie"}},
      {&T::WheelTearsCounter, 10, {"DBFirstWheelTearing", "DB10WheelTearing"}},
      {&T::FlipCounter, 4, {"DBFirstFlip"}},
      {&T::BackFlipCounter, 10, {"DBFirstBackFlip", "DB5BackFlips", "DB10BackFlip"}},
  };
  for (const Case& c : cases) {
    T t;
    t.*c.counter = c.count;
    // Comparing whole lists also catches an extra id or a changed order.
    EXPECT_EQ(level::event_city_achievements(t), c.ids) << c.count;
  }
}

// ---- the video offer

enum class End { WonRace, LostRace, Wreck };
// The last value is a finished video too, but one watched between GameWon and ShowGameOverBack: it
// varies the order of the steps and not the video's answer.
enum class Result { Finished, Skipped, Failed, FinishedBeforePayout };

TEST_F(EventDeckTest, EveryEndAgainstEveryVideoResult) {
  constexpr int kCash = 500, kPrize = 200, kCoins = 100;
  struct Expect {
    int stored, total;
    const char* prize_label;
  };
  // Won: T = 100 coins + 200 prize + bonus 0 = 300. A lost race takes nothing, a wreck $200.
  auto expected = [&](End end, Result r) -> Expect {
    const bool paid = r == Result::Finished || r == Result::FinishedBeforePayout;
    switch (end) {
      case End::WonRace:
        // 500 + 100 + 200 = 800. A finished video pays the whole total of 300 again, coins
        // included, which makes 1100.
        return {kCash + kCoins + kPrize + (paid ? 300 : 0), paid ? 600 : 300, "$200"};
      case End::LostRace:
        // The coins are kept either way, giving 600; a finished video adds the prize that was
        // missed, giving 800.
        return {kCash + kCoins + (paid ? kPrize : 0), kCoins + (paid ? kPrize : 0), paid ? "200" : "-200"};
      case End::Wreck:
        // 500 + 100 - 200 = 400, or 600 with the prize given back. The coins reach the saved cash
        // but not the total, which stays at 0 without a video.
        return {kCash + kCoins - kPrize + (paid ? kPrize : 0), paid ? kPrize : 0, paid ? "200" : "$200"};
    }
    return {};
  };
  for (End end : {End::WonRace, End::LostRace, End::Wreck})
    for (Result r : {Result::Finished, Result::Skipped, Result::Failed, Result::FinishedBeforePayout}) {
      // Reads as two digits, the end and then the result: 21 is a wreck with a skipped video.
      SCOPED_TRACE(static_cast<int>(end) * 10 + static_cast<int>(r));
      SetUp();
      open("ARace02", kCash, 2, 3, kPrize);
      send(msg::GotCash, kCoins);
      fakes.video->set_result(r == Result::Skipped  ? ShowResult::Skipped
                              : r == Result::Failed ? ShowResult::Failed
                                                    : ShowResult::Finished);
      if (end == End::LostRace) ev().AIFinished();
      if (end == End::Wreck) {
        send(msg::DisableWheelsFlyStuff);
        send(msg::GameOver);
      } else {
        send(msg::RemoveUI);
        send(msg::GameWon, 2);
      }
      EXPECT_TRUE(active(deck->OfferPanel));
      EXPECT_EQ(engine::prefs().get_int("CurAdCount"), 1);
      // The reward comes before the payout here, and the sums must match those of a video watched
      // afterwards.
      if (r == Result::FinishedBeforePayout) deck->ShowAds();
      // A wreck settles the cash at GameOver, so there is no payout to run.
      if (end != End::Wreck) {
        send(msg::ShowGameOverBack);
        frames(6);
      }
      if (r != Result::FinishedBeforePayout) deck->ShowAds();
      frames(0.1f);
      const Expect x = expected(end, r);
      EXPECT_EQ(stored_cash(), x.stored);
      EXPECT_EQ(deck->EarnedCash, x.total);
      EXPECT_EQ(text_of(deck->PrizeLabel), x.prize_label);
      EXPECT_FALSE(active(deck->OfferPanel));
      EXPECT_TRUE(loads.empty());  // no result navigates
      // One reward a level: after a paid video no second offer opens.
      if (end != End::Wreck) {
        // The payout opens the offer again and the count becomes 2, unless the video was already
        // paid, when it stays at 1.
        EXPECT_EQ(engine::prefs().get_int("CurAdCount"), r == Result::FinishedBeforePayout ? 1 : 2);
      }
      TearDown();
    }
}

// One rule for both controllers: the offer's no between "GameWon" and "ShowGameOverBack" runs
// the payout's step 0 first, and the payout that follows pays nothing twice.
TEST_F(EventDeckTest, AnEarlyNoKeepsTheLevelsEarningsAndPrize) {
  struct Case {
    bool event;
    const char* scene;
    const char* target;
  };
  for (const Case& c : {Case{true, "ARace02", "Menu"}, Case{false, "RacingScene02", "Sellect2"}}) {
    SCOPED_TRACE(c.scene);
    SetUp();
    event_deck = c.event;
    if (c.event) {
      open(c.scene, 500, 2, 3, 200);
    } else {
      open_level(c.scene, 500, 200);
    }
    send(msg::GotCash, 40);
    send(msg::SmashedCar, 5);
    if (c.event) send(msg::RemoveUI);
    send(msg::GameWon, 3);
    deck->RemovePanel();                                 // before "ShowGameOverBack"
    // For the event level this is 500 + 40 + 5 + 2 + 200 = 747.
    const int kept = 500 + 40 + 5 + 2 + deck->CurPrize;  // the cash, the coins, the smash, its bonus
    EXPECT_EQ(deck->CurPrize, c.event ? 200 : deck->CurPrize);
    EXPECT_EQ(stored_cash(), kept);
    // The event controller navigates at once, while the other fades first, which leaves time for
    // the payout to start.
    if (!c.event) {
      send(msg::ShowGameOverBack);  // the fade still runs: the payout starts, paying nothing more
      frames(0.2f);
      EXPECT_EQ(stored_cash(), kept);
      frames(1.5f);
    }
    EXPECT_EQ(loads, std::vector<std::string>{c.target});
    TearDown();
  }
}

// ---- navigation

TEST_F(EventDeckTest, NavigationLoadsAtOnceAndTheTwoTimedRoutines) {
  open("ARace02", 0);
  deck->Restart();
  // open builds the level once and Restart builds it a second time.
  EXPECT_EQ(builds, 2);  // the level again, by its build index

  SetUp();
  open("ARace02", 0);
  deck->LoadSellect2();
  // The looks at 0.45 s and 0.55 s bracket the load, which shows that this routine waits.
  frames(0.45f);
  EXPECT_TRUE(loads.empty());
  frames(0.1f);
  EXPECT_EQ(loads, std::vector<std::string>{"Sellect2"});

  SetUp();
  open("ARace02", 0);
  deck->GoToMenuAfterTutorial();
  // The label is put at 0 although the scene's prize was 77.
  EXPECT_EQ(text_of(deck->LosingAmountLabel), "- $0");
  // The load falls between 1.9 s and 2.1 s after the call.
  frames(1.9f);
  EXPECT_TRUE(loads.empty());
  frames(0.2f);
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

}  // namespace
}  // namespace game::testing_level
