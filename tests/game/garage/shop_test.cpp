// The power-up shop: prices, values and label texts by step, the purchase rule's refusals, whole
// lines bought and reopened, the stored-steps-1-and-3 case, the pop-up's 5 s, the banner, the music.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"
#include "game/common/keys.hpp"
#include "game/garage/shop_rules.hpp"
#include "game/garage/store_control_deck.hpp"

namespace game {
namespace {

namespace ui = engine::ui;

// Checks the power-up shop in two layers: first the rules as plain functions, then the screen's
// deck, whose step methods apply them. A purchase goes from a step method through the rule to the
// stored cash and step value, then to the cost label and the pop-up. The store outlives the
// screen, so opening it a second time shows what is rebuilt from stored values alone. The services
// are fakes and the preferences live in memory.
TEST(ShopRules, StepsPricesAndTexts) {
  // Both texts name the price of the following step, so step 1 costs 1000 and shows $3000. The
  // opening screen puts "Cost: " in front and ends with "Full!", whereas a purchase writes the
  // bare amount and "Full".
  struct Case {
    int step, price;
    const char* start_text;
    const char* bought_text;
  };
  const Case cases[] = {{1, 1000, "Cost: $3000", "$3000"},
                        {2, 3000, "Cost: $7000", "$7000"},
                        {3, 7000, "Cost: $11000", "$11000"},
                        {4, 11000, "Cost: $16000", "$16000"},
                        {5, 16000, "Full!", "Full"}};
  for (const Case& c : cases) {
    EXPECT_EQ(shop::price(c.step), c.price);
    EXPECT_EQ(shop::start_cost_text(c.step), c.start_text);
    EXPECT_EQ(shop::bought_cost_text(c.step), c.bought_text);
  }
  // These are the numbers stored under a step's key. They need not rise with the step:
  // InvisibleHow is down to 50 at step 3, while YieldDur climbs to 35 at step 5.
  EXPECT_EQ(shop::step_value(PowerUpLine::CashHow, 1), 50);
  EXPECT_EQ(shop::step_value(PowerUpLine::CashVal, 5), 25);
  EXPECT_EQ(shop::step_value(PowerUpLine::InvisibleHow, 3), 50);
  EXPECT_EQ(shop::step_value(PowerUpLine::InvisibleDur, 2), 20);
  EXPECT_EQ(shop::step_value(PowerUpLine::YieldHow, 4), 20);
  EXPECT_EQ(shop::step_value(PowerUpLine::YieldDur, 5), 35);
}

TEST(ShopRules, PurchaseOutcomes) {
  using P = shop::Purchase;
  struct Case {
    // Entry k - 1 stands for step k, and entries left out of the braces are false, so {true} owns
    // step 1 alone.
    std::array<bool, 5> owned;
    int step, cash;
    P outcome;
  };
  const Case cases[] = {
      {{}, 1, 1000, P::NotEnoughCash},  // strictly more than the price
      {{}, 1, 1001, P::Bought},
      {{true}, 3, 100000, P::MissingPrevious},  // even with the cash
      {{true, true}, 2, 100000, P::AlreadyOwned},
      {{true, false, true}, 4, 100000, P::MissingPrevious},
      {{true, false, true}, 2, 3001, P::Bought},
      {{true, true, true, true}, 5, 16000, P::NotEnoughCash},
  };
  // A gap below the wanted step refuses it, but the gap itself can be filled: with steps 1 and 3
  // owned, step 4 is refused and step 2 is sold for 3000 to a holder of 3001.
  for (const Case& c : cases) EXPECT_EQ(shop::purchase(c.owned, c.step, c.cash), c.outcome) << c.step << " " << c.cash;
  EXPECT_EQ(shop::message(P::MissingPrevious), "you must purchase previous upgrade/s");
  EXPECT_EQ(shop::message(P::AlreadyOwned), "you already have this upgrade!");
  EXPECT_EQ(shop::message(P::Bought), "Upgrade is done!");
  EXPECT_EQ(shop::message(P::NotEnoughCash), "Not Enough Cash!");
}

class Shop : public testing::Test {
 protected:
  // Both replacements must be in place before open(), because the deck reads the preferences and
  // asks for the banner as it starts.
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
  }
  // The services are global, so the fakes are taken out again before another test runs.
  void TearDown() override { engine::services::reset(); }

