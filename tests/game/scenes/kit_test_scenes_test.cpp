// "KitTest" and "DestructionTest": the kit car drives by the kit's buttons (the keys press them),
// shifts with the jolt's marks and dips the boards it crosses; the destruction cars show their
// preset damage, the spheres wait for the button, the test car moves, the reset key brings it back.
#include "game/scenes/detail/kit_test_scenes.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/layers.hpp"
#include "game/crush/kit_car.hpp"
#include "game/crush/test_props.hpp"
#include "game/truck/kit_controls.hpp"
#include "game/truck/kit_rules.hpp"
#include "game/truck/kit_wheels.hpp"
#include "game/truck/physics_props.hpp"
#include "game/truck/tork_car_controller_v3.hpp"

namespace game::scenes {
namespace {

using engine::KeyCode;

// The two scenes are registered straight from their builders, so the rest of the game's scenes
// play no part here.
class KitScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    // A fixed seed makes each run draw the same random numbers.
    engine::random::seed(5);
    layer::set_layer_names();
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    registry.add("KitTest", 104, build_kit_test);
    registry.add("DestructionTest", 105, build_destruction_test);
  }
  // The controller type is static and outlives the engine, so a value set in one test would carry
  // into the next without this.
  void TearDown() override { Tork_Settings::controllerType = Tork_Settings::ControllerType::Keyboard; }
  // Queues one event for the input system to take up in a later frame. A KeyDown with no matching
  // KeyUp leaves the key held.
  void key(engine::InputEvent::Kind kind, KeyCode k) {
    engine::InputEvent ev;
    ev.kind = kind;
    ev.key = k;
    input.push(ev);
  }
  void seconds(double s) { eng.run_for(s, 1.0f / 60.0f); }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  // Declared last, so it is destroyed first, while the world, input and registry it points to
  // still exist.
  engine::Engine eng;
};

TEST_F(KitScenes, TheKitCarDrivesByItsButtonsShiftsWithAJoltAndDipsTheBoards) {
  ASSERT_TRUE(eng.load_scene("KitTest"));
  seconds(0.5);
  auto* car = eng.find_object_of_type<Tork_CarControllerV3>();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->canControl);
  EXPECT_FALSE(car->AIController);
  auto* buttons = eng.find_object_of_type<Tork_MobileButtons>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_TRUE(buttons->enabled());
  ASSERT_EQ(buttons->carControllers.size(), 1u);
  auto* marks = eng.find_object_of_type<Tork_Skidmarks>();
  ASSERT_NE(marks, nullptr);
  std::vector<SpringDown*> boards = eng.find_objects_of_type<SpringDown>();
  ASSERT_EQ(boards.size(), 3u);
  // The boards' height is taken before the car moves, as the level the dip is measured from.
  const float rest = boards[0]->transform().position().y;

  // This key is never released, so the gas stays held through the shift and the run over the
  // boards.
  key(engine::InputEvent::Kind::KeyDown, KeyCode::UpArrow);
  seconds(2);
  EXPECT_GT(car->speed, 5);
  EXPECT_FLOAT_EQ(buttons->gasInput, 1);
  // Counted just before the shift, because driving may already have left marks. The jolt must add
  // exactly two within a tenth of a second.
  const int before = marks->mark_count();
  key(engine::InputEvent::Kind::KeyDown, KeyCode::E);
  seconds(0.1);
  key(engine::InputEvent::Kind::KeyUp, KeyCode::E);
  EXPECT_EQ(marks->mark_count(), before + 2);
  seconds(0.5);
  // The gear is read 0.6 s after the key went down, which leaves the shift time to finish.
  EXPECT_EQ(car->currentGear, 1);
  float lowest = rest;
  // Steps one frame at a time, since a board springs back and a single look at the end could miss
  // the dip. It stops at z 60 or after 400 frames, about 6.7 s, so a stuck car cannot hang the
  // test.
  for (int i = 0; i < 400 && car->transform().position().z < 60; ++i) {
    eng.step(1.0f / 60.0f);
    for (SpringDown* b : boards) lowest = std::min(lowest, b->transform().position().y);
  }
  EXPECT_GT(car->transform().position().z, 45);
  // At least one board must have sunk more than 5 cm below its rest height.
  EXPECT_LT(lowest, rest - 0.05f);
  // A box held to its height hovers.
  for (auto* c : eng.find_objects_of_type<ConstrainMotion>()) EXPECT_NEAR(c->transform().position().y, 1.6f, 0.05f);
}

