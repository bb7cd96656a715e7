/*
 * Fills the scene registry with each scene's name, build index and builder function. Scenes of the
 * build list go through `register_listed_scene`, which looks the index up by name, while the test
 * scenes and "Sellect2Loading" are added directly at offsets from `kFirstTestSceneIndex`. The
 * level and event names are made from a mode and a state, so one builder is registered under many
 * names and has to learn from the running scene which one it is building. Nothing is built here:
 * the registry only receives the builders.
 */
#include "game/scenes/registry.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/scenes/detail/arena_scenes.hpp"
#include "game/scenes/detail/career_scenes.hpp"
#include "game/scenes/detail/core_test_scene.hpp"
#include "game/scenes/detail/demo_scene.hpp"
#include "game/scenes/detail/effects_test_scene.hpp"
#include "game/scenes/detail/introduction_scene.hpp"
#include "game/scenes/detail/kit_test_scenes.hpp"
#include "game/scenes/detail/level_up_scene.hpp"
#include "game/scenes/detail/menu_scene.hpp"
#include "game/scenes/detail/multiplayer_scenes.hpp"
#include "game/scenes/detail/older_scenes.hpp"
#include "game/scenes/detail/race_scene.hpp"
#include "game/scenes/detail/slot_scene.hpp"
#include "game/scenes/detail/ui_test_scene.hpp"
#include "game/scenes/drive_test_scene.hpp"
#include "game/scenes/level_scene.hpp"

namespace game {

// The index comes from the build list and not from the caller, so an entry can't drift from the
// list's order. On an unknown name nothing is added and false is returned; `register_scenes`
// ignores that result, so one refused name costs an error line and the other scenes still
// register.
bool register_listed_scene(engine::SceneRegistry& registry, std::string_view name, engine::SceneBuilder builder) {
  const std::optional<int> index = scene::build_index(name);
  if (!index) {
    // The view is copied into a string first because a `string_view` can't be joined to a literal
    // with `+`.
    engine::log::error("Scene '" + std::string(name) + "' is not on the build list");
    return false;
  }
  registry.add(std::string(name), *index, std::move(builder));
  return true;
}

void register_scenes(engine::SceneRegistry& registry) {
  register_listed_scene(registry, scene::StartUp, scenes::build_introduction);
  register_listed_scene(registry, scene::Menu, scenes::build_menu);
  register_listed_scene(registry, scene::SellectMode, scenes::build_sellect_mode);
  register_listed_scene(registry, scene::Sellect, scenes::build_sellect);
  register_listed_scene(registry, scene::Sellect2, scenes::build_sellect2);
  register_listed_scene(registry, scene::SellectClass, scenes::build_sellect_class);
  register_listed_scene(registry, scene::SellectEventCity, scenes::build_sellect_event_city);
  register_listed_scene(registry, scene::SellectEvent, scenes::build_sellect_event);
  register_listed_scene(registry, scene::LevelUp, scenes::build_level_up);
  register_listed_scene(registry, scene::OlderSplash, scenes::build_older_splash);
  register_listed_scene(registry, scene::OlderShowroom, scenes::build_older_showroom);
  register_listed_scene(registry, scene::OlderGarage, scenes::build_older_garage);
  register_listed_scene(registry, scene::Shop, scenes::build_shop);
  register_listed_scene(registry, scene::RoomList, scenes::build_room_list);
  register_listed_scene(registry, scene::Scene01Tether, scenes::build_multiplayer_level);

  // The nine career levels, "Scene01" .. "Scene9", at their places on the list.
  for (int state = 1; state <= 9; ++state)
    register_listed_scene(registry, *scene::level_scene(Mode::Career, state), scenes::build_career_level);
  // The side-view races, "RacingScene01" .. "RacingScene9".
  for (int state = 1; state <= 9; ++state)
    register_listed_scene(registry, *scene::level_scene(Mode::Racing, state), scenes::build_race_level);
  // The race arenas, "RacingArenaScene01" .. "RacingArenaScene9", and the free-style arenas.
  for (int state = 1; state <= 9; ++state)
    register_listed_scene(registry, *scene::level_scene(Mode::Jam, state), scenes::build_race_arena);
  // The name is dereferenced without a test, so `level_scene` must know each state from 1 to 9 for
  // the mode asked.
  for (int state = 1; state <= 9; ++state)
    register_listed_scene(registry, *scene::level_scene(Mode::FreeStyle, state), scenes::build_free_style_arena);
  // The states' events at their places, by the builders of their modes: "Event01" .. "Event09",
  // "RacingEvent01" .. "09", "RacingJamEvent01" .. "09" and "FreeStyleEvent01" .. "09".
  for (int state = 1; state <= 9; ++state) {
    // Career is the one mode whose events have a builder of their own; the other three reuse the
    // builder of their levels.
    register_listed_scene(registry, *scene::event_scene(Mode::Career, state), scenes::build_event_level);
    // No state is passed along: `build_race_level` gets it back from the scene's name through
    // `classify_level`, which lets "RacingScene" and "RacingEvent" names share it.
    register_listed_scene(registry, *scene::event_scene(Mode::Racing, state), scenes::build_race_level);
    register_listed_scene(registry, *scene::event_scene(Mode::Jam, state), scenes::build_race_arena);
    register_listed_scene(registry, *scene::event_scene(Mode::FreeStyle, state), scenes::build_free_style_arena);
  }
  // The event-city races of the event screens.
  for (std::string_view name :
       {scene::ARace01, scene::ARace02, scene::ARace03, scene::ANature01, scene::ANature02, scene::ANature03})
    register_listed_scene(registry, name, scenes::build_event_city_race);

  // These bypass the list lookup, so nothing checks their indexes: a new scene needs an offset
  // that no other line here uses.
  registry.add("CoreTest", kFirstTestSceneIndex, scenes::build_core_test);
  registry.add("Demo", kFirstTestSceneIndex + 1, scenes::build_demo);
  registry.add("UITest", kFirstTestSceneIndex + 2, scenes::build_ui_test);
  registry.add("DriveTest", kFirstTestSceneIndex + 3, scenes::build_drive_test);
  registry.add("KitTest", kFirstTestSceneIndex + 4, scenes::build_kit_test);
  registry.add("DestructionTest", kFirstTestSceneIndex + 5, scenes::build_destruction_test);
  registry.add("EffectsTest", kFirstTestSceneIndex + 6, scenes::build_effects_test);
  registry.add("ViewerTest", kFirstTestSceneIndex + 7, scenes::build_viewer_test);
  // Offsets 8 and 9 are not given out here; this scene sits at 10.
  registry.add("Sellect2Loading", kFirstTestSceneIndex + 10, scenes::build_sellect2_loading);
}

}  // namespace game