  // The shop's screen, built as its scene builds it, then its first frame.
  void open() {
    e.build([&] {
      engine::GameObject* g = e.create_object("StoreControlDeck");
      music = g->add_component<engine::AudioSource>();
      music->set_clip(engine::AudioClip::create("music", 2205, 1, 22050));
      // Looping keeps the clip from running out, so silence in the music test is not just its end.
      music->set_loop(true);
      deck = g->add_component<StoreControlDeck>();
      ui::UiRootParts root = ui::make_ui_root(e);
      for (PowerUpLine line : shop::kLineOrder) {
        for (int k = 1; k <= 5; ++k) {
          auto* s = ui::add_widget<ui::Sprite>(root.parent(), keys::PowerUp(line, k));
          // Each step begins with the unowned picture; the deck changes those found in the store
          // and leaves the rest as set here.
          s->set_sprite_name("StoreUpgradeNo");
          deck->steps[static_cast<std::size_t>(line)][k - 1] = s;
        }
        deck->cost_label(line) = ui::add_widget<ui::Label>(root.parent(), "Cost");
      }
      deck->mycash = ui::add_widget<ui::Label>(root.parent(), "mycash");
      deck->messagelabel = ui::add_widget<ui::Label>(root.parent(), "messagelabel");
      popup = e.create_object("internetmessage");
      popup->set_active(false);
      deck->internetmessage = popup;
    });
    e.step(1.0f / 60);
  }

  std::string cost(PowerUpLine line) { return deck->cost_label(line)->text(); }
  // The label keeps its last text after the pop-up closes, so the hidden state is reported
  // separately from a stale message.
  std::string message() { return popup->active_self() ? deck->messagelabel->text() : "<hidden>"; }

  engine::Engine e;
  // Declared after the engine it points to, and therefore destroyed before it.
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::services::FakeSet fakes;
  StoreControlDeck* deck = nullptr;
  engine::AudioSource* music = nullptr;
  engine::GameObject* popup = nullptr;
};

TEST_F(Shop, NoCashStoredShowsAndStoresZeroAndTheBannerGoesUp) {
  open();
  EXPECT_EQ(deck->mycash->text(), "My Cash: $0");
  EXPECT_TRUE(engine::prefs().has_key(keys::MyCash));
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 0);
  EXPECT_TRUE(fakes.banner->banner().has_value());
  for (PowerUpLine line : shop::kLineOrder) EXPECT_EQ(cost(line), "Cost: $1000");
  deck->CoinsHowFun01();
  EXPECT_EQ(message(), "Not Enough Cash!");
}

TEST_F(Shop, OneLineBoughtWholeThenReopened) {
  engine::prefs().set_int(keys::MyCash, 40000);
  open();
  // Member pointers let the loop press the five buttons in order, each of which needs the one
  // before it.
  void (StoreControlDeck::*steps[])() = {&StoreControlDeck::YieldDurFun01, &StoreControlDeck::YieldDurFun02,
                                         &StoreControlDeck::YieldDurFun03, &StoreControlDeck::YieldDurFun04,
                                         &StoreControlDeck::YieldDurFun05};
  const char* after[] = {"$3000", "$7000", "$11000", "$16000", "Full"};
  for (int k = 0; k < 5; ++k) {
    std::invoke(steps[k], deck);
    EXPECT_EQ(message(), "Upgrade is done!");
    EXPECT_EQ(cost(PowerUpLine::YieldDur), after[k]);
    // The stored values run 15, 20, 25, 30, 35 for steps 1 to 5.
    EXPECT_EQ(engine::prefs().get_int(keys::PowerUp(PowerUpLine::YieldDur, k + 1)), 15 + 5 * k);
  }
  // 1000 + 3000 + 7000 + 11000 + 16000 is 38000, which leaves 2000 of the 40000.
  EXPECT_EQ(deck->cash, 2000);  // 38000 for the line
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 2000);
  EXPECT_EQ(deck->mycash->text(), "My Cash: $2000");
  // With 2000 left the price of 7000 is out of reach too, so the message shows that ownership is
  // tested before cash.
  deck->YieldDurFun03();
  EXPECT_EQ(message(), "you already have this upgrade!");
  open();
  EXPECT_EQ(cost(PowerUpLine::YieldDur), "Full!");
  EXPECT_EQ(cost(PowerUpLine::YieldHow), "Cost: $1000");
  EXPECT_EQ(deck->steps[5][4]->sprite_name(), shop::kOwnedSprite);
}

