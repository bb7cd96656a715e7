// The menu's paint part: the body and wheel panels over recorded renderers, buying (cash first,
// then Geez) and choosing, the stored choices applied when a truck shows, and the marks at menu
// start that make paint 0 and wheel set 0 of the current truck owned.
#include <gtest/gtest.h>

#include <string>

#include "game/common/keys.hpp"
#include "game/common/trucks.hpp"
#include "menu_rig.hpp"

namespace game::testing_menu {
namespace {

// Builds a menu whose materials carry telling names, so a test can read from a renderer which
// entry was painted on it. The pointers kept here belong to the engine's objects and refer to the
// latest open().
class Paint : public MenuTest {
 protected:
  static constexpr int kWheelModels = 6;  // the display truck has more wheels than the painted four

  // The menu with six paints per truck (one for truck 3), six wheel sets, a body renderer per truck
  // and six wheel renderers, and the panels' labels.
  void open() {
    // The lists, renderers and labels are filled in this callback because the menu start already
    // paints from them.
    load_menu(true, [this](DeckControl& d) {
      engine::Engine& eng = d.game_object().engine();
      for (int n = 0; n < TruckCount; ++n) {
        DeckControl::Materials& list = *d.body_list(n);
        // The name holds truck and entry, so "B12.4" is entry 4 of truck 12 and a paint taken from
        // the wrong list shows up in the comparison.
        for (int i = 0; i < (n == 3 ? 1 : 6); ++i)
          list.push_back(material("B" + std::to_string(n) + "." + std::to_string(i)));
        bodies[static_cast<std::size_t>(n)] = eng.create_object("Body")->add_component<engine::MeshRenderer>();
        // A renderer that still shows "scene" later has not been painted at all, which differs
        // from being painted with entry 0.
        bodies[static_cast<std::size_t>(n)]->set_material(scene_material);
        d.BodyRen.emplace_back(bodies[static_cast<std::size_t>(n)]);
      }
      for (int i = 0; i < 6; ++i) d.WheelsTextures.push_back(material("W" + std::to_string(i)));
      for (int i = 0; i < kWheelModels; ++i) {
        wheels.push_back(eng.create_object("Wheel")->add_component<engine::MeshRenderer>());
        wheels.back()->set_material(scene_material);
        d.WheelsRen.emplace_back(wheels.back());
      }
      engine::Transform& top = d.internetmessage->transform();
      auto label = [&](const char* name) { return engine::ui::add_widget<engine::ui::Label>(top, name); };
      d.BodyCurPriceLabel = body_price = label("BodyCurPriceLabel");
      d.BodyBuyLabel = body_buy = label("BodyBuyLabel");
      d.CustomiseBodyCount = body_count = label("CustomiseBodyCount");
      d.WheelCurPriceLabel = wheel_price = label("WheelCurPriceLabel");
      d.WheelBuyLabel = wheel_buy = label("WheelBuyLabel");
      d.CustomiseWheelsCount = wheel_count = label("CustomiseWheelsCount");
      d.CustomiseBodyContainer = body_panel = object(eng, "CustomiseBodyContainer", false);
      d.CustomiseWheelsContainer = wheel_panel = object(eng, "CustomiseWheelsContainer", false);
    });
  }

  static engine::MaterialPtr material(std::string name) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    return m;
  }
  std::string body(int n) const { return bodies[static_cast<std::size_t>(n)]->shared_material()->name; }
  std::string wheel(int i) const { return wheels[static_cast<std::size_t>(i)]->shared_material()->name; }

