// The main menu: creation (player level, the network check), the pop-up and its timing, the two
// views, the game-service notifications, Play, and the first frame's truck values and bars.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.hpp"
#include "game/common/keys.hpp"
#include "tests/game/menu/menu_rig.hpp"

namespace game::testing_menu {
namespace {

using engine::services::NetworkReachability;

TEST_F(MenuTest, PlayerLevelIsAtLeastOneAndShownWithTwoDigits) {
  struct Case {
    std::optional<int> stored;
    const char* shown;
    int kept;
  };
  // An absent key, 0 and -3 all become 1, and the stored value is corrected too, not just the
  // label. Two digits are a minimum: 9 is padded to "09", while 123 is shown whole.
  const Case cases[] = {{std::nullopt, "01", 1}, {0, "01", 1},     {-3, "01", 1}, {9, "09", 9},
                        {10, "10", 10},          {123, "123", 123}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Fresh preferences for each case, because the menu writes the corrected level back and the
    // absent case needs a save without it.
    engine::prefs_use_memory();
    if (c.stored) prefs().set_int(keys::PlayerLevel, *c.stored);
    load_menu();
    EXPECT_EQ(m.level_label->text(), c.shown);
    EXPECT_EQ(prefs().get_int(keys::PlayerLevel), c.kept);
    EXPECT_EQ(m.deck->PlayerLevel, c.kept);
  }
}

TEST_F(MenuTest, OfflineHidesTheServiceButtonsAndSaysSoForFiveSeconds) {
  struct Case {
    bool arabic;
    const char* text;
  };
  const Case cases[] = {{false, "Not Internet Connection!"}, {true, "انت غير متصل بالانترنت, حاول مره اخرى"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arabic);
    engine::prefs_use_memory();
    prefs().set_int(keys::ArabicLanguage, c.arabic ? 1 : 0);
    // Set before the menu is loaded, since the network is checked when the menu is created.
    fakes.reachability->value = NetworkReachability::NotReachable;
    load_menu();
    EXPECT_FALSE(m.deck->IsOnline);
    for (engine::GameObject* g : {m.leaderboard, m.achievement, m.friendrequest, m.movie})
      EXPECT_FALSE(g->active_self());
    EXPECT_TRUE(m.play->active_self());
    EXPECT_TRUE(m.popup->active_self());
    EXPECT_EQ(m.message->text(), c.text);
    EXPECT_EQ(m.message->arabic_form.has_value(), c.arabic);  // Arabic is drawn in its display form
    // The two checks stand on either side of the 5 s limit: still up after 4.8 s, gone after 5.2
    // s.
    run(4.8f);
    EXPECT_TRUE(m.popup->active_self());
    run(0.4f);
    EXPECT_FALSE(m.popup->active_self());
  }
}

TEST_F(MenuTest, OnlineKeepsTheButtonsAndShowsNoMessage) {
  // A mobile data connection counts as online just as well.
  fakes.reachability->value = NetworkReachability::ViaCarrierDataNetwork;
  load_menu();
  EXPECT_TRUE(m.deck->IsOnline);
  for (engine::GameObject* g : {m.leaderboard, m.achievement, m.friendrequest, m.movie}) EXPECT_TRUE(g->active_self());
  EXPECT_FALSE(m.popup->active_self());
}

TEST_F(MenuTest, ALaterMessageReplacesTheFirstAndStaysAFullFiveSecondsAndAVideoWaitHoldsIt) {
  load_menu();
  m.deck->show_message("first");
  run(3);
  // Comes 3 s after the first message. If the first timer were still running, it would close the
  // pop-up after 2 s of the second message, long before the check at 4.9 s.
  m.deck->MailProblem();
  EXPECT_EQ(m.message->text(), "Mail did not go through!");
  run(4.9f);  // 7.9 s after the first message
  EXPECT_TRUE(m.popup->active_self());
  run(0.2f);
  EXPECT_FALSE(m.popup->active_self());

  // A pending video wait keeps the pop-up up past its 5 s.
  m.deck->show_message("waiting");
  // The wait is set to end in 30 s, so after 10 s it is still pending although the pop-up's own
  // time is long over.
  m.deck->processing = true;
  m.deck->timeout = engine::Time::time() + 30;
  run(10);
  EXPECT_TRUE(m.popup->active_self());
}

// Filled by position in `state()` and in the table of cases, so a change of the field order must
// be made in all three places.
struct ViewState {
  bool fog, sun, spot, room, ground, ground01, flares, main, trucks, sliders;
  float sun_intensity;
};

// One look of the menu: the state expected in the garage and the one expected after coming back,
// each with its ambient light.
struct ViewCase {
  bool high;
  ViewState garage, menu;
  engine::Color garage_ambient, menu_ambient;
};

class Views : public MenuTest, public testing::WithParamInterface<ViewCase> {
 protected:
  // `flares` is true only with both flares on, so a half-lit pair reads as off. `room` is read
  // from a component's enabled flag, while the other scene items are read from their active state.
  ViewState state() const {
    return {engine::RenderSettings::fog(),
            m.sun->game_object().active_self(),
            m.spot->game_object().active_self(),
            m.room->enabled(),
            m.ground->active_self(),
            m.ground01->active_self(),
            m.flares[0]->active_self() && m.flares[1]->active_self(),
            m.main_buttons->active_self(),
            m.trucks_buttons->active_self(),
            m.sliders->active_self(),
            m.sun->intensity};
  }
  // Compares field by field, so a failure names the item that is wrong.
  static void expect(const ViewState& got, const ViewState& want) {
    EXPECT_EQ(got.fog, want.fog);
    EXPECT_EQ(got.sun, want.sun);
    EXPECT_EQ(got.spot, want.spot);
    EXPECT_EQ(got.room, want.room);
    EXPECT_EQ(got.ground, want.ground);
    EXPECT_EQ(got.ground01, want.ground01);
    EXPECT_EQ(got.flares, want.flares);
    EXPECT_EQ(got.main, want.main);
    EXPECT_EQ(got.trucks, want.trucks);
    EXPECT_EQ(got.sliders, want.sliders);
    EXPECT_FLOAT_EQ(got.sun_intensity, want.sun_intensity);
  }
};

TEST_P(Views, GarageAndBackBehindTheFader) {
  const ViewCase& c = GetParam();
  // Levels 4 and 3 lie on the two sides of the high quality limit.
  engine::QualitySettings::set_quality_level(c.high ? 4 : 3);
  // Fog and ambient light are set before the load, so that the low look can be checked for leaving
  // the scene's own values in place.
  engine::RenderSettings::set_fog(true);
  engine::RenderSettings::set_ambient_light({0.2f, 0.2f, 0.2f, 1});
  load_menu();
  ASSERT_EQ(m.deck->IsHighQuality, c.high);
  // The entry reveal has to finish first, or its fade would mix with the one measured below.
  run(0.6f);  // the entry reveal
  ASSERT_EQ(m.fader->alpha(), 0.0f);

  m.settings->set_active(true);
  m.deck->loadcustomise();
  EXPECT_FALSE(m.settings->active_self());
  // The screen takes about half a second to cover, so 0.45 s gives an alpha near 0.9. The views
  // switch once it is covered, which the step to 0.55 s shows, and by 1 s the screen is clear
  // again.
  run(0.45f);
  EXPECT_NEAR(m.fader->alpha(), 0.9f, 0.04f);
  EXPECT_TRUE(m.main_buttons->active_self());  // nothing switches while the screen is covering
  run(0.1f);
  EXPECT_TRUE(m.trucks_buttons->active_self());
  EXPECT_FALSE(m.badge->active_self());
  run(0.45f);
  EXPECT_EQ(m.fader->alpha(), 0.0f);
  expect(state(), c.garage);
  EXPECT_EQ(engine::RenderSettings::ambient_light(), c.garage_ambient);
  // The order counts: the pending upgrades are checked before the truck is changed.
  EXPECT_EQ(m.garage->calls, (std::vector<std::string>{"CheckCurCarPendingUpgrades", "ChangeTruck"}));

  // The garage has already hidden the badge, so it is shown again to prove that going back hides
  // it too.
  m.badge->set_active(true);
  m.deck->LoadMenu();
  run(1.1f);
  expect(state(), c.menu);
  EXPECT_EQ(engine::RenderSettings::ambient_light(), c.menu_ambient);
  EXPECT_FALSE(m.badge->active_self());
  EXPECT_EQ(m.garage->calls.size(), 2u);  // going back calls nothing on the garage
}

// The same grey the test sets as ambient light before the load. Expecting it in both views means
// the low look never touches the ambient light.
const engine::Color kGrey{0.2f, 0.2f, 0.2f, 1};
// The high look swaps the sun for the spot light in the menu and keeps the intensity at 1.5. The
// low look keeps the sun in both views and doubles it to 3.0 in the garage, so going back must
// restore 1.5.
INSTANTIATE_TEST_SUITE_P(BothLooks, Views,
                         testing::Values(
                             //        fog    sun    spot   room   ground ground01 flares main  trucks sliders intensity
                             ViewCase{true,
                                      {false, true, false, true, false, false, false, false, true, true, 1.5f},
                                      {true, false, true, false, true, false, true, true, false, false, 1.5f},
                                      engine::Color::white(),
                                      engine::Color::black()},
                             ViewCase{false,
                                      {false, true, false, true, false, false, false, false, true, true, 3.0f},
                                      {true, true, false, false, false, true, true, true, false, false, 1.5f},
                                      kGrey,
                                      kGrey}));

TEST_F(MenuTest, WithoutTheLookOptionAHighQualityDeviceTakesTheLowBranches) {
  engine::QualitySettings::set_quality_level(5);
  // Quality 5 alone is not enough: without the option the flag stays false, and the garage then
  // uses the low look's sun intensity of 3.0.
  load_menu(false);
  EXPECT_FALSE(m.deck->IsHighQuality);
  EXPECT_TRUE(m.ground->active_self());  // the look at creation is left as the scene has it
  m.deck->loadcustomise();
  run(1.1f);
  EXPECT_FLOAT_EQ(m.sun->intensity, 3.0f);
  EXPECT_FALSE(m.ground01->active_self());
}

TEST_F(MenuTest, NotificationsShowTheirMessages) {
  load_menu();
  auto& game = *fakes.game;
  // A failed connection stays silent. Only the successful one that follows opens the pop-up.
  game.connection_result.emit({false, "cancelled"});
  EXPECT_FALSE(m.popup->active_self());
  game.connection_result.emit({true, ""});
  EXPECT_EQ(m.message->text(), "Logged in to Google Play Services");
  m.deck->IsArabic = true;  // texts with an English form only are shown as they are
  fakes.game_center->player_authenticated.emit();
  EXPECT_EQ(m.message->text(), "Logged in to GameCenter");
  EXPECT_FALSE(m.message->arabic_form.has_value());

  // With an outcome set, the fake answers the invitation during the call, so the message can be
  // checked straight away.
  game.invitation_outcome = true;
  m.deck->FreindRequest();
  EXPECT_EQ(m.message->text(), "Invitation Sent!");
  ASSERT_EQ(game.invitations.size(), 1u);
  EXPECT_EQ(game.invitations[0].title, "Google Friend Invitaion");
  EXPECT_EQ(game.invitations[0].call_to_action, "Get It");
  // If the handler stayed subscribed, the second invitation would be answered by two handlers.
  EXPECT_EQ(game.invitation_result.size(), 0u);  // the handler removed its own subscription
  game.invitation_outcome = false;
  m.deck->FreindRequest();
  EXPECT_EQ(m.message->text(), "Invitation Failed!");
  EXPECT_EQ(game.invitation_result.size(), 0u);

  m.deck->ShowAchievements();
  m.deck->ShowLeaderBoard();
  // A different method from `FreindRequest`, despite the similar name: this one goes to the game
  // center, while the other sends an invitation.
  m.deck->FriendRequest();
  EXPECT_EQ(game.achievement_screens, 1);
  EXPECT_EQ(game.leaderboard_screens, 1);
  EXPECT_EQ(fakes.game_center->friend_requests, 1);
}

TEST_F(MenuTest, AResultAfterTheMenuIsGoneReachesNothing) {
  load_menu();
  // With no outcome the fake gives no answer, so the handler is still subscribed when the menu
  // goes away.
  fakes.game->invitation_outcome.reset();  // the invitation stays open
  m.deck->FreindRequest();
  EXPECT_EQ(fakes.game->connection_result.size(), 1u);
  EXPECT_EQ(fakes.game->invitation_result.size(), 1u);
  registry.add("Other", 2, [](engine::Engine& eng) { eng.create_object("Other"); });
  e.load_scene("Other");
  EXPECT_EQ(fakes.game->connection_result.size(), 0u);
  EXPECT_EQ(fakes.game->invitation_result.size(), 0u);
  EXPECT_EQ(fakes.game_center->player_authenticated.size(), 0u);
  // Emitting after the scene change would call into the destroyed menu if a subscription were
  // left. The frames after it give delayed work a chance to show up as well.
  fakes.game->connection_result.emit({true, ""});
  fakes.game->invitation_result.emit(true);
  e.run_frames(3);
}

TEST_F(MenuTest, ServicesReplacedWhileTheMenuLivesKeepTheirOwnSubscriptions) {
  load_menu();
  // The menu still holds ids from the old set. If it used them to unsubscribe from the new set, it
  // would remove the two handlers added below, and the final counts would be 0.
  fakes = engine::services::use_fakes();
  // The new set's first subscriptions get the same ids the menu holds for the old set.
  fakes.game->connection_result.subscribe([](const engine::services::ConnectionResult&) {});
  fakes.game_center->player_authenticated.subscribe([] {});
  registry.add("Other", 2, [](engine::Engine& eng) { eng.create_object("Other"); });
  e.load_scene("Other");
  EXPECT_EQ(fakes.game->connection_result.size(), 1u);
  EXPECT_EQ(fakes.game_center->player_authenticated.size(), 1u);
}

TEST_F(MenuTest, DisablingTheMenuEndsItsSubscriptionsAndEnablingRenewsThem) {
  load_menu();
  // Disabling is enough to end the subscription, the menu need not be destroyed. The count of 1
  // after enabling also shows that it is not subscribed twice.
  m.deck->set_enabled(false);
  EXPECT_EQ(fakes.game->connection_result.size(), 0u);
  m.deck->set_enabled(true);
  EXPECT_EQ(fakes.game->connection_result.size(), 1u);
}

TEST_F(MenuTest, PlayBeforeTheModeScreenExistsWritesOneLineAndDoesNotFade) {
  load_menu();
  run(0.6f);
  engine::log::Capture capture;
  // The target scene is not registered yet. The check must come before the fade, or the player
  // would be left behind a covered screen with nowhere to go.
  m.deck->loadselect();
  run(1.5f);
  EXPECT_EQ(e.scene_name(), "Menu");
  EXPECT_EQ(m.fader->alpha(), 0.0f);
  EXPECT_EQ(capture.count("SellectMode"), 1u);

  // The same button works once the scene exists, so the refused attempt leaves nothing blocked.
  // The scene changes only when the screen is covered, between 0.45 and 0.55 s.
  registry.add("SellectMode", 2, [](engine::Engine& eng) { eng.create_object("ModeScreen"); });
  m.deck->loadselect();
  run(0.45f);
  EXPECT_EQ(e.scene_name(), "Menu");
  EXPECT_GT(m.fader->alpha(), 0.8f);
  run(0.1f);
  EXPECT_EQ(e.scene_name(), "SellectMode");
}

TEST_F(MenuTest, FirstFrameWritesEveryBlockOnANewSaveAndFillsTheBarsOfTruckZero) {
  load_menu();
  for (const char* flag : {"TrucksInitialValuesSat", "TrucksInitialValuesSatAdd", "TrucksInitialValuesSatAdd2"}) {
    EXPECT_TRUE(prefs().has_key(flag)) << flag;
    // The flags are stored as 0, so the default of -1 is needed to tell a written flag from an
    // absent one.
    EXPECT_EQ(prefs().get_int(flag, -1), 0) << flag;
  }
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(prefs().get_int(keys::CurWheelSizeUpgrade(n)), 1) << n;
  const float want[] = {0.4f, 0.3846f, 0.5f, 0.64f, 0.624f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(m.bars[i]->value(), want[i], 1e-4f) << i;
  EXPECT_EQ(m.cash_label->text(), "0");
}

TEST_F(MenuTest, ASaveWithTheFirstTwoFlagsGetsOnlyTheLastBlock) {
  // Presence decides and not the value, so both 7 and 0 keep their block from being written again.
  prefs().set_int("TrucksInitialValuesSat", 7);  // any value counts as present
  prefs().set_int("TrucksInitialValuesSatAdd", 0);
  prefs().set_float(keys::Speed(0), 62);
  prefs().set_int(keys::MyCash, 4500);
  load_menu();
  // The player's own 62 survives. Truck 7 gets no speed because its block is skipped, while trucks
  // 8 to 12 belong to the last block and are filled.
  EXPECT_FLOAT_EQ(prefs().get_float(keys::Speed(0)), 62);
  EXPECT_FALSE(prefs().has_key(keys::Speed(7)));
  for (int n = 8; n <= 12; ++n) EXPECT_TRUE(prefs().has_key(keys::Speed(n))) << n;
  // The speed bar shows hundredths: 62 / 100 = 0.62.
  EXPECT_NEAR(m.bars[0]->value(), 0.62f, 1e-5f);
  EXPECT_EQ(m.cash_label->text(), "4500");
}

TEST_F(MenuTest, TheBarsFollowTheCurrentTruckAndAnAbsentValueLeavesItsBar) {
  prefs().set_int(keys::CurCar, 3);
  load_menu();
  EXPECT_EQ(m.deck->CarsCurMat, 3);
  EXPECT_NEAR(m.bars[0]->value(), 0.55f, 1e-5f);  // Tiger: 55 / 100

  // A new save with the three flags already present, so no block is written and truck 7 has
  // nothing but the brake value stored below.
  engine::prefs_use_memory();
  prefs().set_int(keys::CurCar, 7);
  for (const char* flag : {"TrucksInitialValuesSat", "TrucksInitialValuesSatAdd", "TrucksInitialValuesSatAdd2"})
    prefs().set_int(flag, 0);
  prefs().set_float(keys::CarBrake(7), 20000);
  // The bar is given a value of its own before the first frame, so a bar left alone can be told
  // from one reset to 0.
  load_menu(true, [](DeckControl& d) { d.CarSpeed->set_value(0.25f); });
  EXPECT_FLOAT_EQ(m.bars[0]->value(), 0.25f);  // no Speed7: the bar keeps what it showed
  // The stored brake value of 20000 fills half the bar, so the bars that do have a value are still
  // updated next to the one that is skipped.
  EXPECT_FLOAT_EQ(m.bars[2]->value(), 0.5f);
}

}  // namespace
}  // namespace game::testing_menu