TEST_F(Shop, StoredStepsOneAndThreeWithTwoMissing) {
  engine::prefs().set_int(keys::MyCash, 20000);
  engine::prefs().set_int(keys::PowerUp(PowerUpLine::InvisibleHow, 1), 60);
  engine::prefs().set_int(keys::PowerUp(PowerUpLine::InvisibleHow, 3), 50);
  open();
  // On opening, the label follows the highest stored step, here 3, and ignores the gap at 2.
  EXPECT_EQ(cost(PowerUpLine::InvisibleHow), "Cost: $11000");
  EXPECT_EQ(deck->steps[2][0]->sprite_name(), shop::kOwnedSprite);
  EXPECT_EQ(deck->steps[2][1]->sprite_name(), "StoreUpgradeNo");
  EXPECT_EQ(deck->steps[2][2]->sprite_name(), shop::kOwnedSprite);
  deck->InvisibleHowFun04();
  EXPECT_EQ(message(), "you must purchase previous upgrade/s");
  EXPECT_EQ(deck->cash, 20000);
  deck->InvisibleHowFun02();
  // A purchase writes the text of the step just bought, so the label goes back from $11000 to
  // $7000.
  EXPECT_EQ(cost(PowerUpLine::InvisibleHow), "$7000");  // although step 3 is owned
  deck->InvisibleHowFun04();
  EXPECT_EQ(message(), "Upgrade is done!");
  // 17000 is left after step 2, more than the 11000 step 4 asks for, and 6000 remains.
  EXPECT_EQ(deck->cash, 20000 - 3000 - 11000);
}

TEST_F(Shop, ThePopUpIsReplacedAndHeldFiveSeconds) {
  engine::prefs().set_int(keys::MyCash, 500);
  open();
  deck->CashValFun01();
  EXPECT_EQ(message(), "Not Enough Cash!");
  e.run_for(3, 0.25f);
  // With only 500 in cash the missing first step is still what gets reported: the order of steps
  // is tested before the money.
  deck->CashValFun02();  // replaces it and starts the 5 s again
  EXPECT_EQ(message(), "you must purchase previous upgrade/s");
  // 7.75 s after the first message and 4.75 s after the second: a timer left over from the first
  // would have closed the pop-up by now.
  e.run_for(4.75, 0.25f);
  EXPECT_EQ(message(), "you must purchase previous upgrade/s");
  e.run_for(0.5, 0.25f);
  EXPECT_EQ(message(), "<hidden>");
}

TEST_F(Shop, TheMusicStopsUnlessHaveMusicIsOne) {
  open();
  EXPECT_FALSE(music->is_playing());
  engine::prefs().set_int(keys::HaveMusic, 1);
  // The setting is read when the screen starts, so the screen is opened again after the change.
  open();
  EXPECT_TRUE(music->is_playing());
}

TEST_F(Shop, BackLoadsTheMenuAtOnce) {
  engine::SceneRegistry registry;
  // A marker object stands in for the real menu; finding it proves that the scene was loaded
  // within the single frame below.
  registry.add("Menu", 1, [](engine::Engine& eng) { eng.create_object("MenuMarker"); });
  e.set_scene_registry(&registry);
  open();
  deck->loadmenu();
  e.step(1.0f / 60);
  EXPECT_NE(e.find("MenuMarker"), nullptr);
}

}  // namespace
}  // namespace game
