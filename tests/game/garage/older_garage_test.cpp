// The older garage: prices and the ownership record, purchases (the prefix record kept by the
// larger number), damaged records, taps in one frame and their order, the wheels and collider
// over the positions, the menu button, and the companions (the bob, the turn, the loading jeep,
// the 480 x 320 rescale and the car stand's keys).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/screen_texture.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/garage/customise_control.hpp"
#include "game/garage/older_companions.hpp"
#include "game/garage/older_garage_rules.hpp"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec3;

TEST(OlderGarageRules, PricesRecordsAndPurchases) {
  EXPECT_EQ(older_garage::price_label(0), "$100000");
  EXPECT_EQ(older_garage::price_label(9), "$1200000");
  EXPECT_EQ(older_garage::price(5), 650000);
  // The record is a count of trucks owned from the first one on. Reading clamps it to 0 to 10, so
  // 57 gives 10 and -3 gives 0.
  struct Record {
    int stored, read, owned;
  };
  for (const Record& r : {Record{0, 0, 0}, Record{6, 6, 6}, Record{10, 10, 10}, Record{57, 10, 10}, Record{-3, 0, 0}}) {
    EXPECT_EQ(older_garage::read_my_truck(r.stored), r.read) << r.stored;
    // The flags are made from the raw stored number, not from the clamped one, so owned_flags has
    // to cope with damaged values itself.
    const auto flags = older_garage::owned_flags(r.stored);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), r.owned) << r.stored;
  }
  struct Buy {
    int cash;
    bool owned;
    int position, record;
    bool bought;
    int cash_after, record_after;
  };
  // Position 0 costs 100000 and position 1 costs 170000, so 200000 leaves 30000. A purchase stores
  // the larger of the old record and position + 1: buying position 0 with a record of 2 compares 2
  // with 1 and keeps 2. Refused rows change neither number.
  const Buy buys[] = {
      {0, false, 0, 0, false, 0, 0},          {100000, false, 0, 0, true, 0, 1},  // exactly the price is enough
      {300000, true, 0, 1, false, 300000, 1}, {200000, false, 1, 1, true, 30000, 2},
      {500000, false, 0, 2, true, 400000, 2},  // a lower truck keeps the higher record
  };
  for (const Buy& b : buys) {
    const older_garage::Purchase p = older_garage::buy(b.cash, b.owned, b.position, b.record);
    EXPECT_EQ(p.bought, b.bought) << b.cash << " at " << b.position;
    EXPECT_EQ(p.cash, b.cash_after);
    EXPECT_EQ(p.my_truck, b.record_after);
  }
}

TEST(OlderGarageRules, RescaleFromTheReferenceLayout) {
  struct Case {
    ui::Rect in;
    float w, h;
    ui::Rect out;
  };
  // Positions scale by W / 480 across and H / 320 up: at 2400 x 1080, x 400 becomes 2000 and y 208
  // becomes 208 x 3.375 = 702. An element of equal width and height takes the width's factor for
  // both, so 48 becomes 240 and it stays square, where the height's factor would give 162.
  const Case cases[] = {
      {{0, 0, 480, 40}, 960, 640, {0, 0, 960, 80}},  // an element at x 0 and y 0
      {{120, 80, 60, 20}, 2400, 1080, {600, 270, 300, 67.5f}},
      {{400, 208, 48, 48}, 2400, 1080, {2000, 702, 240, 240}},  // square: width and height by W / 480
      {{12, 128, 52, 52}, 800, 480, {20, 192, 52 * 800 / 480.0f, 52 * 800 / 480.0f}},
  };
  for (const Case& c : cases) {
    const ui::Rect r = older_garage::rescale(c.in, c.w, c.h);
    EXPECT_FLOAT_EQ(r.x, c.out.x);
    EXPECT_FLOAT_EQ(r.y, c.out.y);
    EXPECT_FLOAT_EQ(r.width, c.out.width);
    EXPECT_FLOAT_EQ(r.height, c.out.height);
  }
}

// Digit n selects index n - 1, and 0 stands for the tenth model, as on the keyboard row. Any key
// without a model gives nullopt, which callers must tell apart from index 0.
TEST(OlderGarageRules, StandKeys) {
  EXPECT_EQ(older_garage::model_for_key(engine::KeyCode::Alpha1), 0);
  EXPECT_EQ(older_garage::model_for_key(engine::KeyCode::Alpha9), 8);
  EXPECT_EQ(older_garage::model_for_key(engine::KeyCode::Alpha0), 9);
  EXPECT_EQ(older_garage::model_for_key(engine::KeyCode::P), std::nullopt);
}

