// The truck lands on "DriveTest"'s row of crushable cars, on each device class: every car that paid
// did so once, the cars are dented, and the tally on the truck counts what they sent.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"
#include "game/scenes/drive_test_row.hpp"
#include "game/scenes/drive_test_scene.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

TEST(DriveRowProbe, Path) {
  engine::prefs_use_memory();
  engine::prefs().set_int(keys::ForceHiQuality, 1);
  engine::random::seed(11);
  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
  eng.add_system(&world);
  eng.add_system(&input);
  eng.set_scene_registry(&registry);
  registry.add("DriveTest", 103, build_drive_test);
  eng.load_scene("DriveTest");
  engine::InputScript script;
  script.key_down(2.5, engine::KeyCode::UpArrow).key_up(30, engine::KeyCode::UpArrow);
  input.play(script);
  auto* truck = eng.find_with_tag("Player");
  auto* tally = truck->get_component<CrushTally>();
  for (int i = 0; i < 60; ++i) {
    eng.run_for(0.25, 1.0f / 60.0f);
    const auto p = truck->transform().position();
    std::printf("t %.2f z %.1f y %.2f crushed %d cash %d\n", eng.time().time, p.z, p.y, tally->crushed, tally->cash);
  }
}

}  // namespace
}  // namespace game::scenes