  engine::MaterialPtr scene_material = material("scene");
  std::array<engine::MeshRenderer*, TruckCount> bodies{};
  std::vector<engine::MeshRenderer*> wheels;
  engine::ui::Label *body_price = nullptr, *body_buy = nullptr, *body_count = nullptr;
  engine::ui::Label *wheel_price = nullptr, *wheel_buy = nullptr, *wheel_count = nullptr;
  engine::GameObject *body_panel = nullptr, *wheel_panel = nullptr;
};

TEST_F(Paint, AFreshSaveMarksTruckZerosFirstEntriesOwnedAndPaintsThemOnce) {
  open();
  for (const std::string& key :
       {keys::CustomWheel(0), keys::CustomBody(0), keys::CurCustomBody(0, 0), keys::CurCustomWheels(0, 0)}) {
    EXPECT_TRUE(prefs().has_key(key)) << key;
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs().get_int(key, -1), 0) << key;
  }
  EXPECT_EQ(m.deck->CurPrice, 200);
  EXPECT_EQ(body(0), "B0.0");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(wheel(i), "W0");
  for (int i = 4; i < kWheelModels; ++i) EXPECT_EQ(wheel(i), "scene") << "the menu paints the first four wheels";

  // A second start finds the marks and writes none of them again.
  prefs().set_int(keys::CurCustomBody(0, 0), 7);
  prefs().set_int(keys::CustomBody(0), 2);
  // The pointers from the first start are dropped. For wheels this is required: open() appends, so
  // wheel(0) would otherwise still read a renderer of the first menu.
  bodies = {};
  wheels.clear();
  open();
  EXPECT_EQ(prefs().get_int(keys::CurCustomBody(0, 0)), 7);
  EXPECT_EQ(prefs().get_int(keys::CustomBody(0)), 2);
  EXPECT_EQ(body(0), "B0.2");
}

TEST_F(Paint, DamagedIndexesReadZeroAndKeepTheirKeys) {
  // All three values are out of range: no truck 57, no paint 40 in a list of six, and a negative
  // wheel set. Each is read as 0, so the ownership mark goes to truck 0 and no key is made for
  // truck 57.
  prefs().set_int(keys::CurCar, 57);
  prefs().set_int(keys::CustomBody(0), 40);
  prefs().set_int(keys::CustomWheel(0), -3);
  open();
  EXPECT_EQ(m.deck->CarsCurMat, 0) << "a truck outside the roster reads truck 0";
  EXPECT_TRUE(prefs().has_key(keys::CurCustomBody(0, 0)));
  EXPECT_FALSE(prefs().has_key(keys::CurCustomBody(57, 0)));
  EXPECT_EQ(m.deck->BodyCurMat, 0);
  EXPECT_EQ(body(0), "B0.0");
  EXPECT_EQ(wheel(0), "W0");
  EXPECT_EQ(prefs().get_int(keys::CustomBody(0)), 40) << "the key is kept";
}

TEST_F(Paint, EachTruckPaintsOnlyItsOwnEntryFromItsOwnList) {
  prefs().set_int(keys::CurCar, 12);
  prefs().set_int(keys::CustomBody(12), 4);
  open();
  EXPECT_EQ(body(12), "B12.4");
  for (int n = 0; n < 12; ++n) EXPECT_EQ(body(n), "scene") << n;
  // The menu start painted just the current truck. This call paints another one and makes it the
  // truck whose materials are in use.
  m.deck->SetTruckColorsOnFly(5);
  EXPECT_EQ(body(5), "B5.0") << "on the fly an absent choice applies entry 0";
  EXPECT_EQ(m.deck->CarsCurMat, 5);
}