// No scene exists until a test calls open, and deck, bob, body, collider and audio are null before
// that. Records that the screen should find on opening are stored first.
class OlderGarage : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    // This is the reference layout size, so the button rectangles below and the tap points share
    // the same pixel coordinates.
    input.size = {480, 320};
  }
  void TearDown() override { engine::services::reset(); }

  ui::ScreenTexture* button(const char* name, ui::Rect inset) {
    auto* t = e.create_object(name)->add_component<ui::ScreenTexture>();
    t->pixel_inset = inset;
    return t;
  }

  // Can be called again in one test to let a new screen read a changed record; the fixture's
  // pointers then refer to the newly built objects.
  void open() {
    e.build([&] {
      engine::GameObject* truck = e.create_object("Truck");
      truck->add_component<MenuTruckRotate>();
      collider = truck->add_component<engine::BoxCollider>();
      collider->set_size({2, 1.5f, 4});
      body = e.create_object("Body");
      // The starting height 2 lies well above the bobbing range, so the bob test can watch the
      // body sink from it.
      body->transform().set_position({0, 2, 0});
      bob = body->add_component<MenuCarControl>();
      engine::GameObject* deck_object = e.create_object("CustomiseControl");
      audio = deck_object->add_component<engine::AudioSource>();
      audio->play_on_awake = false;
      deck = deck_object->add_component<CustomiseControl>();
      deck->truck = truck;
      deck->truckbody = body;
      deck->truckcollider = collider;
      for (auto* w : {&deck->WheelSize01, &deck->WheelSize02, &deck->WheelSize03, &deck->WheelSize04}) {
        engine::GameObject* g = e.create_object("Wheel");
        g->transform().set_local_scale(Vec3(2));  // the screen puts them back to 1
        *w = g;
      }
      deck->RightArrow = button("RightArrow", {400, 120, 60, 60});
      deck->LeftArrow = button("LeftArrow", {20, 120, 60, 60});
      deck->buy = button("buy", {300, 10, 120, 40});
      deck->menu = button("menu", {20, 10, 120, 40});
      // A badge lying over the buy button: the buttons are tested before anything else.
      deck->owned = button("owned", {300, 10, 60, 60});
      deck->curpricegui = e.create_object("price")->add_component<ui::ScreenText>();
      deck->mycashgui = e.create_object("cash")->add_component<ui::ScreenText>();
      deck->click = engine::AudioClip::create("click", 100, 1, 22050);
      deck->wrongclick = engine::AudioClip::create("wrongclick", 100, 1, 22050);
      deck->fireworkssound = engine::AudioClip::create("fireworks", 100, 1, 22050);
    });
    // Runs the first frame, so the labels, the badge and the arrows can be checked as soon as open
    // returns.
    frame();
  }

  void frame() { e.step(1.0f / 60); }
  // Taps that begin in one frame, then that frame.
  void taps(const std::vector<engine::Vec2>& at) {
    for (const engine::Vec2& p : at) input.touch(0, ui::PointerPhase::Began, p);
    frame();
  }
  // Reading also clears the mixer's record, so each call returns only the sounds since the last
  // one. A bare call throws the earlier sounds away.
  std::vector<std::string> one_shots() {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : mixer.played_by(*audio))
      if (r.one_shot) out.push_back(r.clip);
    mixer.clear_played();
    return out;
  }
  // The badge is shown by enabling its component, not by activating its object.
  bool badge() { return deck->owned->enabled(); }

  // Each point lies inside its button's rectangle. The buy point is at x 400, beyond the badge's
  // right edge at 360, so it touches the buy button alone.
  const engine::Vec2 kRight{430, 150}, kLeft{50, 150}, kBuy{400, 30}, kMenu{80, 30};

  engine::Engine e;
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::services::FakeSet fakes;
  ui::ScriptedInput input;
  // Makes the scripted input the active source for the fixture's lifetime. It is declared after
  // input, so it is destroyed while that object still exists.
  ui::InputSourceScope scope{input};
  CustomiseControl* deck = nullptr;
  MenuCarControl* bob = nullptr;
  engine::GameObject* body = nullptr;
  engine::BoxCollider* collider = nullptr;
  engine::AudioSource* audio = nullptr;
};