TEST_F(KitScenes, TheDestructionCarsShowTheirPresetDamage) {
  ASSERT_TRUE(eng.load_scene("DestructionTest"));
  seconds(1);
  std::vector<breakingGlassScript*> glass = eng.find_objects_of_type<breakingGlassScript>();
  ASSERT_EQ(glass.size(), 3u);
  // Counts the broken parts of each car out of ten flags: the first car must have none, the second
  // three to nine, the third all ten.
  int broken[3] = {};
  for (int i = 0; i < 3; ++i) {
    const bool flags[] = {glass[i]->reflectorFL,         glass[i]->reflectorFR,         glass[i]->windowF,
                          glass[i]->windowRearL,         glass[i]->windowRearR,         glass[i]->windowRear,
                          glass[i]->reflectorGlassRearR, glass[i]->reflectorGlassRearL, glass[i]->lightGlassRearR,
                          glass[i]->lightGlassRearL};
    for (bool f : flags) broken[i] += f ? 1 : 0;
  }
  EXPECT_EQ(broken[0], 0);
  EXPECT_GT(broken[1], 2);
  EXPECT_LT(broken[1], 10);
  EXPECT_EQ(broken[2], 10);
  // The partly damaged car is pinned down further: both front reflectors are broken while windowF
  // is still whole.
  EXPECT_TRUE(glass[1]->reflectorFL && glass[1]->reflectorFR && !glass[1]->windowF);
  std::vector<DoorLMovalPartsDeformation*> doors = eng.find_objects_of_type<DoorLMovalPartsDeformation>();
  ASSERT_EQ(doors.size(), 3u);
  EXPECT_FALSE(doors[0]->mirrorGenerated);
  EXPECT_TRUE(doors[1]->mirrorGenerated);
  EXPECT_TRUE(doors[2]->mirrorGenerated);
  // Burst tires and destroyed colliders are totalled over the whole scene, so these two checks do
  // not tell which car they belong to.
  int burst = 0;
  for (auto* t : eng.find_objects_of_type<TireDestructionScript>()) burst += t->burst ? 1 : 0;
  EXPECT_EQ(burst, 3);
  int destroyed = 0;
  for (auto* m : eng.find_objects_of_type<MoveCollider>()) destroyed += m->destroyed ? 1 : 0;
  EXPECT_EQ(destroyed, 1);
}

TEST_F(KitScenes, TheSpheresWaitForTheButtonAndBreakTheCrates) {
  ASSERT_TRUE(eng.load_scene("DestructionTest"));
  // Two seconds pass with no press, so a sphere that started by itself would show up in the checks
  // below.
  seconds(2);
  auto* t = eng.find_object_of_type<ActivateTest>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(eng.find_objects_of_type<Hit>().size(), 5u);
  EXPECT_TRUE(t->sphere1->is_kinematic());
  t->startTest = true;  // the button's press
  // Long enough for the whole sequence: by then the fifth sphere has been let go and all five Hit
  // objects are gone.
  seconds(11);
  EXPECT_FALSE(t->sphere5->is_kinematic());
  EXPECT_EQ(eng.find_objects_of_type<Hit>().size(), 0u);
}

TEST_F(KitScenes, TheTestCarMovesOnFiftyNewtonMetresAndTheResetKeyBringsItBack) {
  ASSERT_TRUE(eng.load_scene("DestructionTest"));
  // The car settles for a second first, so that its drop onto the ground does not count as
  // driving.
  seconds(1);
  auto* car = eng.find_object_of_type<test>();
  ASSERT_NE(car, nullptr);
  const engine::Vec3 start = car->transform().position();
  key(engine::InputEvent::Kind::KeyDown, KeyCode::UpArrow);
  seconds(3);
  // Released before the reset, so that the motor does not drive the car off again in the frame
  // that is measured.
  key(engine::InputEvent::Kind::KeyUp, KeyCode::UpArrow);
  EXPECT_GT(glm::length(car->transform().position() - start), 1.0f);
  key(engine::InputEvent::Kind::KeyDown, KeyCode::R);
  // The reset must act within one frame. The 5 cm tolerance leaves room for what physics moves in
  // that same step.
  eng.step(1.0f / 60.0f);
  EXPECT_NEAR(glm::length(car->transform().position() - kResetPosition), 0, 0.05f);
}

}  // namespace
}  // namespace game::scenes