TEST_F(Paint, BrowsingWrapsAroundAndShowsThePosition) {
  prefs().set_int(keys::CurCar, 2);
  open();
  m.deck->ShowCustomiseBodyButtons(2);
  EXPECT_TRUE(body_panel->active_self());
  EXPECT_EQ(body_count->text(), "1/6");
  // Going back from entry 0 lands on the last entry, 5, shown as 6/6 because the label counts from
  // 1.
  m.deck->CustomiseBodyPrev();
  EXPECT_EQ(body_count->text(), "6/6");
  EXPECT_EQ(body(2), "B2.5") << "the browsed paint shows on the display truck";
  m.deck->CustomiseBodyNext();
  EXPECT_EQ(body_count->text(), "1/6");
  EXPECT_EQ(body(2), "B2.0");

  // With a single entry, both directions wrap onto the same one, so the position stays at 1/1.
  m.deck->ShowCustomiseBodyButtons(3);  // a list of one
  m.deck->CustomiseBodyNext();
  EXPECT_EQ(body_count->text(), "1/1");
  m.deck->CustomiseBodyPrev();
  EXPECT_EQ(body_count->text(), "1/1");

  m.deck->ShowCustomiseWheelsButtons(2);
  m.deck->CustomiseWheelsPrev();
  EXPECT_EQ(wheel_count->text(), "6/6");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(wheel(i), "W5");
  EXPECT_EQ(wheel(4), "scene");
  m.deck->CustomiseWheelsNext();
  EXPECT_EQ(wheel_count->text(), "1/6");
  // The 0 was stored for the current truck at menu start.
  EXPECT_TRUE(prefs().get_int(keys::CustomWheel(2), -1) == 0) << "browsing stores nothing";
}

TEST_F(Paint, OwnedStateAndPriceTexts) {
  open();
  m.deck->ShowCustomiseBodyButtons(7);  // a truck bought this visit: nothing stored for it
  EXPECT_EQ(body_price->text(), "Owned") << "paint 0 is owned on every truck";
  EXPECT_EQ(body_buy->text(), "Set");
  EXPECT_FALSE(m.deck->IsBuyBody);
  // Entry 1 has no ownership key, so the price replaces "Owned" and the button turns from choosing
  // to buying.
  m.deck->CustomiseBodyNext();
  EXPECT_EQ(body_price->text(), "$1000 Or G10");
  EXPECT_EQ(body_buy->text(), "Buy");
  EXPECT_TRUE(m.deck->IsBuyBody);
  m.deck->ShowCustomiseWheelsButtons(7);
  m.deck->CustomiseWheelsNext();
  EXPECT_EQ(wheel_price->text(), "$200 Or G2");
  m.deck->IsArabic = true;
  m.deck->CustomiseWheelsNext();
  EXPECT_EQ(wheel_price->text(), "$200او جيز2");
  EXPECT_EQ(wheel_buy->text(), "اشتري");
}

// One purchase: which panel is used, the money before and after, whether it succeeds and the
// message shown. Paint costs 1000 cash or 10 Geez, wheels 200 cash or 2 Geez.
struct BuyCase {
  const char* name;
  bool wheels;
  int cash, geez;
  int cash_after, geez_after;
  bool bought;
  const char* message;
};

class Buying : public Paint, public testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, CashFirstThenGeezElseNothing) {
  const BuyCase& c = GetParam();
  prefs().set_int(keys::CurCar, 1);
  open();
  // The money is set after the menu has started and before buying, which reads the stored amounts
  // at that moment.
  prefs().set_int(keys::MyCash, c.cash);
  prefs().set_int(keys::Geez, c.geez);
  if (c.wheels) {
    m.deck->ShowCustomiseWheelsButtons(5);  // a truck on show that is not the current one
    for (int i = 0; i < 3; ++i) m.deck->CustomiseWheelsNext();
    m.deck->BuyCurWheel();
  } else {
    m.deck->ShowCustomiseBodyButtons(5);
    // Three steps from entry 0 select entry 3, the index expected in the keys below.
    for (int i = 0; i < 3; ++i) m.deck->CustomiseBodyNext();
    m.deck->BuyCurBody();
  }
  EXPECT_EQ(prefs().get_int(keys::MyCash), c.cash_after);
  EXPECT_EQ(prefs().get_int(keys::Geez), c.geez_after);
  EXPECT_EQ(m.message->text(), c.message);
  const std::string choice = c.wheels ? keys::CustomWheel(5) : keys::CustomBody(5);
  const std::string owned = c.wheels ? keys::CurCustomWheels(5, 3) : keys::CurCustomBody(5, 3);
  // Truck and entry are joined without a separator, so 5 and 3 end in "53". Saved games depend on
  // this exact spelling.
  EXPECT_EQ(owned, c.wheels ? "CurCustomWheels53" : "CurCustomBody53");
  EXPECT_EQ(prefs().has_key(owned), c.bought);
  // Truck 5 is not the current one, so the menu start stored no choice for it, and a failed
  // purchase must leave it that way.
  EXPECT_EQ(prefs().get_int(choice, -1), c.bought ? 3 : -1);
  if (c.bought) {
    EXPECT_EQ(prefs().get_int(owned), 3);
    EXPECT_EQ((c.wheels ? wheel_buy : body_buy)->text(), "Set");
    // The label is compared with a new amount just in the rows that paid in cash; a Geez purchase
    // leaves the cash as it was.
    EXPECT_EQ(m.cash_label->text(), c.cash_after == c.cash ? m.cash_label->text() : std::to_string(c.cash_after));
    // Pressed again: chosen for nothing.
    if (c.wheels)
      m.deck->BuyCurWheel();
    else
      m.deck->BuyCurBody();
    EXPECT_EQ(m.message->text(), c.wheels ? "Sat Current Wheels" : "Sat Current Body");
    EXPECT_EQ(prefs().get_int(keys::MyCash), c.cash_after);
    EXPECT_EQ(prefs().get_int(keys::Geez), c.geez_after);
  }
}