TEST_F(OlderGarage, AFreshSaveRefusesTheFirstTruck) {
  open();
  EXPECT_EQ(deck->curpricegui->text, "$100000");
  EXPECT_EQ(deck->mycashgui->text, "$0");
  EXPECT_FALSE(badge());
  EXPECT_FALSE(deck->LeftArrow->enabled());
  taps({kBuy});
  // The click answers the tap itself and comes before the verdict, so a refused purchase plays two
  // sounds.
  EXPECT_EQ(one_shots(), (std::vector<std::string>{"click", "wrongclick"}));
  // A refusal writes nothing: on a fresh save both keys must still be absent, not stored as 0.
  EXPECT_FALSE(engine::prefs().has_key(keys::MyCash));
  EXPECT_FALSE(engine::prefs().has_key(keys::MyTruck));
}

TEST_F(OlderGarage, BuyingOneThenZeroKeepsTheHigherRecord) {
  engine::prefs().set_int(keys::MyCash, 300000);
  open();
  taps({kRight});
  taps({kBuy});
  // Truck 1 costs 170000, so 300000 leaves 130000. The record becomes 2, which on a later visit
  // would also cover position 0.
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 130000);
  EXPECT_EQ(engine::prefs().get_int(keys::MyTruck), 2);
  EXPECT_TRUE(badge());
  taps({kLeft});
  EXPECT_FALSE(badge());  // position 0 is not flagged in this visit
  one_shots();
  taps({kBuy});
  EXPECT_EQ(one_shots(), (std::vector<std::string>{"click", "fireworks"}));
  // Position 0 takes another 100000, leaving 30000. Its own record would be 1, so the stored 2
  // stays.
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 30000);
  EXPECT_EQ(engine::prefs().get_int(keys::MyTruck), 2);
  taps({kBuy});  // now owned: refused
  EXPECT_EQ(one_shots(), (std::vector<std::string>{"click", "wrongclick"}));
}

TEST_F(OlderGarage, DamagedRecordsReadClamped) {
  engine::prefs().set_int(keys::MyTruck, 57);
  open();
  EXPECT_EQ(deck->mycars, 10);
  EXPECT_EQ(std::count(deck->truckowned.begin(), deck->truckowned.end(), true), 10);
  EXPECT_EQ(engine::prefs().get_int(keys::MyTruck), 57);  // not rewritten
  // The second screen starts from a negative record, which has to read as no trucks and not as an
  // index.
  engine::prefs().set_int(keys::MyTruck, -3);
  open();
  EXPECT_EQ(deck->mycars, 0);
  EXPECT_FALSE(badge());
}

TEST_F(OlderGarage, ARecordOfSixOwnsTheFirstSix) {
  engine::prefs().set_int(keys::MyTruck, 6);
  open();
  // The badge is checked before the move, so pass i looks at position i. The tap in the last pass
  // falls on position 9, where the road ends.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(badge(), i < 6) << i;
    taps({kRight});
  }
}

TEST_F(OlderGarage, WheelsColliderAndArrowsOverTheWholeRoad) {
  open();
  // The wheels were created at scale 2, so a scale of 1 shows that the screen reset them.
  EXPECT_EQ(deck->WheelSize01->transform().local_scale(), Vec3(1));
  for (int i = 1; i <= 9; ++i) {
    taps({kRight});
    EXPECT_EQ(deck->randmaterial, i);
    // Each position adds 0.05 to the wheels and 0.1 to the collider's height, so position 9 has a
    // scale of 1.45 and a height of 2.4.
    EXPECT_NEAR(deck->WheelSize03->transform().local_scale().x, 1 + 0.05f * i, 1e-5);
    EXPECT_NEAR(collider->size().y, 1.5f + 0.1f * i, 1e-5);
  }
  EXPECT_EQ(deck->curpricegui->text, "$1200000");
  // One more frame passes before the arrow is checked, so the test does not depend on the arrow
  // being updated in the frame of the tap itself.
  frame();
  EXPECT_FALSE(deck->RightArrow->enabled());
  taps({kRight});
  EXPECT_EQ(deck->randmaterial, 9);
  // The way back has to undo the same steps: nine taps bring scale and height to their first
  // values, within float rounding.
  for (int i = 8; i >= 0; --i) taps({kLeft});
  EXPECT_EQ(deck->randmaterial, 0);
  EXPECT_NEAR(deck->WheelSize04->transform().local_scale().y, 1, 1e-5);
  EXPECT_NEAR(collider->size().y, 1.5f, 1e-5);
}

