// The level props on a headless engine: the coin chain, the sinking gate, the glass pane's cash,
// label and end, the explosion trigger, the obstacle's sound, the crowd's pictures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/primitives.hpp"
#include "engine/ui/world_text.hpp"
#include "game/common/handoff.hpp"
#include "game/common/messages.hpp"
#include "game/crush/points_3d_control.hpp"
#include "game/level/level_props.hpp"
#include "game/truck/car_new.hpp"

namespace game {
namespace {

// Stands in for the truck's own handler of `GotCash` and keeps each amount, so a test can check
// both the sum paid and how often the message arrived.
class CashReceiver final : public engine::Behaviour {
 public:
  CashReceiver() { on(msg::GotCash, &CashReceiver::GotCash); }
  void GotCash(int n) { got.push_back(n); }
  std::vector<int> got;
};

class PropsTest : public testing::Test {
 protected:
  // The handoff values are static and outlive a test, so they are reset before and after each one;
  // otherwise the cash set by one test would be seen by the next. The fixed seed makes random
  // draws repeatable.
  void SetUp() override {
    reset_handoff_values();
    engine::random::seed(5);
  }
  void TearDown() override { reset_handoff_values(); }

  // 480 samples at 48000 a second last a hundredth of a second, so a clip is over within a frame
  // or so.
  engine::AudioClipPtr clip(const char* name) { return engine::AudioClip::create(name, 480, 1, 48000); }
  std::vector<std::string> one_shots(const engine::AudioSource& s) const {
    std::vector<std::string> out;
    // Keeps only the plays marked as one-shots, in the order the mixer recorded them.
    for (const engine::PlayRecord& r : mixer.played_by(s))
      if (r.one_shot) out.push_back(r.clip);
    return out;
  }
  void frames(float seconds) { e.run_for(seconds, 1.0f / 60.0f); }

