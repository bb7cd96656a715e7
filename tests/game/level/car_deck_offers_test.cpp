// CarDeck's buttons in a loaded level: the bought boost and its use, the restart and menu offers
// (never below zero, each act once per opening), where every navigation button leads and when,
// leaving the multiplayer level in each network state, the camera buttons, the offer text, and
// the rewarded video that pays only when it finishes.
#include <gtest/gtest.h>
#include <functional>

#include "engine/core/log.hpp"
#include "offers_fixture.hpp"

namespace game::testing_level {
namespace {

using engine::services::NetState;
using engine::services::ShowResult;

// ---- the bought boost

struct BoostCase {
  // Cash and Geez held when the level opens. The table implies the prices: $100, or 2 Geez when
  // less than $100 is held.
  int cash, geez;
  // What must remain after one press, and how many boosts it bought: 1 when paid, 0 when refused.
  int cash_after, geez_after, boosts;
  bool buy_shown;  // the purchase button after the press
};

class BoostPurchase : public OffersTest, public testing::WithParamInterface<BoostCase> {};

// Cash goes first: 100 cash and 1 Geez become 0 and 1. Below $100 the Geez pay: 50 cash and 5 Geez
// become 50 and 3. With neither price met, nothing is taken. Afterwards the purchase button stays
// only if one more boost could be paid, so 250 cash keeps it (150 left) and 150 cash loses it (50
// left).
TEST_P(BoostPurchase, PaysByCashThenGeezOrRefuses) {
  const BoostCase& c = GetParam();
  open_level("Scene01", c.cash, 200, c.geez);
  // Drops what was played while the level opened, so the CashRegister count below comes from the
  // press alone.
  mixer.clear_played();
  deck->PurchaseBoost();
  // The deck's own fields and the stored values are both checked: a payment that reached only one
  // of them would show a wrong sum now or in the next level.
  EXPECT_EQ(deck->cash, c.cash_after);
  EXPECT_EQ(stored_cash(), c.cash_after);
  EXPECT_EQ(deck->Geez, c.geez_after);
  EXPECT_EQ(stored_geez(), c.geez_after);
  EXPECT_EQ(deck->BoostAmount, c.boosts);
  EXPECT_EQ(active(deck->BoostPurchaseButton), c.buy_shown);
  EXPECT_EQ(active(deck->BoostOwnedAmount), c.boosts > 0);
  EXPECT_EQ(text_of(deck->BoostAmountLabel), c.boosts > 0 ? std::to_string(c.boosts) : "");
  // One sound per boost bought, so a refused press must be silent.
  EXPECT_EQ(count_of(one_shots(), "CashRegister"), c.boosts);
}

// The rows sit on the edges of both prices: exactly $100, exactly 2 Geez, and 1 Geez, which is one
// too few.
INSTANTIATE_TEST_SUITE_P(Table, BoostPurchase,
                         testing::Values(BoostCase{150, 0, 50, 0, 1, false},  // "cash $50", one boost
                                         BoostCase{250, 0, 150, 0, 1, true},  // another can be paid
                                         BoostCase{100, 1, 0, 1, 1, false},
                                         BoostCase{50, 2, 50, 0, 1, false},  // by Geez
                                         BoostCase{50, 5, 50, 3, 1, true},
                                         BoostCase{50, 1, 50, 1, 0, false},  // refused and hidden
                                         BoostCase{0, 0, 0, 0, 0, false}));

// Two boosts at $100 leave 100 of the 300. Each use then takes one off the count, from 2 to 1 to
// 0, and the owned display hides at 0 while its label still reads "0".
TEST_F(OffersTest, ABoughtBoostIsUsedOnceEachAndTheButtonGoesAtZero) {
  open_level("Scene01", 300, 200);
  deck->PurchaseBoost();
  deck->PurchaseBoost();
  EXPECT_EQ(stored_cash(), 100);
  mixer.clear_played();
  // The use is compared with the whole list of messages, so earlier ones must be gone.
  truck_messages->got.clear();

  deck->UsePurchasedBoost();
  EXPECT_EQ(truck_messages->got, std::vector<std::string>{"BoostOn"});
  EXPECT_EQ(effects_played(), std::vector<std::string>{"BoostSound"});
  EXPECT_EQ(text_of(deck->BoostAmountLabel), "1");
  EXPECT_TRUE(active(deck->BoostOwnedAmount));
  EXPECT_TRUE(active(deck->BoostParticles)) << "the controller's own boost shows its jet";

  deck->UsePurchasedBoost();
  EXPECT_EQ(text_of(deck->BoostAmountLabel), "0");
  EXPECT_FALSE(active(deck->BoostOwnedAmount));
  deck->UsePurchasedBoost();  // none left: nothing
  EXPECT_EQ(deck->BoostAmount, 0);
  // Still two messages and two sounds after three presses: the third press neither boosted nor
  // played, besides leaving the count at 0 and not at -1.
  EXPECT_EQ(truck_messages->got.size(), 2u);
  EXPECT_EQ(effects_played().size(), 2u);
}

// ---- the restart and menu offers

struct MoneyOfferCase {
  bool restart;  // else the menu offer
  // The prize is the most an offer may take; the cash held is the other limit.
  int cash, prize;
  // Cash less the smaller of cash and prize: 300 with a prize of 200 leaves 100, and 50 leaves 0.
  int after_offer;
};

// The helpers pick the restart or the menu side by the case's flag, so both offers go through the
// same steps and must keep the same rules.
class MoneyOffers : public OffersTest, public testing::WithParamInterface<MoneyOfferCase> {
 protected:
  void offer() { GetParam().restart ? deck->RestartOffer() : deck->MenuOffer(); }
  void yes() { GetParam().restart ? deck->RestartOfferYes() : deck->MenuOfferYes(); }
  CarDeck::Object panel() const { return GetParam().restart ? deck->RestartOfferPanel : deck->MenuOfferPanel; }
};

// The yes must return what was really taken, not the prize. With 50 held and a prize of 200 the
// offer takes 50, so the yes brings the cash back to 50; returning the prize would make 200 out of
// 50.
TEST_P(MoneyOffers, TakeAtMostTheCashHeldAndTheYesGivesBackExactlyThat) {
  const MoneyOfferCase& c = GetParam();
  open_level("Scene01", c.cash, c.prize);
  // With $100 or more the boost button must be visible now, otherwise finding it hidden after the
  // offer would prove nothing.
  EXPECT_TRUE(active(deck->BoostPurchaseButton) || c.cash < 100);
  mixer.clear_played();
  offer();
  offer();  // a second tap in the same frame takes nothing more
  EXPECT_EQ(stored_cash(), c.after_offer);
  EXPECT_EQ(deck->cash, c.after_offer);
  EXPECT_TRUE(active(panel()));
  EXPECT_FALSE(active(deck->RestartButton));
  EXPECT_FALSE(active(deck->MenuButton));
  EXPECT_FALSE(active(deck->BoostPurchaseButton));
  // One sound for two taps: the second tap is refused as a whole, not just charged nothing.
  EXPECT_EQ(count_of(one_shots(), "CashRegister"), 1);

  yes();
  yes();  // gives back once
  EXPECT_EQ(stored_cash(), c.cash);
  EXPECT_FALSE(active(panel()));
  EXPECT_EQ(count_of(one_shots(), "CashRegister"), 2);
  frames(1.1f);
  // A restart shows as a second build, the first being the one from open_level; going to the menu
  // shows in the list of loaded scenes.
  if (c.restart) {
    EXPECT_EQ(builds, 2) << "the level loads again";
  } else {
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
  }
  // Read again after the scene change, so that leaving the level cannot take or add money either.
  EXPECT_EQ(stored_cash(), c.cash);
}

// The last row has no prize: the offer still opens, hides the buttons and sounds, but the 200 stay
// 200. The row with no cash does the same for an empty purse.
INSTANTIATE_TEST_SUITE_P(Table, MoneyOffers,
                         testing::Values(MoneyOfferCase{true, 300, 200, 100}, MoneyOfferCase{false, 300, 200, 100},
                                         MoneyOfferCase{true, 50, 200, 0},  // never below zero
                                         MoneyOfferCase{false, 50, 200, 0}, MoneyOfferCase{true, 0, 200, 0},
                                         MoneyOfferCase{false, 200, 0, 200}));

// The two offers run in a row over one stored sum: 300 less the prize of 200 leaves 100, and in
// the reloaded level the menu offer can take only those 100, which leaves 0.
TEST_F(OffersTest, TheNoButtonGoesOnWithThePrizeGone) {
  open_level("Scene01", 300, 200);
  deck->RestartOffer();
  deck->RestartOfferNo();
  deck->RestartOfferYes();  // the panel is closed: nothing comes back
  EXPECT_EQ(stored_cash(), 100);
  frames(1.1f);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(stored_cash(), 100);

  deck->MenuOffer();  // the reloaded level, $100 held
  deck->MenuOfferNo();
  frames(1.1f);
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
  EXPECT_EQ(stored_cash(), 0);
}

// ---- navigation

struct NavigationCase {
  // Used in failure messages only. The test names are built from the case's index, because gtest
  // allows no spaces or punctuation in them.
  const char* name;
  // The button as a member function pointer, so a row can name any handler that takes no
  // arguments.
  void (CarDeck::*press)();
  bool level_up = false;  // `GoToLevelUpScene`
  bool won = false;
  const char* target;  // "" none, "level" the level again
  float at = 0.5f;     // seconds from the press to the load
  // Whether the screen must be nearly covered just before the load; when false it must not be
  // darkened at all.
  bool fade = true;
};

class Navigation : public OffersTest, public testing::WithParamInterface<NavigationCase> {};

// The load time is checked from both sides: nothing has loaded about 0.03 s before it, and the
// scene has loaded about 0.03 s after it. A change to a delay or fade length in the deck therefore
// needs the same change in the table.
TEST_P(Navigation, EachButtonLeadsToItsSceneAtItsTime) {
  const NavigationCase& c = GetParam();
  open_level("Scene01", 500, 200);
  frames(0.6f);  // the entry fade is over
  ASSERT_EQ(fader->alpha(), 0.0f);
  deck->GoToLevelUpScene = c.level_up;
  deck->Won = c.won;
  std::invoke(c.press, deck);
  // Whole steps of 1/60 s. For 0.5 s this is 0.47 x 60 = 28.2, so 28 steps or 0.467 s; the 0.06 s
  // further down then passes 0.5 s.
  const int before = static_cast<int>(std::lround((c.at - 0.03f) * 60));
  for (int i = 0; i < before; ++i) e.step(1.0f / 60.0f);
  EXPECT_TRUE(loads.empty()) << c.name;
  EXPECT_EQ(builds, 1) << c.name;
  // The fader has to be read here, before the load, as it goes with the level.
  if (c.fade) {
    EXPECT_GT(fader->alpha(), 0.9f) << c.name << ": the screen is all but covered";
  } else {
    EXPECT_EQ(fader->alpha(), 0.0f) << c.name;
  }
  frames(0.06f);
  const std::string target = c.target;
  // With no target a late load would be the mistake, so the test waits 3 s more before it looks.
  if (target.empty()) {
    frames(3);
    EXPECT_TRUE(loads.empty()) << c.name;
    EXPECT_EQ(builds, 1) << c.name;
  } else if (target == "level") {
    EXPECT_EQ(builds, 2) << c.name;
    EXPECT_EQ(e.scene_name(), "Scene01");
  } else {
    EXPECT_EQ(loads, std::vector<std::string>{target}) << c.name;
  }
}

// The level-up flag sends Menu, GoToMenuAfterTutorial and RemovePanel after a won race to
// "LevelUp". Restart, LoadSellect2 and MenuOfferNo go to their usual scene in spite of it.
// RemovePanel without a won race loads nothing and leaves the player where he is.
INSTANTIATE_TEST_SUITE_P(
    Table, Navigation,
    testing::Values(
        NavigationCase{"Menu", &CarDeck::Menu, false, false, "Menu"},
        NavigationCase{"Menu after a level-up", &CarDeck::Menu, true, false, "LevelUp"},
        NavigationCase{"Restart", &CarDeck::Restart, false, false, "level"},
        NavigationCase{"Restart after a level-up", &CarDeck::Restart, true, false, "level"},
        NavigationCase{"LoadSellect2", &CarDeck::LoadSellect2, false, false, "Sellect2", 0.5f, false},
        NavigationCase{"LoadSellect2 after a level-up", &CarDeck::LoadSellect2, true, false, "Sellect2", 0.5f, false},
        NavigationCase{"RemovePanel, no race won", &CarDeck::RemovePanel, false, false, "", 0.5f, false},
        NavigationCase{"RemovePanel, race won", &CarDeck::RemovePanel, false, true, "Sellect2"},
        NavigationCase{"RemovePanel, race won, level-up", &CarDeck::RemovePanel, true, true, "LevelUp"},
        NavigationCase{"MenuOfferNo", &CarDeck::MenuOfferNo, false, false, "Menu"},
        NavigationCase{"MenuOfferNo after a level-up", &CarDeck::MenuOfferNo, true, false, "Menu"},
        NavigationCase{"RestartOfferNo", &CarDeck::RestartOfferNo, false, false, "level"},
        NavigationCase{"GoToMenuAfterTutorial", &CarDeck::GoToMenuAfterTutorial, false, false, "Menu", 2.0f},
        NavigationCase{"GoToMenuAfterTutorial, level-up", &CarDeck::GoToMenuAfterTutorial, true, false, "LevelUp",
                       2.0f}),
    [](const testing::TestParamInfo<NavigationCase>& i) { return "Case" + std::to_string(i.index); });

// The load at 2.0 s in the navigation table is made of two parts: 1.5 s of waiting, then a fade of
// 0.5 s. This checks the border between them, at 1.45 s and 1.55 s.
TEST_F(OffersTest, HeadingBackResumesTheAudioAndWaitsBeforeTheFade) {
  open_level("Scene01", 500, 200);
  frames(0.6f);
  audio->set_clip(engine::AudioClip::create("LevelMusic", 480, 1, 48000));
  mixer.clear_played();
  deck->GoToMenuAfterTutorial();
  for (const CarDeck::Object& o : deck->DashToDisable) EXPECT_FALSE(active(o));
  EXPECT_EQ(camera->got, std::vector<std::string>{"ResumeAudio"});
  bool played = false;
  // One-shot sounds are recorded for the same source, so only a record that is not a one-shot
  // shows that the source itself was started.
  for (const engine::PlayRecord& r : mixer.played_by(*audio)) played |= !r.one_shot;
  EXPECT_TRUE(played) << "MyAudio plays";
  frames(1.45f);
  EXPECT_EQ(fader->alpha(), 0.0f) << "no fade before 1.5 s";
  frames(0.1f);
  EXPECT_GT(fader->alpha(), 0.0f);
}

TEST_F(OffersTest, TwoPressesStartTwoRoutinesAndOneSceneLoads) {
  open_level("Scene01", 500, 200);
  deck->Menu();
  frames(0.1f);
  deck->Menu();
  frames(1.2f);
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

// The two routines nothing starts: the map after the fade, and the level's end flag cleared.
TEST_F(OffersTest, TheRoutinesNothingStartsStillRunOnTime) {
  open_level("Scene01", 500, 200);
  deck->Smashed = true;
  // Started by hand under its own name. The checks at 0.45 s and 0.55 s enclose its delay of half
  // a second; ShowSellect below is enclosed in the same way.
  deck->start_routine("SetSmashed", deck->SetSmashed());
  frames(0.45f);
  EXPECT_TRUE(deck->Smashed);
  frames(0.1f);
  EXPECT_FALSE(deck->Smashed);
  deck->start_routine("ShowSellect", deck->ShowSellect());
  frames(0.45f);
  EXPECT_TRUE(loads.empty());
  frames(0.1f);
  EXPECT_EQ(loads, std::vector<std::string>{"Sellect"});
}

// Leaving the multiplayer level: each network step only in its state, then "Sellect".
struct TetherCase {
  NetState state;
  // The expected network calls in order: a lobby or room is left before the connection is closed.
  std::vector<std::string> calls;
};

class Tether : public OffersTest, public testing::WithParamInterface<TetherCase> {};

// The network calls come with the load, half a second after the press, and not at the press
// itself. Whatever the state was at the start, it must end as Disconnected.
TEST_P(Tether, LeavesWhatItIsInThenLoadsTheMap) {
  fakes.multiplayer->set_state(GetParam().state);
  open_level("Scene01Tether", 500, 200);
  // The entry fade has to be over, so that the zero alpha below tells only about leaving.
  frames(0.6f);
  deck->LoadSellect2();
  frames(0.45f);
  EXPECT_TRUE(fakes.multiplayer->calls.empty());
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(fader->alpha(), 0.0f) << "no fade";  // read before the load: the fader goes with the level
  frames(0.1f);
  EXPECT_EQ(fakes.multiplayer->calls, GetParam().calls);
  EXPECT_EQ(fakes.multiplayer->state(), NetState::Disconnected);
  EXPECT_EQ(loads, std::vector<std::string>{"Sellect"});
}

// When already disconnected there is nothing to call, yet the map must still load.
INSTANTIATE_TEST_SUITE_P(Table, Tether,
                         testing::Values(TetherCase{NetState::Disconnected, {}},
                                         TetherCase{NetState::ConnectedAndReady, {"disconnect"}},
                                         TetherCase{NetState::InLobby, {"leave_lobby", "disconnect"}},
                                         TetherCase{NetState::InRoom, {"leave_room", "disconnect"}}));

// InRoom is a state that causes two calls in the multiplayer level. That none are made here shows
// that the scene decides, not the network state. The target differs too: "Sellect2" instead of
// "Sellect".
TEST_F(OffersTest, OutsideTheMultiplayerLevelTheNetworkIsLeftAlone) {
  fakes.multiplayer->set_state(NetState::InRoom);
  open_level("Scene01", 500, 200);
  deck->LoadSellect2();
  frames(0.6f);
  EXPECT_TRUE(fakes.multiplayer->calls.empty());
  EXPECT_EQ(loads, std::vector<std::string>{"Sellect2"});
}

// ---- the camera buttons

TEST_F(OffersTest, CameraButtonsSendTheirMessageAndSound) {
  open_level("Scene01", 500, 200);
  mixer.clear_played();
  deck->CameraMoveUp();
  EXPECT_EQ(one_shots(), std::vector<std::string>{"AccelerateExplode"});
  deck->CameraMoveBack();
  EXPECT_EQ(one_shots(), (std::vector<std::string>{"AccelerateExplode", "Skid"}));
  deck->CameraZoom();
  // Still two sounds: the zoom sends its message silently.
  EXPECT_EQ(one_shots().size(), 2u);
  EXPECT_EQ(camera->got, (std::vector<std::string>{"Forward", "Backward", "Zoom"}));
}

// ---- the offer's text

struct OfferTextCase {
  const char* scene;
  bool won, arabic;
  // False only for a racing scene without a win; a career or free-style level changes the text
  // even when it was not won.
  bool changes;
};

class OfferText : public OffersTest, public testing::WithParamInterface<OfferTextCase> {};

// The checks at 0.08 s and 0.13 s enclose the delay of a tenth of a second.
TEST_P(OfferText, DoublePrizeAfterATenthOfASecondUnlessARaceWasLost) {
  const OfferTextCase& c = GetParam();
  engine::prefs().set_int("ArabicLanguage", c.arabic ? 1 : 0);
  open_level(c.scene, 500, 200);
  deck->Won = c.won;
  // A known starting text, so that an unchanged label can be told from one that was rewritten.
  set_label(deck->OfferLabel, "Don't Lose Prize");
  deck->start_routine("ChangeOfferText", deck->ChangeOfferText());
  frames(0.08f);
  EXPECT_EQ(text_of(deck->OfferLabel), "Don't Lose Prize");
  frames(0.05f);
  if (!c.changes) {
    EXPECT_EQ(text_of(deck->OfferLabel), "Don't Lose Prize");
    return;
  }
  EXPECT_EQ(text_of(deck->OfferLabel), c.arabic ? "ضاعف\nالجائزه" : "Double\nPrize?");
  // The label carries an Arabic form exactly when the language is Arabic; the English text must
  // leave it empty.
  EXPECT_EQ(deck->OfferLabel->arabic_form.has_value(), c.arabic);
}

INSTANTIATE_TEST_SUITE_P(Table, OfferText,
                         testing::Values(OfferTextCase{"Scene01", false, false, true},
                                         OfferTextCase{"Scene01", false, true, true},
                                         OfferTextCase{"RacingScene01", true, false, true},
                                         OfferTextCase{"RacingScene01", true, true, true},
                                         OfferTextCase{"RacingScene01", false, false, false},
                                         OfferTextCase{"RacingScene01", false, true, false},
                                         OfferTextCase{"FreeStyleArenaScene01", false, false, true}));

// ---- the rewarded video, apart from the end of the level

TEST_F(OffersTest, AVideoPaysOnlyWhenItFinishesAndOnlyOnce) {
  open_level("Scene01", 500, 200);
  // The panel is opened by hand, since no level end has happened to offer the video.
  show(deck->OfferPanel, true);
  // Holding the result opens a gap between the tap and the end of the video, in which the second
  // tap and the still unpaid cash can be checked.
  fakes.video->set_hold_results(true);
  deck->ShowAds();
  deck->ShowAds();  // one video a level
  EXPECT_EQ(fakes.video->shown, std::vector<std::string>{"rewardedVideo"});
  EXPECT_FALSE(active(deck->OfferPanel)) << "the tap hides the panel";
  EXPECT_EQ(stored_cash(), 500) << "nothing before the video ends";
  fakes.video->deliver();
  // The prize of 200 on top of the 500, once, although the button was tapped twice.
  EXPECT_EQ(stored_cash(), 700);
  EXPECT_EQ(deck->EarnedCash, 200);
  EXPECT_EQ(text_of(deck->GameOverTotal), "$200");
  EXPECT_EQ(text_of(deck->LosingAmountLabel), "0");
  EXPECT_TRUE(active(deck->CoinsEffect));
  // Longer than the 2.1 s in which an unpaid video leads to the menu, so a return to the menu
  // would have been seen.
  frames(3);
  EXPECT_TRUE(loads.empty()) << "a finished video leaves the player on the results";
}

struct UnpaidCase {
  const char* name;
  bool network, rewarded, plain;
  ShowResult result;
  bool panel_stays;   // nothing was shown
  bool back_to_menu;  // `HeadBacktoMenu`
};

class UnpaidVideos : public OffersTest, public testing::WithParamInterface<UnpaidCase> {};

// There are two ways to go unpaid. If a video was shown but skipped or failed, the panel is gone
// and the menu loads within 2.1 s. If none could be shown, the panel stays up and the player stays
// in the level.
TEST_P(UnpaidVideos, PayNothing) {
  const UnpaidCase& c = GetParam();
  if (!c.network) fakes.reachability->value = engine::services::NetworkReachability::NotReachable;
  fakes.video->set_ready("rewardedVideo", c.rewarded);
  fakes.video->set_plain_ready(c.plain);
  fakes.video->set_result(c.result);
  open_level("Scene01", 500, 200);
  show(deck->OfferPanel, true);
  // Opened before the tap, so that a line logged by it or by the frames after it is caught.
  engine::log::Capture capture;
  deck->ShowAds();
  EXPECT_EQ(stored_cash(), 500) << c.name;
  EXPECT_EQ(deck->EarnedCash, 0) << c.name;
  EXPECT_EQ(active(deck->OfferPanel), c.panel_stays) << c.name;
  EXPECT_FALSE(active(deck->CoinsEffect)) << c.name;
  EXPECT_EQ(fakes.video->plain_shows, 0) << c.name << ": a plain video could never pay";
  frames(2.1f);
  EXPECT_EQ(loads, c.back_to_menu ? std::vector<std::string>{"Menu"} : std::vector<std::string>{}) << c.name;
  // The failure is logged once, and is expected only where a video was really shown.
  if (c.result == ShowResult::Failed && c.back_to_menu) {
    EXPECT_EQ(capture.count("The ad failed to be shown."), 1u);
  }
}

// The last three rows carry Finished on purpose: it is the result that would pay, so unchanged
// cash shows that no video was started.
INSTANTIATE_TEST_SUITE_P(
    Table, UnpaidVideos,
    testing::Values(UnpaidCase{"skipped", true, true, true, ShowResult::Skipped, false, true},
                    UnpaidCase{"failed", true, true, true, ShowResult::Failed, false, true},
                    UnpaidCase{"plain only", true, false, true, ShowResult::Finished, true, false},
                    UnpaidCase{"none ready", true, false, false, ShowResult::Finished, true, false},
                    UnpaidCase{"no network", false, true, true, ShowResult::Finished, true, false}));

// The video outlives its level: the menu loads while the result is still held. A late result must
// neither pay nor touch the deck that went with the level, so the check reads the stored cash and
// not the deck.
TEST_F(OffersTest, AResultAfterTheLevelIsGoneDoesNothing) {
  open_level("Scene01", 500, 200);
  fakes.video->set_hold_results(true);
  deck->ShowAds();
  deck->Menu();
  frames(1.1f);
  ASSERT_EQ(loads, std::vector<std::string>{"Menu"});
  // One result was handed over, so the unchanged cash below is not due to a result that never
  // came.
  EXPECT_EQ(fakes.video->deliver(), 1);
  EXPECT_EQ(stored_cash(), 500);
}

}  // namespace
}  // namespace game::testing_level