TEST_F(OlderGarage, TwoTapsOnOneArrowInOneFrameStopAtTheEnd) {
  open();
  for (int i = 0; i < 8; ++i) taps({kRight});
  // From position 8 the first tap reaches 9 and the second arrives with no frame between them, so
  // the limit must be tested again for every tap. Otherwise the position would run to 10, past the
  // last truck.
  taps({kRight, kRight});
  EXPECT_EQ(deck->randmaterial, 9);
  taps({kLeft});
  // One tap before and seven here lead from 9 to 1, so the double tap below meets the lower end in
  // the same way.
  for (int i = 0; i < 7; ++i) taps({kLeft});
  taps({kLeft, kLeft});
  EXPECT_EQ(deck->randmaterial, 0);
}

TEST_F(OlderGarage, TheButtonsAreTestedBeforeTheBadgeAndTheMenuLeavesAfterHalfASecond) {
  engine::SceneRegistry registry;
  // The marker is created only by the Menu scene, so finding it by name proves that the scene was
  // loaded.
  registry.add("Menu", 1, [](engine::Engine& eng) { eng.create_object("MenuMarker"); });
  e.set_scene_registry(&registry);
  engine::prefs().set_int(keys::MyTruck, 1);
  open();
  EXPECT_TRUE(badge());
  taps({{310, 20}});  // on the badge and the buy button: buy acts (and is refused, owned)
  EXPECT_EQ(one_shots(), (std::vector<std::string>{"click", "wrongclick"}));
  taps({kMenu});
  taps({kRight});  // still answers while the menu waits
  EXPECT_EQ(deck->randmaterial, 1);
  // The frame of the right tap and these 0.4 seconds make about 0.42 since the menu tap, short of
  // the half second. The next 0.15 brings it to about 0.57, past it.
  e.run_for(0.4, 1.0f / 60);
  EXPECT_EQ(e.find("MenuMarker"), nullptr);
  e.run_for(0.15, 1.0f / 60);
  EXPECT_NE(e.find("MenuMarker"), nullptr);
}

TEST_F(OlderGarage, TheBodySinksThenBobsAndNewPositionPausesIt) {
  open();
  // The middle of the bob. The bounds lie 0.1 to either side of it: 1.0 above and 0.8 below.
  EXPECT_FLOAT_EQ(bob->originalpos, 0.9f);
  e.run_for(1.4, 1.0f / 60);
  EXPECT_FLOAT_EQ(body->transform().position().y, 2);
  EXPECT_FALSE(bob->havestartpos);
  // From 2 down to 0.8 at 0.25 a second takes 4.8 seconds, so the long sink is over before the
  // samples below are taken.
  e.run_for(6.0, 1.0f / 60);  // down at 0.25 a second to 0.8, then up
  EXPECT_TRUE(bob->havestartpos);
  float low = 10, high = -10;
  // Samples 240 frames, or 4 seconds. A frame moves the body about 0.004, so the tolerance of 0.01
  // leaves room for a turn that comes one frame late.
  for (int i = 0; i < 240; ++i) {
    frame();
    low = std::min(low, body->transform().position().y);
    high = std::max(high, body->transform().position().y);
  }
  EXPECT_NEAR(low, 0.8f, 0.01f);
  EXPECT_NEAR(high, 1.0f, 0.01f);
  // The message clears havestartpos at once and starts the wait anew. The body must hold its
  // height for 1.4 seconds and be moving again by 1.6.
  body->send(msg::NewPosition);
  EXPECT_FALSE(bob->havestartpos);
  const float held = body->transform().position().y;
  e.run_for(1.4, 1.0f / 60);
  EXPECT_FLOAT_EQ(body->transform().position().y, held);
  e.run_for(0.2, 1.0f / 60);
  EXPECT_TRUE(bob->havestartpos);
  EXPECT_FLOAT_EQ(bob->start_height, 1.0f);  // the same bounds, not measured again
  EXPECT_FLOAT_EQ(bob->end_height, 0.8f);
}

TEST_F(OlderGarage, TheTruckTurnsAndResetsToItsPose) {
  open();
  engine::GameObject* truck = deck->truck.get();
  // Brings the truck to a known pose first, so the turn below is measured from a fixed direction
  // whatever the earlier frame did.
  truck->send(msg::ResetRotation);
  EXPECT_EQ(truck->transform().position(), Vec3(0, 1.7302f, 0));
  const Vec3 facing = truck->transform().forward();
  EXPECT_NEAR(facing.z, -1, 1e-5);  // a half turn about the vertical
  e.run_for(2, 1.0f / 60);
  // The angle comes from the dot product of the two directions. The clamp is needed because
  // rounding can push the product just past 1, where acos returns NaN. 30 degrees in 2 seconds is
  // 15 a second; the result has no sign, so the sense of the turn is not tested.
  EXPECT_NEAR(std::acos(std::clamp(glm::dot(truck->transform().forward(), facing), -1.0f, 1.0f)) * 180 / 3.14159265f,
              30, 0.5);
}