  engine::Engine e;
  // Declared after the engine because it is built with the engine's address; members are destroyed
  // in reverse order, so the mixer also goes first.
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
};

TEST_F(PropsTest, CoinChainShowsTenAheadOfTheCollected) {
  struct Case {
    int coins;
  };
  // A chain longer than the window of ten, one exactly as long and one shorter.
  for (int count : {25, 10, 4}) {
    std::vector<engine::GameObject*> coins;
    JamCoinControl* chain = nullptr;
    e.build([&] {
      for (int i = 0; i < count; ++i) coins.push_back(e.create_object("Coin"));
      chain = e.create_object("Truck")->add_component<JamCoinControl>();
      for (auto* c : coins) chain->Coins.push_back(c);
    });
    auto shown = [&] {
      int n = 0;
      for (auto* c : coins) n += c->active_self();
      return n;
    };
    // No frame has run yet, so the coins past the tenth must already be hidden when `build`
    // returns.
    EXPECT_EQ(shown(), std::min(count, 10)) << count;
    // The count alone would also pass with the wrong ten showing; for the long chain this pins
    // them to the first ten.
    for (int i = 0; i < 10 && count == 25; ++i) EXPECT_TRUE(coins[static_cast<std::size_t>(i)]->active_self());
    // Twenty calls go past the end of all three chains. With 25 coins the window is full after 15
    // calls and the rest must change nothing; with 10 or 4 coins everything shows from the start.
    for (int collected = 1; collected <= 20; ++collected) {
      chain->CollectedCoin();
      EXPECT_EQ(shown(), std::min(count, 10 + collected)) << count << " after " << collected;
    }
    // The index starts at 10 and moves only while coins remain to be shown: 25 coins end at 25,
    // while 10 and 4 coins both stay at 10.
    EXPECT_EQ(chain->CurCoin, std::max(count, 10));
  }
}

TEST_F(PropsTest, ToldGateSinksAndGoesUntoldGateStays) {
  GateControl* told = nullptr;
  GateControl* untold = nullptr;
  engine::BoxCollider* box = nullptr;
  e.build([&] {
    engine::GameObject* g = e.create_object("Gate");
    g->transform().set_position({0, 2, 50});
    box = g->add_component<engine::BoxCollider>();
    told = g->add_component<GateControl>();
    untold = e.create_object("Other Gate")->add_component<GateControl>();
  });
  // A `Ref` turns false once its object is destroyed, which the checks below rely on; a raw
  // pointer to the gate would dangle by then.
  engine::Ref<engine::GameObject> gate = &told->game_object();
  engine::Ref<engine::GameObject> other = &untold->game_object();
  told->SinkGate();
  EXPECT_TRUE(told->SinkNow);
  // The collider goes off in the call itself, before a frame runs, so nothing can hit the gate
  // while it sinks.
  EXPECT_FALSE(box->enabled());
  frames(1);
  ASSERT_TRUE(gate);
  // The gate falls 10 units a second, from 2 to -8. One frame at 60 a second moves it about 0.17,
  // which the tolerance of 0.2 covers.
  EXPECT_NEAR(gate->transform().position().y, 2 - 10, 0.2f);
  EXPECT_NEAR(gate->transform().position().z, 50, 1e-4f);
  frames(0.9f);  // at -7 .. -16: below -15 after about 1.7 s
  EXPECT_FALSE(gate);
  frames(2);
  ASSERT_TRUE(other);
  EXPECT_NEAR(other->transform().position().y, 0, 1e-6f);
}

// The event truck tells a gate by the message "SinkGate" sent to the gate's object.
TEST_F(PropsTest, TheSinkGateMessageSinksTheGate) {
  GateControl* gate = nullptr;
  e.build([&] {
    engine::GameObject* g = e.create_object("Gate");
    g->add_component<engine::BoxCollider>()->set_is_trigger(true);
    gate = g->add_component<GateControl>();
  });
  // Asks for the handler first, so a missing registration shows up apart from a handler that does
  // the wrong thing.
  EXPECT_TRUE(gate->handles(msg::SinkGate));
  gate->game_object().send(msg::SinkGate);
  EXPECT_TRUE(gate->SinkNow);
  EXPECT_FALSE(gate->game_object().get_component<engine::BoxCollider>()->enabled());
}

TEST_F(PropsTest, CoinSpinsAboutItsForwardAxis) {
  CoinControl* coin = nullptr;
  e.build([&] { coin = e.create_object("Coin")->add_component<CoinControl>(); });
  frames(0.5f);
  // The coin turns 100 degrees a second, so half a second gives 50. One frame more or less is
  // about 1.7 degrees and shifts x by just under 0.02, hence the tolerance.
  const engine::Vec3 up = coin->transform().up();
  // 50 degrees about z: the up axis leans toward -x, z untouched.
  EXPECT_NEAR(up.x, -std::sin(50 * engine::math::kDeg2Rad), 0.02f);
  EXPECT_NEAR(up.z, 0, 1e-4f);
}

// Whether the truck carries a `CarNew`, which decides the balance that receives the cash.
struct GlassCase {
  bool career_truck;
};

class GlassTest : public PropsTest, public testing::WithParamInterface<GlassCase> {};

TEST_P(GlassTest, PaysOnceShowsOneLabelAndGoes) {
  const bool career = GetParam().career_truck;
  // The two balances start at different values, so the checks show which one was paid and that the
  // other stayed as it was.
  handoff::CarNew::Cash = 1000;
  handoff::Car::Cash = 500;
  CashReceiver* receiver = nullptr;
  GlassBreakControl* glass = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::ParticleEmitter* shards = nullptr;
  int labels_made = 0;
  e.build([&] {
    engine::GameObject* truck = e.create_object("Truck");
    truck->tag = "Player";
    receiver = truck->add_component<CashReceiver>();
    // Added but disabled: the component's presence alone has to pick the balance, without its own
    // updates taking part.
    if (career) truck->add_component<CarNew>()->set_enabled(false);
    engine::GameObject* pane = e.create_object("Glass");
    pane->tag = "Glass";
    pane->transform().set_position({0, 3, 200});
    audio = pane->add_component<engine::AudioSource>();
    audio->play_on_awake = false;
    glass = pane->add_component<GlassBreakControl>();
    glass->glassbreak = clip("glassbreak");
    shards = e.create_object("Shards")->add_component<engine::ParticleEmitter>();
    shards->emit = false;
    glass->Emitter.push_back(shards);
    // Replaces the label's source with one that counts its calls. It captures a local by reference
    // while the pane belongs to the fixture's engine, so it must not be called after the test body
    // ends.
    glass->points3d = [&labels_made](engine::Engine& eng) {
      ++labels_made;
      // Made at the origin on purpose: the check for z 200 below then proves that the glass moves
      // the label to the pane.
      return &make_cash_label(eng, nullptr, {0, 0, 0})->game_object();
    };
  });
  engine::Ref<engine::GameObject> pane = &glass->game_object();
  pane->send(msg::BreakGlass);
  // Sent twice within one frame and once more 0.1 s later, so neither a repeat in the same frame
  // nor a late one may pay, sound or make a label again.
  pane->send(msg::BreakGlass);
  frames(0.1f);
  pane->send(msg::BreakGlass);
  EXPECT_EQ(handoff::CarNew::Cash, career ? 1075 : 1000);
  EXPECT_EQ(handoff::Car::Cash, career ? 500 : 575);
  EXPECT_EQ(receiver->got, std::vector<int>{75});
  EXPECT_EQ(one_shots(*audio), std::vector<std::string>{"glassbreak"});
  EXPECT_GT(shards->particle_count(), 0);
  EXPECT_EQ(labels_made, 1);
  auto texts = e.find_objects_of_type<engine::ui::WorldText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "$75");
  EXPECT_NEAR(texts[0]->transform().position().z, 200, 1e-3f);
  // This brings the time since the break to 2.9 s, with the pane still there. The next 0.2 s pass
  // the three-second mark, after which it must be gone.
  frames(2.8f);
  EXPECT_TRUE(pane);
  frames(0.2f);
  EXPECT_FALSE(pane);
}

// Runs the test once with the `CarNew` component and once without it.
INSTANTIATE_TEST_SUITE_P(Trucks, GlassTest, testing::Values(GlassCase{true}, GlassCase{false}));

TEST_F(PropsTest, ExplosionAtEveryEntry) {
  EventTriggerExplosion* boom = nullptr;
  engine::GameObject *fx1 = nullptr, *fx2 = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::BoxCollider* other = nullptr;
  e.build([&] {
    engine::GameObject* t = e.create_object("Trigger");
    audio = t->add_component<engine::AudioSource>();
    audio->play_on_awake = false;
    boom = t->add_component<EventTriggerExplosion>();
    fx1 = e.create_object("Explosion01");
    fx2 = e.create_object("Explosion02");
    fx1->set_active(false);
    fx2->set_active(false);
    boom->Explosion01 = fx1;
    boom->Explosion02 = fx2;
    boom->MyAudio = audio;
    boom->ExplosionSound = clip("boom");
    other = e.create_object("Anything")->add_component<engine::BoxCollider>();
  });
  // Calls the handler directly, without physics, and with an untagged collider: anything that
  // enters sets off the explosion.
  boom->on_trigger_enter(*other);
  EXPECT_TRUE(fx1->active_self());
  EXPECT_TRUE(fx2->active_self());
  frames(5);
  EXPECT_TRUE(fx1->active_self());  // never switched off
  // A second entry plays the sound again even though both effects are already on.
  boom->on_trigger_enter(*other);
  frames(0.1f);
  EXPECT_EQ(one_shots(*audio), (std::vector<std::string>{"boom", "boom"}));
}

TEST_F(PropsTest, ObstacleSoundsOnlyForThePlayer) {
  ObsticleControl* obstacle = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::GameObject *truck = nullptr, *car = nullptr;
  e.build([&] {
    engine::GameObject* o = e.create_object("Obstacle");
    audio = o->add_component<engine::AudioSource>();
    audio->play_on_awake = false;
    obstacle = o->add_component<ObsticleControl>();
    obstacle->hit = clip("hit");
    truck = e.create_object("Truck");
    truck->tag = "Player";
    car = e.create_object("Car");
    car->tag = "Cars";
  });
  // The handler is called by hand with only the object filled in, so the tag of that object is all
  // that tells the two hits apart.
  engine::Collision by_car;
  by_car.game_object = car;
  obstacle->on_collision_enter(by_car);
  engine::Collision by_truck;
  by_truck.game_object = truck;
  obstacle->on_collision_enter(by_truck);
  frames(0.1f);
  EXPECT_EQ(one_shots(*audio), std::vector<std::string>{"hit"});
}

TEST_F(PropsTest, EachCrowdPictureHeldAFreshTenthToOneSecond) {
  AudienceControl* crowd = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  std::vector<std::shared_ptr<engine::Texture2D>> pictures;
  // Far more pictures than 30 seconds can show: at a tenth of a second each, about 300. A picture
  // drawn twice in a row would look like one long hold and could break the upper limit, and a
  // large set makes that very unlikely.
  for (int i = 0; i < 5000; ++i) pictures.push_back(std::make_shared<engine::Texture2D>(1, 1));
  e.build([&] {
    engine::GameObject* board = e.create_object("Crowd");
    board->add_component<engine::MeshFilter>()->set_shared_mesh(engine::meshes::quad());
    renderer = board->add_component<engine::MeshRenderer>();
    renderer->set_shared_material(std::make_shared<engine::Material>());
    crowd = board->add_component<AudienceControl>();
    crowd->MyTex = pictures;
  });
  const float dt = 1.0f / 120;
  std::vector<float> changes;
  engine::Texture* shown = nullptr;
  // Thirty seconds in steps of 1/120. The picture is compared after each step, so a change is
  // noticed at most one step late.
  for (int i = 0; i < 120 * 30; ++i) {
    e.step(dt);
    engine::Texture* now = renderer->material()->main_texture();
    if (now != shown) {
      changes.push_back(e.time().time);
      shown = now;
    }
  }
  // Even if every picture were held a full second there would be about 29 changes, so this fails
  // only if the crowd stalls.
  ASSERT_GT(changes.size(), 25u);
  // Both start outside the range of possible holds, so the first hold measured replaces them.
  float shortest = 9, longest = 0;
  // Starts at 1 because a hold needs two changes. A change falls on a step, so each limit is
  // widened by one step and a little rounding.
  for (std::size_t i = 1; i < changes.size(); ++i) {
    const float held = changes[i] - changes[i - 1];
    shortest = std::min(shortest, held);
    longest = std::max(longest, held);
    EXPECT_GE(held, 0.1f - dt - 1e-4f);
    EXPECT_LE(held, 1.0f + dt + 1e-4f);
  }
  EXPECT_GT(longest - shortest, 0.3f);  // fresh draws, not one period
}

// `MyTex` stays empty here. The three seconds are longer than the longest hold, so the moment for
// a change has passed and the board must still show the texture it came with.
TEST_F(PropsTest, CrowdWithoutPicturesKeepsItsOwn) {
  engine::MeshRenderer* renderer = nullptr;
  auto own = std::make_shared<engine::Texture2D>(1, 1);
  e.build([&] {
    engine::GameObject* board = e.create_object("Crowd");
    board->add_component<engine::MeshFilter>()->set_shared_mesh(engine::meshes::quad());
    renderer = board->add_component<engine::MeshRenderer>();
    auto m = std::make_shared<engine::Material>();
    m->set_main_texture(own);
    renderer->set_shared_material(m);
    board->add_component<AudienceControl>();
  });
  frames(3);
  EXPECT_EQ(renderer->shared_material()->main_texture(), own.get());
}

}  // namespace
}  // namespace game