// The rows sit on the limits: exactly enough cash, one short of it with enough Geez, and one short
// of both. The currencies are not combined: with 999 cash and 12 Geez, all 10 Geez are taken and
// the cash stays. The last argument turns the row's name into the test's name, which may hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Buying,
    testing::Values(BuyCase{"body_exact_cash", false, 1000, 0, 0, 0, true, "Purchased Current Body"},
                    BuyCase{"body_geez", false, 999, 12, 999, 2, true, "Purchased Current Body"},
                    BuyCase{"body_short", false, 999, 9, 999, 9, false, "Not Enough Cash or Geez!"},
                    BuyCase{"wheels_exact_cash", true, 200, 5, 0, 5, true, "Purchased Current Wheels"},
                    BuyCase{"wheels_geez", true, 199, 2, 199, 0, true, "Purchased Current Wheels"},
                    BuyCase{"wheels_short", true, 199, 1, 199, 1, false, "Not Enough Cash!"}),
    [](const testing::TestParamInfo<BuyCase>& i) { return std::string(i.param.name); });

TEST_F(Paint, LeavingAPanelRestoresTheStoredChoiceOnlyWhereOneIsStored) {
  open();
  m.deck->SetTruckColorsOnFly(4);  // nothing stored for truck 4: shows entry 0
  m.deck->ShowCustomiseBodyButtons(4);
  m.deck->CustomiseBodyNext();
  m.deck->CustomiseBodyNext();
  m.deck->SetSavedColors();
  EXPECT_EQ(body(4), "B4.2") << "no stored paint: the browsed one stays";
  prefs().set_int(keys::CustomBody(4), 1);
  // Moves the display off the paint again, so that B4.1 afterwards can come just from the stored
  // choice.
  m.deck->CustomiseBodyNext();
  m.deck->SetSavedColors();
  EXPECT_EQ(body(4), "B4.1");
  m.deck->HideCustomiseBodyButtons();
  EXPECT_FALSE(body_panel->active_self());
}

TEST_F(Paint, EmptyListsPaintNothing) {
  // Calls load_menu directly instead of open(), so the paint and wheel lists stay empty. Starting,
  // browsing and painting must all cope with having no entry to wrap to, and leave the renderer's
  // own material in place.
  load_menu(true, [this](DeckControl& d) {
    bodies[0] = d.game_object().engine().create_object("Body")->add_component<engine::MeshRenderer>();
    bodies[0]->set_material(scene_material);
    d.BodyRen.emplace_back(bodies[0]);
  });
  EXPECT_EQ(body(0), "scene");
  m.deck->CustomiseBodyNext();
  m.deck->CustomiseWheelsNext();
  m.deck->SetTruckColorsOnFly(0);
  EXPECT_EQ(body(0), "scene");
}

}  // namespace
}  // namespace game::testing_menu
