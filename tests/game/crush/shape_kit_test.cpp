// The blend-shape destruction kit on a car whose meshes are plain weight stores: the hub's
// weights and read-backs, the panes' thresholds (each pane once, its piece with the car's glass
// lifetime), the followers' shares of the body, the doors' mirror and window, the tyres, the
// colliders that follow growing weights only, the energy input and a sensitivity of 0 or NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "game/crush/lifetimes.hpp"
#include "game/crush/shape_breakage.hpp"
#include "game/crush/shape_followers.hpp"
#include "game/crush/shape_kit_rules.hpp"
#include "game/crush/shape_meshes.hpp"

namespace game {
namespace {

using engine::Vec3;
using namespace shape_kit;

// ---- the tables alone

TEST(ShapeKitRules, PanesBreakAtTheirRowsThresholdsOnly) {
  // Each row raises one channel alone and lists the panes that must break at that weight, in the
  // order of the Pane values, since the loop below collects them in that order and the vectors are
  // compared element by element.
  struct Case {
    Channel channel;
    float weight;
    std::vector<Pane> broken;
  };
  // Several rows follow one channel upward: Top breaks the rear side windows at 6, has the rear
  // window too at 10 and the windscreen at 20. A pane broken at a lower weight stays in the list
  // at a higher one.
  const Case cases[] = {
      {Front, 20, {ReflectorFL, ReflectorFR}},
      {Front, 9.99f, {}},
      {Front, 50, {ReflectorFL, ReflectorFR, Windscreen}},
      {Top, 6, {WindowRearL, WindowRearR}},
      {Top, 10, {WindowRearL, WindowRearR, WindowRear}},
      {Top, 20, {Windscreen, WindowRearL, WindowRearR, WindowRear}},
      {SideFL, 8, {ReflectorFL}},
      {SideFL, 55, {ReflectorFL, Windscreen}},
      {DoorL, 5, {WindowRearL}},
      {DoorR, 25, {Windscreen, WindowRearR}},
      {SideBackR, 3, {WindowRearR}},
      {SideBackR, 20, {WindowRearR, WindowRear, ReflectorRearR}},
      {SideBackL, 50, {WindowRearL, WindowRear, ReflectorRearL, LightRearL}},
      {BackR, 3, {ReflectorRearR}},
      {BackR, 8, {ReflectorRearR, LightRearR}},
      {BackL, 40, {WindowRear, ReflectorRearL, LightRearL}},
      {BackL, 50, {WindowRearL, WindowRear, ReflectorRearL, LightRearL}},
      {Back, 50, {WindowRear, ReflectorRearR, ReflectorRearL}},
      {Back, 100, {WindowRear, ReflectorRearR, ReflectorRearL, LightRearR, LightRearL}},
  };
  for (const Case& c : cases) {
    // Value-initialised, so the other channels are 0 and cannot break a pane in this row.
    BodyWeights w{};
    w[static_cast<std::size_t>(c.channel)] = c.weight;
    std::vector<Pane> got;
    for (int p = 0; p < kPanes; ++p)
      if (breaks(glass_rules()[static_cast<std::size_t>(p)], w)) got.push_back(static_cast<Pane>(p));
    EXPECT_EQ(got, c.broken) << "channel " << c.channel << " at " << c.weight;
  }
}

TEST(ShapeKitRules, TyresBurstAtSideEightyOrCornerNinety) {
  // The pairs around a limit, such as FrontL 90 and 89 or SideBackR 80 and 79.9, show that the
  // limit itself already bursts the tyre. Front at 1000 bursts none, as the rules look at the
  // corner and side channels.
  struct Case {
    Channel channel;
    float weight;
    int burst;  // corner, or -1
  };
  const Case cases[] = {{SideFL, 80, CornerFL}, {FrontL, 90, CornerFL},    {FrontL, 89, -1},
                        {SideFR, 80, CornerFR}, {FrontR, 90, CornerFR},    {SideBackL, 80, CornerRL},
                        {BackL, 90, CornerRL},  {SideBackR, 80, CornerRR}, {BackR, 90, CornerRR},
                        {SideBackR, 79.9f, -1}, {Front, 1000, -1}};
  for (const Case& c : cases) {
    BodyWeights w{};
    w[static_cast<std::size_t>(c.channel)] = c.weight;
    // Every row checks all four corners, so a rule that also bursts a neighbour fails. A burst of
    // -1 matches no corner and demands four times false.
    for (int corner = 0; corner < 4; ++corner)
      EXPECT_EQ(breaks(tyre_rules()[static_cast<std::size_t>(corner)], w), corner == c.burst)
          << "channel " << c.channel << " at " << c.weight << ", corner " << corner;
  }
}

TEST(ShapeKitRules, DoorThresholds) {
  // The mirror's limit is inclusive: 5 drops it, 4.99 does not.
  EXPECT_TRUE(door_drops_mirror(5));
  EXPECT_FALSE(door_drops_mirror(4.99f));
  // One pressure is raised per row and the other two stay 0, so each of the three must be enough
  // on its own to break the window.
  struct Case {
    float top, side_back, side_front;
    bool window;
  };
  // Limits are 10 for the top, 4 for the side back and 3 for the side front, each paired with a
  // value just below it.
  const Case cases[] = {{10, 0, 0, true}, {9.9f, 0, 0, false}, {0, 4, 0, true}, {0, 3.9f, 0, false},
                        {0, 0, 3, true},  {0, 0, 2.9f, false}, {0, 0, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(door_breaks_window(c.top, c.side_back, c.side_front), c.window)
        << c.top << " " << c.side_back << " " << c.side_front;
}

TEST(ShapeKitRules, FollowerShareAndSensitivity) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  struct Case {
    float weight, s, share;
  };
  // The hub's weight already contains the sensitivity, so a follower divides it out again: 20 at
  // sensitivity 2 gives 10, at 0.5 it gives 40. A sensitivity of 0 or NaN must give 0 instead of
  // the infinity or NaN of a plain division, also for 0 / 0.
  const Case cases[] = {{20, 1, 20}, {20, 2, 10}, {20, 0.5f, 40}, {20, 0, 0}, {20, nan, 0}, {20, inf, 0}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(follower_pressure(c.weight, c.s), c.share) << c.weight << " / " << c.s;
  EXPECT_FLOAT_EQ(usable_sensitivity(2), 2);
  // Values that are not finite become 0 before anything is multiplied or divided by them, so they
  // cannot spread into the weights.
  EXPECT_FLOAT_EQ(usable_sensitivity(nan), 0);
  EXPECT_FLOAT_EQ(usable_sensitivity(-inf), 0);
}

TEST(ShapeKitRules, ColliderPoseTable) {
  const Vec3 base_pos(1, 2, 3), base_scale(2, 2, 2);
  // Here moves is the expected return value. The pose columns count only where it is true, and
  // destroyed_before feeds in the state an earlier call left behind.
  struct Case {
    float d;
    bool destroyed_before;
    bool moves;
    Vec3 position, scale;
    bool destroyed;
  };
  // Full travel 0.4 m along y and z, shrink 0.002 per unit.
  const Case cases[] = {
      {0, false, true, {1, 2, 3}, {2, 2, 2}, false},
      {50, false, true, {1, 2.2f, 3.2f}, {1.8f, 1.8f, 1.8f}, false},
      {100, false, true, {1, 2.4f, 3.4f}, {1.6f, 1.6f, 1.6f}, false},
      {120, false, true, {1, 2.4f, 3.4f}, {1.6f, 1.6f, 1.6f}, true},
      {120, true, false, {}, {}, false},
      {-5, false, false, {}, {}, false},
  };
  for (const Case& c : cases) {
    ColliderPose pose{};
    // The three flags pick the axes, here y and z, so x stays at 1. At 50 the travel is 0.4 × 50 /
    // 100 = 0.2 and the scale 2 × (1 - 50 × 0.002) = 1.8. At 120 both stop at their values for
    // 100, which are 0.4 and 1.6.
    ASSERT_EQ(collider_pose(c.d, c.destroyed_before, false, true, true, 0.4f, 0.002f, base_pos, base_scale, pose),
              c.moves)
        << c.d;
    // Without a move there is no pose to compare: a negative weight, or one past 100 on a collider
    // that is already destroyed.
    if (!c.moves) continue;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(pose.position[i], c.position[i], 1e-5f) << c.d;
      EXPECT_NEAR(pose.scale[i], c.scale[i], 1e-5f) << c.d;
    }
    EXPECT_EQ(pose.destroyed, c.destroyed) << c.d;
  }
}

TEST(ShapeKitRules, HitEnergyTakesTheSpeedNotItsSquare) {
  // Two bodies at 1000 × 2 and 500 × 4 give 1000 + 1000 = 2000; with the speeds squared it would
  // be 6000.
  EXPECT_FLOAT_EQ(hit_energy(1000, 2, 500, 4), 0.5f * 1000 * 2 + 0.5f * 500 * 4);
  EXPECT_FLOAT_EQ(hit_energy(1000, 0, 0, 0), 0);
}

// ---- a kit car on plain weight stores

struct Car {
  // The raw pointers refer to objects made by the fixture's engine and are valid only as long as
  // that engine keeps them.
  engine::GameObject* root = nullptr;
  CarDestructionMenu* menu = nullptr;
  MeshShapeValue* hub = nullptr;
  // The same store the hub writes into, so a test can check the raw shape weights beside the hub's
  // own read-backs.
  std::shared_ptr<StoredShapeWeights> hub_w;
  HoodMeshScript* hood = nullptr;
  std::shared_ptr<StoredShapeWeights> hood_w;
  TrunkMeshScript* trunk = nullptr;
  LeftDoorMeshScript* door_l = nullptr;
  RightDoorMeshScript* door_r = nullptr;
  MovalPartsDeformation* hood_f = nullptr;
  TrunkMovalPartsDeformation* trunk_f = nullptr;
  DoorLMovalPartsDeformation* door_lf = nullptr;
  DoorRMovalPartsDeformation* door_rf = nullptr;
  DashboardScript* dash = nullptr;
  std::shared_ptr<StoredShapeWeights> dash_w;
  SeatsScript* seats = nullptr;
  std::shared_ptr<StoredShapeWeights> seats_w;
  breakingGlassScript* glass = nullptr;
  // Keyed by the slot name; the matching piece is counted in spawned under "broken " plus that
  // name.
  std::map<std::string, engine::GameObject*> panes;
  // Tyres, wheels and tyre models share one index: 0 front left, 1 front right, 2 rear left, 3
  // rear right.
  TireDestructionScript* tyres[4] = {};
  engine::WheelCollider* wheels[4] = {};
  engine::GameObject* tyre_models[4] = {};
  engine::GameObject* mirror_l = nullptr;
  engine::GameObject* window_l = nullptr;
  engine::GameObject* mirror_r = nullptr;
  engine::GameObject* window_r = nullptr;
};

struct Options {
  // Goes into the menu's bodySensitivity, so it has no effect when with_menu is false.
  float sensitivity = 1;
  bool destroyable_tire = true;
  bool with_menu = true;
  bool skip_window_front = false;  // the windscreen's object left out
};

class ShapeKitCar : public testing::Test {
 protected:
  // No physics system is added, so bodies keep the velocities a test sets. Cars built in a loop
  // all stay in this one engine and go on running beside the newer ones.
  engine::Engine eng;
  // Counts template runs, not living objects, and is shared by all cars of a test, so a loop that
  // checks counts per car has to clear it first.
  std::map<std::string, int> spawned;  // template name -> copies made

  // The returned template captures this and counts into spawned, so it may be run only while the
  // fixture lives. The name is captured by value, as callers pass temporaries.
  engine::Template piece(const std::string& name, bool with_lifetime) {
    return [this, name, with_lifetime](engine::Engine& e) {
      ++spawned[name];
      engine::GameObject* g = e.create_object(name);
      // Starts at -1, a value the car never has, so a lifetime of 7 read later must have been
      // copied from the menu by the code that broke the part.
      if (with_lifetime) g->add_component<BrokenWindowLifeTime>()->glassLifeTime = -1;
      return g;
    };
  }

  // Adds a child object with one kit component and links it to the car. Shape meshes also get a
  // plain weight store in place of a rendered mesh; the caller receives it through store if it
  // wants to read raw weights.
  template <class T>
  T* part(Car& car, const char* name, std::shared_ptr<StoredShapeWeights>* store = nullptr) {
    engine::GameObject* g = eng.create_object(name);
    g->transform().set_parent(&car.root->transform(), false);
    T* t = g->add_component<T>();
    t->car = car.root;
    // The block is discarded at compile time for the other component types, which therefore need
    // no weights member.
    if constexpr (std::is_base_of_v<KitShapeMesh, T>) {
      auto w = std::make_shared<StoredShapeWeights>();
      t->weights = w;
      if (store) *store = w;
    }
    return t;
  }

  engine::GameObject* object(Car& car, const std::string& name, const Vec3& at = Vec3(0)) {
    engine::GameObject* g = eng.create_object(name);
    g->transform().set_parent(&car.root->transform(), false);
    g->transform().set_local_position(at);
    return g;
  }

  // Builds the whole car in one go. The hub, hood, trunk and doors have to be made before the
  // followers, glass and tyres, because those take the addresses of the panels' objects.
  Car build(const Options& o = {}) {
    Car c;
    eng.build([&] {
      c.root = eng.create_object("KitCar");
      c.root->add_component<engine::Rigidbody>();
      if (o.with_menu) {
        c.menu = c.root->add_component<CarDestructionMenu>();
        c.menu->bodySensitivity = o.sensitivity;
        c.menu->destroyableTire = o.destroyable_tire;
        // Differs from the -1 that piece() sets, which makes the copied lifetime visible.
        c.menu->brokenGlassLifeTime = 7;
      }
      c.hub = part<MeshShapeValue>(c, "Body", &c.hub_w);
      c.hood = part<HoodMeshScript>(c, "Hood", &c.hood_w);
      c.trunk = part<TrunkMeshScript>(c, "Trunk");
      c.door_l = part<LeftDoorMeshScript>(c, "DoorL");
      c.door_r = part<RightDoorMeshScript>(c, "DoorR");
      c.dash = part<DashboardScript>(c, "Dashboard", &c.dash_w);
      c.dash->body = &c.hub->game_object();
      c.seats = part<SeatsScript>(c, "Seats", &c.seats_w);
      c.seats->body = &c.hub->game_object();

      // A follower reads the body through BodyShapeObject and passes pressures on to the panel in
      // ShapeObject, so swapping the two would reverse the flow.
      c.hood_f = part<MovalPartsDeformation>(c, "HoodFollower");
      c.hood_f->ShapeObject = &c.hood->game_object();
      c.hood_f->BodyShapeObject = &c.hub->game_object();
      c.trunk_f = part<TrunkMovalPartsDeformation>(c, "TrunkFollower");
      c.trunk_f->ShapeObject = &c.trunk->game_object();
      c.trunk_f->BodyShapeObject = &c.hub->game_object();

      c.door_lf = part<DoorLMovalPartsDeformation>(c, "DoorLFollower");
      c.door_lf->ShapeObject = &c.door_l->game_object();
      c.door_lf->BodyShapeObject = &c.hub->game_object();
      // Placed away from the car's origin so that the position check on the fallen mirror can tell
      // a copied position from a default one.
      c.mirror_l = object(c, "MirrorL", {-1, 1, 1});
      c.window_l = object(c, "WindowL", {-1, 1.2f, 0});
      c.door_lf->actualMirror = c.mirror_l;
      c.door_lf->window = c.window_l;
      // A mirror piece carries no lifetime component, whereas the window piece below does and must
      // receive the car's glass lifetime.
      c.door_lf->mirrorL = piece("FallenMirrorL", false);
      c.door_lf->brokenGlass = piece("BrokenWindowL", true);
      c.door_rf = part<DoorRMovalPartsDeformation>(c, "DoorRFollower");
      c.door_rf->ShapeObject = &c.door_r->game_object();
      c.door_rf->BodyShapeObject = &c.hub->game_object();
      c.mirror_r = object(c, "MirrorR", {1, 1, 1});
      c.window_r = object(c, "WindowR", {1, 1.2f, 0});
      c.door_rf->actualMirror = c.mirror_r;
      c.door_rf->window = c.window_r;
      c.door_rf->mirrorR = piece("FallenMirrorR", false);
      c.door_rf->brokenGlass = piece("BrokenWindowR", true);

      c.glass = part<breakingGlassScript>(c, "Glass");
      c.glass->body = &c.hub->game_object();
      // Pointers to members let one loop fill the ten pane references and their ten templates from
      // a table, with the name serving as object name, map key and part of the template name.
      struct Slot {
        const char* name;
        engine::Ref<engine::GameObject> breakingGlassScript::*pane;
        engine::Template breakingGlassScript::*broken;
      };
      const Slot slots[] = {
          {"windowFront", &breakingGlassScript::windowFront, &breakingGlassScript::brokenWindowFront},
          {"windowBack", &breakingGlassScript::windowBack, &breakingGlassScript::brokenWindowBack},
          {"windowRL", &breakingGlassScript::windowRL, &breakingGlassScript::brokenWindowRL},
          {"windowRR", &breakingGlassScript::windowRR, &breakingGlassScript::brokenWindowRR},
          {"reflectorGlassFL", &breakingGlassScript::reflectorGlassFL, &breakingGlassScript::brokenReflectorGlassFL},
          {"reflectorGlassFR", &breakingGlassScript::reflectorGlassFR, &breakingGlassScript::brokenReflectorGlassFR},
          {"reflectorGlassRL", &breakingGlassScript::reflectorGlassRL, &breakingGlassScript::brokenReflectorGlassRL},
          {"reflectorGlassRR", &breakingGlassScript::reflectorGlassRR, &breakingGlassScript::brokenReflectorGlassRR},
          {"lightGlassRL", &breakingGlassScript::lightGlassRL, &breakingGlassScript::brokenLightGlassRL},
          {"lightGlassRR", &breakingGlassScript::lightGlassRR, &breakingGlassScript::brokenLightGlassRR},
      };
      for (const Slot& s : slots) {
        // Set before the skip below, so that a car without its windscreen lacks the pane alone and
        // still has the broken template.
        c.glass->*s.broken = piece(std::string("broken ") + s.name, true);
        if (o.skip_window_front && std::string(s.name) == "windowFront") continue;
        engine::GameObject* pane = object(c, s.name, {0, 1.3f, 0});
        c.panes[s.name] = pane;
        c.glass->*s.pane = pane;
      }

      for (int i = 0; i < 4; ++i) {
        engine::GameObject* wheel = object(c, "Wheel" + std::to_string(i));
        c.wheels[i] = wheel->add_component<engine::WheelCollider>();
        // The intact radius that the tyre tests compare with.
        c.wheels[i]->settings.radius = 0.33f;
        c.tyre_models[i] = object(c, "Tyre" + std::to_string(i));
        // The four scripts share one object name; their corner is told by the flags below.
        TireDestructionScript* t = part<TireDestructionScript>(c, "TyreScript");
        t->bodyObject = &c.hub->game_object();
        t->tire = c.tyre_models[i];
        t->wheelCollider = c.wheels[i];
        // Exactly one flag is true per script, in the order of the Corner values that the tyre
        // rules are indexed by.
        t->FL = i == 0;
        t->FR = i == 1;
        t->RL = i == 2;
        t->RR = i == 3;
        c.tyres[i] = t;
      }
    });
    return c;
  }

  // Steps of 0.02 s: even the 15 frames of the longest test are 0.3 s, well within the glass
  // lifetime of 7 s, so spawned pieces are still there to be examined.
  void frames(int n) { eng.run_frames(n, 0.02f); }
  // A broken pane is one switched off. A pane left out by skip_window_front is not in the map and
  // is not counted.
  int broken_panes(const Car& c) {
    int n = 0;
    for (const auto& [name, pane] : c.panes) n += pane->active_self() ? 0 : 1;
    return n;
  }
};

TEST_F(ShapeKitCar, HubWritesPressureTimesSensitivityAndReadsItBack) {
  Car c = build({.sensitivity = 2});
  // With sensitivity 2, 3 becomes 6 and 4 becomes 8; the store, the named read-back and the lookup
  // by channel must all agree.
  c.hub->preasureFront = 3;
  c.hub->preasureBackR = 4;
  frames(1);
  EXPECT_FLOAT_EQ(c.hub_w->weight(Front), 6);
  EXPECT_FLOAT_EQ(c.hub_w->weight(BackR), 8);
  EXPECT_FLOAT_EQ(c.hub->getPreasureFront, 6);
  EXPECT_FLOAT_EQ(c.hub->getPreasureBackR, 8);
  EXPECT_FLOAT_EQ(c.hub->GetSingleValueOfShape(BackR), 8);
  EXPECT_FLOAT_EQ(c.hub->GetSingleValueOfShape(Top), 0);
}

TEST_F(ShapeKitCar, FrontTwentyBreaksBothFrontReflectorsNotTheWindscreen) {
  Car c = build();
  // Sensitivity is 1 here, so the weight equals the pressure: 20 is enough for the reflectors but
  // short of the 50 at which the table has the windscreen broken.
  c.hub->preasureFront = 20;
  frames(3);
  EXPECT_FALSE(c.panes["reflectorGlassFL"]->active_self());
  EXPECT_FALSE(c.panes["reflectorGlassFR"]->active_self());
  EXPECT_TRUE(c.panes["windowFront"]->active_self());
  // The script's own flags must match the switched-off panes.
  EXPECT_TRUE(c.glass->reflectorFL);
  EXPECT_TRUE(c.glass->reflectorFR);
  EXPECT_FALSE(c.glass->windowF);
  EXPECT_EQ(broken_panes(c), 2);
}

TEST_F(ShapeKitCar, TopSixBreaksTheRearSideWindowsNotTheRearWindow) {
  Car c = build();
  // The rear window survives 6 and breaks at 10 in the rule table.
  c.hub->preasureTop = 6;
  frames(3);
  EXPECT_FALSE(c.panes["windowRL"]->active_self());
  EXPECT_FALSE(c.panes["windowRR"]->active_self());
  EXPECT_TRUE(c.panes["windowBack"]->active_self());
  EXPECT_EQ(broken_panes(c), 2);
}

TEST_F(ShapeKitCar, EachPaneBreaksOnceIntoAPieceWithTheCarsLifetime) {
  Car c = build();
  // Back breaks five panes (rear window, both rear reflectors, both rear lights), Front three
  // (windscreen and both front reflectors) and Top the two rear side windows, which makes ten.
  c.hub->preasureBack = 120;
  c.hub->preasureFront = 60;
  c.hub->preasureTop = 6;  // the rear side windows
  frames(10);
  EXPECT_EQ(broken_panes(c), 10);
  for (const auto& [name, pane] : c.panes) EXPECT_EQ(spawned["broken " + name], 1) << name;
  int pieces = 0;
  // A match at position 0 is a prefix test. The door pieces start with a capital B and so are not
  // counted among the glass.
  for (engine::GameObject* g : eng.objects())
    if (g->name.rfind("broken ", 0) == 0) {
      ++pieces;
      ASSERT_NE(g->get_component<BrokenWindowLifeTime>(), nullptr);
      EXPECT_FLOAT_EQ(g->get_component<BrokenWindowLifeTime>()->glassLifeTime, 7) << g->name;
    }
  EXPECT_EQ(pieces, 10);
  // More pressure on panes that are already broken must not spawn a second piece.
  c.hub->preasureBack = 200;
  frames(5);
  for (const auto& [name, pane] : c.panes) EXPECT_EQ(spawned["broken " + name], 1) << name;
}

TEST_F(ShapeKitCar, FollowersTakeTheHubReadBacksOverTheSensitivity) {
  Car c = build({.sensitivity = 2});
  float* hub_fields[kChannels];
  for (int i = 0; i < kChannels; ++i) hub_fields[i] = &c.hub->pressure(static_cast<Channel>(i));
  // Every channel gets a different value, so a follower that reads the wrong channel shows up in
  // the rows below.
  for (int i = 0; i < kChannels; ++i) *hub_fields[i] = 1.0f + static_cast<float>(i);  // read-backs 2 × that
  frames(2);
  // Divides out the sensitivity of 2, which gives back the pressure first put in: channel 0 holds
  // 1, is read back as 2 and shared as 1.
  auto back = [&](Channel ch) { return c.hub->readback(ch) / 2; };
  struct Row {
    const char* what;
    float got, want;
  };
  // One hub channel may feed two pressures: the left rear side drives both the top and the side of
  // the trunk's left half, and Top drives both doors.
  const Row rows[] = {
      {"hood front", c.hood->preasureFront, back(Front)},
      {"hood side L", c.hood->preasureSideL, back(SideFL)},
      {"hood side R", c.hood->preasureSideR, back(SideFR)},
      {"trunk top L", c.trunk->preasureTopL, back(SideBackL)},
      {"trunk side L", c.trunk->preasureSideL, back(SideBackL)},
      {"trunk top R", c.trunk->preasureTopR, back(SideBackR)},
      {"trunk side R", c.trunk->preasureSideR, back(SideBackR)},
      {"trunk back L", c.trunk->preasureBackL, back(BackL)},
      {"trunk back R", c.trunk->preasureBackR, back(BackR)},
      {"door L top", c.door_l->preasureTopL, back(Top)},
      {"door L side front", c.door_l->preasureSideFrontL, back(DoorL)},
      {"door L side back", c.door_l->preasureSideBackL, back(SideBackL)},
      {"door R top", c.door_r->preasureTopR, back(Top)},
      {"door R side front", c.door_r->preasureSideFrontR, back(DoorR)},
      {"door R side back", c.door_r->preasureSideBackR, back(SideBackR)},
  };
  for (const Row& r : rows) {
    EXPECT_FLOAT_EQ(r.got, r.want) << r.what;
    // Without this, a chain that delivered nothing would pass as 0 equal to 0.
    EXPECT_GT(r.want, 0) << r.what;
  }
  // Untouched by the followers.
  EXPECT_FLOAT_EQ(c.hood->preasureTop, 0);
  EXPECT_FLOAT_EQ(c.trunk->preasureTop, 0);
  EXPECT_FLOAT_EQ(c.trunk->preasureBack, 0);
  // The interior: the read-backs as they are.
  EXPECT_FLOAT_EQ(c.dash_w->weight(0), c.hub->getPreasureDoorL);
  EXPECT_FLOAT_EQ(c.dash_w->weight(1), c.hub->getPreasureDoorR);
  // Seat shapes 0 and 2 follow the left rear side, 1 and 3 the right, with no division by the
  // sensitivity.
  EXPECT_FLOAT_EQ(c.seats_w->weight(0), c.hub->getPreasureSideBackL);
  EXPECT_FLOAT_EQ(c.seats_w->weight(2), c.hub->getPreasureSideBackL);
  EXPECT_FLOAT_EQ(c.seats_w->weight(1), c.hub->getPreasureSideBackR);
  EXPECT_FLOAT_EQ(c.seats_w->weight(3), c.hub->getPreasureSideBackR);
}

TEST_F(ShapeKitCar, SensitivityZeroOrNaNWritesZeroNotNaN) {
  // Both values have to end as 0, since NaN times a pressure would put NaN into every weight, and
  // 0 / 0 in a follower would do the same to the panels.
  for (float s : {0.0f, std::nanf("")}) {
    Car c = build({.sensitivity = s});
    c.hub->preasureFront = 30;
    c.hub->preasureTop = 30;
    frames(2);
    // The hub keeps the cleaned value, not the NaN from the menu.
    EXPECT_FLOAT_EQ(c.hub->sensitivity, 0);
    for (int i = 0; i < kChannels; ++i) EXPECT_FALSE(std::isnan(c.hub_w->weight(i))) << "s " << s << " shape " << i;
    // The hub's weight and the sensitivity are both 0 here, so this is the 0 / 0 case of the
    // follower's share.
    EXPECT_FLOAT_EQ(c.hood->preasureFront, 0) << s;
    EXPECT_FLOAT_EQ(c.door_l->preasureTopL, 0) << s;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::isnan(c.hood_w->weight(i))) << s;
    EXPECT_EQ(broken_panes(c), 0) << s;
  }
}

TEST_F(ShapeKitCar, LeftDoorDropsItsMirrorAtSideFrontFiveOnce) {
  Car c = build();
  c.hub->preasureDoorL = 5;  // the door's side front
  // Several frames leave room for the whole chain: the hub writes its weight, the follower copies
  // the share to the door, and the door's pressure then drops the parts.
  frames(4);
  EXPECT_FALSE(c.mirror_l->active_self());
  EXPECT_TRUE(c.door_lf->mirrorGenerated);
  EXPECT_EQ(spawned["FallenMirrorL"], 1);
  engine::GameObject* fallen = eng.find("FallenMirrorL");
  ASSERT_NE(fallen, nullptr);
  // The piece appears where the mirror was; the hidden mirror still reports its position.
  EXPECT_EQ(fallen->transform().position(), c.mirror_l->transform().position());
  // Side front 5 is past the window's 3 too.
  EXPECT_FALSE(c.window_l->active_self());
  EXPECT_EQ(spawned["BrokenWindowL"], 1);
  // The pressure is still 5, so only the memory of the earlier drop prevents more pieces.
  frames(4);
  EXPECT_EQ(spawned["FallenMirrorL"], 1);
  EXPECT_EQ(spawned["BrokenWindowL"], 1);
  // The left door's channel leaves the right door alone.
  EXPECT_TRUE(c.mirror_r->active_self());
}

TEST_F(ShapeKitCar, DoorWindowsBreakAtTheirThresholdsKeepingTheMirror) {
  struct Case {
    Channel hub_channel;
    float weight;
    bool left, right;  // window broken
  };
  // Top reaches both doors, the side channels only the door on their own side. The door channels
  // stay below 5, so the window's limit of 3 is tested without dropping a mirror.
  const Case cases[] = {{Top, 10, true, true},       {Top, 9, false, false},  {SideBackL, 4, true, false},
                        {SideBackR, 4, false, true}, {DoorL, 3, true, false}, {DoorR, 3, false, true},
                        {DoorR, 2.5f, false, false}};
  for (const Case& k : cases) {
    // Earlier cars have already added to the counts; cleared here, they show this car's pieces
    // alone.
    spawned.clear();
    Car c = build();
    // pressure() returns a reference, so this sets the hub's input for that channel.
    c.hub->pressure(k.hub_channel) = k.weight;
    frames(4);
    EXPECT_EQ(!c.window_l->active_self(), k.left) << k.hub_channel << " " << k.weight;
    EXPECT_EQ(!c.window_r->active_self(), k.right) << k.hub_channel << " " << k.weight;
    EXPECT_EQ(spawned["BrokenWindowL"], k.left ? 1 : 0);
    EXPECT_TRUE(c.mirror_l->active_self());
    EXPECT_TRUE(c.mirror_r->active_self());
    if (k.left) {
      engine::GameObject* piece = eng.find("BrokenWindowL");
      ASSERT_NE(piece, nullptr);
      EXPECT_FLOAT_EQ(piece->get_component<BrokenWindowLifeTime>()->glassLifeTime, 7);
    }
  }
}

TEST_F(ShapeKitCar, DoorThatMayNotSpawnPiecesKeepsEverything) {
  Car c = build();
  // With generateParts off, the parts are not even hidden, although 50 is far past both the
  // mirror's and the window's limit.
  c.door_lf->generateParts = false;
  c.hub->preasureDoorL = 50;
  frames(4);
  EXPECT_TRUE(c.mirror_l->active_self());
  EXPECT_TRUE(c.window_l->active_self());
  EXPECT_EQ(spawned["FallenMirrorL"], 0);
}

TEST_F(ShapeKitCar, TyresBurstToTheSmallRadiusOnlyWhenDestroyable) {
  struct Case {
    Channel channel;
    float weight;
    bool destroyable;
    // Index of the tyre that must burst, or -1 for none.
    int burst;
  };
  const Case cases[] = {{SideFL, 80, true, 0},    {FrontR, 90, true, 1},  {BackL, 90, true, 2},
                        {SideBackR, 80, true, 3}, {FrontL, 89, true, -1}, {SideFL, 200, false, -1},
                        {BackR, 200, false, -1}};
  for (const Case& k : cases) {
    // With destroyableTire off, even a weight of 200 leaves all four tyres whole.
    Car c = build({.destroyable_tire = k.destroyable});
    c.hub->pressure(k.channel) = k.weight;
    frames(3);
    // A burst does three things together: it sets the flag, hides the tyre model and shrinks the
    // wheel's radius. The other corners must show none of them.
    for (int i = 0; i < 4; ++i) {
      const bool burst = i == k.burst;
      EXPECT_EQ(c.tyres[i]->burst, burst) << k.channel << " corner " << i;
      EXPECT_EQ(c.tyre_models[i]->active_self(), !burst) << k.channel << " corner " << i;
      EXPECT_FLOAT_EQ(c.wheels[i]->settings.radius, burst ? kBurstTyreRadius : 0.33f) << k.channel << " corner " << i;
    }
  }
}

TEST_F(ShapeKitCar, MoveColliderFollowsGrowingWeightsOnly) {
  Car c = build();
  MoveCollider* mc = nullptr;
  eng.build([&] {
    engine::GameObject* g = eng.create_object("FrontCollider");
    g->transform().set_parent(&c.root->transform(), false);
    g->transform().set_local_position({0, 0.5f, 2});
    g->transform().set_local_scale({1, 1, 1});
    mc = g->add_component<MoveCollider>();
    mc->car = c.root;
    mc->body = true;
    mc->objectForDeformation = &c.hub->game_object();
    mc->ShapeID = Front;
    mc->z = true;
    // Travel along z at weight 100, negative to push the collider back toward the car; smaller
    // weights take their share of it.
    mc->multiplayer = -0.6f;
    mc->scaleObject = 0.004f;
  });
  // Lets the collider record its base position while the weight is still 0, as later poses are
  // measured from that base.
  frames(1);
  EXPECT_EQ(mc->basePosition, Vec3(0, 0.5f, 2));
  c.hub->preasureFront = 50;
  frames(2);
  const Vec3 at50 = mc->transform().local_position();
  // 50 / 100 × -0.6 = -0.3, so z goes from 2 to 1.7 and the scale from 1 to 0.8.
  EXPECT_NEAR(at50.z, 2 - 0.3f, 1e-5f);
  EXPECT_NEAR(mc->transform().local_scale().x, 1 - 0.004f * 50, 1e-5f);
  // A falling weight is still read into actualDeformation, but the pose and lastSavedDeformation
  // keep the highest value so far, so the dent does not spring back.
  c.hub->preasureFront = 30;
  frames(2);
  EXPECT_EQ(mc->transform().local_position(), at50);
  EXPECT_FLOAT_EQ(mc->actualDeformation, 30);
  EXPECT_FLOAT_EQ(mc->lastSavedDeformation, 50);
  // Weights are not clamped: past 100 the full travel and the smallest scale, once.
  c.hub->preasureFront = 120;
  frames(2);
  EXPECT_TRUE(mc->destroyed);
  EXPECT_NEAR(mc->transform().local_position().z, 2 - 0.6f, 1e-5f);
  EXPECT_NEAR(mc->transform().local_scale().y, 1 * (1 - 100 * 0.004f), 1e-5f);
  // zPos holds the offset from the base, not the position itself.
  EXPECT_NEAR(mc->zPos, -0.6f, 1e-5f);
  // Moved by hand to show that a destroyed collider is no longer placed: a further step would pull
  // it back from here.
  mc->transform().set_local_position({9, 9, 9});
  c.hub->preasureFront = 150;
  frames(2);
  EXPECT_EQ(mc->transform().local_position(), Vec3(9, 9, 9));
}

TEST_F(ShapeKitCar, MoveColliderIgnoresANegativeWeightAndCheckDifferenceRunsTheStoredStep) {
  Car c = build();
  MoveCollider* mc = nullptr;
  eng.build([&] {
    engine::GameObject* g = eng.create_object("HoodCollider");
    mc = g->add_component<MoveCollider>();
    mc->car = c.root;
    mc->hood = true;
    mc->objectForDeformation = &c.hood->game_object();
    mc->ShapeID = 0;
    mc->y = true;
    mc->multiplayer = -1;
  });
  // A negative pressure counts as no deformation, so the collider stays at its start and nothing
  // is saved.
  c.hood->preasureTop = -5;
  frames(2);
  EXPECT_EQ(mc->transform().local_position(), Vec3(0));
  EXPECT_FLOAT_EQ(mc->lastSavedDeformation, 0);
  // Set by hand with no frame in between, so CheckDifference works on the stored value: 40 / 100 ×
  // -1 = -0.4 along y.
  mc->actualDeformation = 40;
  mc->CheckDifference();
  EXPECT_NEAR(mc->transform().local_position().y, -0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(mc->lastSavedDeformation, 40);
  // 20 is below the saved 40, so the second call moves nothing.
  mc->actualDeformation = 20;
  mc->CheckDifference();
  EXPECT_NEAR(mc->transform().local_position().y, -0.4f, 1e-5f);
}

TEST_F(ShapeKitCar, HitMeAccumulatesAndAddsTheWholeSumToTheChosenPressures) {
  Car c = build();
  ColliderScript* cs = nullptr;
  engine::Rigidbody* ball = nullptr;
  eng.build([&] {
    cs = eng.create_object("SideCollider")->add_component<ColliderScript>();
    cs->car = c.root;
    cs->ShapeObject = &c.hub->game_object();
    // The flags choose which hub pressures a hit feeds; the others stay untouched, as the check on
    // the front below shows.
    cs->bpreasureDoorL = true;
    cs->bpreasureSideBackL = true;
    engine::GameObject* b = eng.create_object("Ball");
    ball = b->add_component<engine::Rigidbody>();
  });
  frames(1);
  c.root->get_component<engine::Rigidbody>()->set_mass(1000);
  ball->set_mass(100);
  // No physics world: the velocities are what was set.
  ball->set_velocity({0, 0, 10});
  // With the car at rest this is 0.5 × 100 × 10 = 500, and a hit is worth e / 500 = 1.
  const float e = hit_energy(1000, glm::length(c.root->get_component<engine::Rigidbody>()->velocity()), 100,
                             glm::length(ball->velocity()));
  // At zero energy all the checks below would hold without any hit being counted.
  ASSERT_GT(e, 0);
  cs->HitMe(ball);
  EXPECT_FLOAT_EQ(cs->setAvalue, e / 500);
  EXPECT_FLOAT_EQ(c.hub->preasureDoorL, e / 500);
  cs->HitMe(ball);
  // The script sums its hits and adds the running sum each time: with a hit worth 1, the first
  // adds 1 and the second 2, so the pressure ends at 3, not 2.
  EXPECT_FLOAT_EQ(cs->setAvalue, 2 * e / 500);
  EXPECT_FLOAT_EQ(c.hub->preasureDoorL, e / 500 + 2 * e / 500);  // the sum, added again
  EXPECT_FLOAT_EQ(c.hub->preasureSideBackL, 3 * e / 500);
  EXPECT_FLOAT_EQ(c.hub->preasureFront, 0);

  engine::log::Capture log;
  // The hood's follower keeps a sum of its own, starting from 0, and puts it on the top of the
  // hood.
  c.hood_f->HitMe(ball);
  c.hood_f->HitMe(ball);
  EXPECT_FLOAT_EQ(c.hood_f->setAvalue, 2 * e / 500);
  EXPECT_FLOAT_EQ(c.hood->preasureTop, 3 * e / 500);
  EXPECT_EQ(log.count("Hitted!!"), 2u);
  // This flag sends the hit to the trunk's back instead of its top.
  c.trunk_f->rearCollider = true;
  c.trunk_f->HitMe(ball);
  EXPECT_FLOAT_EQ(c.trunk->preasureBack, e / 500);
  EXPECT_FLOAT_EQ(c.trunk->preasureTop, 0);
}

TEST_F(ShapeKitCar, APartWithoutTheCarsSettingsOrAMissingPaneLogsOneLineAndSkipsIt) {
  {
    // Each block has its own log capture, so a line count covers that block's car alone.
    engine::log::Capture log;
    Car c = build({.with_menu = false});
    // On a complete car this pressure breaks both front reflectors; here the hub and the glass
    // script have switched themselves off.
    c.hub->preasureFront = 20;
    frames(3);
    EXPECT_FALSE(c.hub->enabled());
    EXPECT_FALSE(c.glass->enabled());
    EXPECT_EQ(log.count("MeshShapeValue on Body: car without CarDestructionMenu"), 1u);
    EXPECT_EQ(broken_panes(c), 0);
  }
  {
    engine::log::Capture log;
    Car c = build({.skip_window_front = true});
    // Enough to break the windscreen, so the missing pane is really reached. It is reported once
    // although the weight stays high for three frames.
    c.hub->preasureFront = 60;
    frames(3);
    EXPECT_EQ(log.count("windowF or its broken template missing"), 1u);
    EXPECT_EQ(spawned["broken windowFront"], 0);
    EXPECT_FALSE(c.panes["reflectorGlassFL"]->active_self());  // the rest still breaks
  }
  {
    engine::log::Capture log;
    Car c = build();
    TireDestructionScript* lone = nullptr;
    MoveCollider* blind = nullptr;
    eng.build([&] {
      lone = eng.create_object("LoneTyre")->add_component<TireDestructionScript>();
      // The car and body are set, which leaves the missing tyre and wheel as the cause of the log
      // line; the collider below likewise lacks only its source mesh.
      lone->car = c.root;
      lone->bodyObject = &c.hub->game_object();
      lone->FL = true;
      blind = eng.create_object("BlindCollider")->add_component<MoveCollider>();
      blind->car = c.root;
      blind->body = true;
    });
    // Past the 80 at which a front left tyre bursts, so the lone script stays whole because it is
    // disabled, not for want of pressure.
    c.hub->preasureSideFL = 100;
    frames(2);
    EXPECT_EQ(log.count("TireDestructionScript on LoneTyre: no tyre or wheel collider"), 1u);
    EXPECT_EQ(log.count("MoveCollider on BlindCollider: no source mesh"), 1u);
    EXPECT_FALSE(lone->enabled());
    EXPECT_FALSE(lone->burst);
    EXPECT_TRUE(c.tyres[0]->burst);  // the car's own front left tyre
  }
}

}  // namespace
}  // namespace game