TEST_F(OlderGarage, TheLoadingJeepCyclesItsFourFrames) {
  MenuLoadingJeep* jeep = nullptr;
  ui::ScreenTexture* t = nullptr;
  std::vector<std::shared_ptr<engine::Texture>> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(std::make_shared<engine::Texture2D>(2, 2));
  e.build([&] {
    engine::GameObject* g = e.create_object("Jeep");
    t = g->add_component<ui::ScreenTexture>();
    jeep = g->add_component<MenuLoadingJeep>();
    jeep->frames = frames;
    jeep->mytexture = t;
  });
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i) {
    // One step of 0.125 seconds advances the picture by one frame, so the fifth step wraps round
    // to frame 0.
    e.step(0.125f);
    // Turns the texture into its index. A texture that is not in the list would give 4 and fail
    // the comparison.
    shown.push_back(static_cast<int>(std::find(frames.begin(), frames.end(), t->texture) - frames.begin()));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(OlderGarage, EveryScreenTextureIsRescaledWhenTheSceneWakes) {
  // The screen size has to be set before the build, because the rescale happens as the scene
  // wakes. No step is run before the checks.
  input.size = {2400, 1080};
  ui::ScreenTexture *wide = nullptr, *square = nullptr;
  e.build([&] {
    wide = button("wide", {0, 0, 480, 40});
    square = button("square", {400, 208, 48, 48});
    // The component is given no list of buttons, so it has to find the screen textures in the
    // scene by itself.
    e.create_object("Correct")->add_component<CorrectButtonResolution>();
  });
  // The wide element uses a factor for each axis: 480 x 5 = 2400 and 40 x 3.375 = 135. The square
  // one uses 5 for its height as well.
  EXPECT_EQ(wide->pixel_inset.width, 2400);
  EXPECT_EQ(wide->pixel_inset.height, 135);
  EXPECT_EQ(square->pixel_inset.height, 240);
  EXPECT_EQ(square->pixel_inset.y, 702);
}

TEST_F(OlderGarage, TheCarStandSwitchesModelsAndPoliceVariants) {
  engine::InputSystem input_system(&e);
  CycleCarsAlternative* stand = nullptr;
  std::vector<engine::GameObject*> cars, police;
  e.build([&] {
    stand = e.create_object("Stand")->add_component<CycleCarsAlternative>();
    for (int i = 0; i < 3; ++i) {
      cars.push_back(e.create_object("Car"));
      police.push_back(e.create_object("Police"));
      stand->cars.push_back(cars.back());
      stand->carsPolice.push_back(police.back());
    }
  });
  auto shown = [&] {
    std::string s;
    // One letter per model: C for the car, P for its police variant, - for neither. The car is
    // tested first, so P also means that the plain car is hidden.
    for (int i = 0; i < 3; ++i) s += cars[i]->active_self() ? 'C' : (police[i]->active_self() ? 'P' : '-');
    return s;
  };
  frame();
  // The stand opens on its last model, so the Space press below also tests the wrap to the first
  // one.
  EXPECT_EQ(shown(), "--C");
  // Sends the key down and up with a frame after each. Without the release, a second press of the
  // same key, as with P below, might not count as a new one.
  auto press = [&](engine::KeyCode k) {
    engine::InputEvent ev;
    ev.kind = engine::InputEvent::Kind::KeyDown;
    ev.key = k;
    input_system.push(ev);
    frame();
    ev.kind = engine::InputEvent::Kind::KeyUp;
    input_system.push(ev);
    frame();
  };
  press(engine::KeyCode::Space);
  EXPECT_EQ(shown(), "C--");
  press(engine::KeyCode::P);
  EXPECT_EQ(shown(), "P--");
  press(engine::KeyCode::P);
  EXPECT_EQ(shown(), "C--");
  // Goes by the digit rule: Alpha2 means index 1, whichever model was shown before.
  press(engine::KeyCode::Alpha2);
  EXPECT_EQ(shown(), "-C-");
  press(engine::KeyCode::Alpha9);  // beyond the stand's three models: nothing
  EXPECT_EQ(shown(), "-C-");
}

}  // namespace
}  // namespace game
