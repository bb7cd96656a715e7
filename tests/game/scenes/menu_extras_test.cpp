// The rest of "Menu" as built: swipes browse only in the garage's truck view, a drag over the
// display truck ends on a button without pressing it, and the menu music made in "Menu" plays on,
// once, through every later scene, while one made in a scene of index 6 or more is gone at once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/gesture_status.hpp"
#include "engine/ui/input_feed.hpp"
#include "game/common/layers.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/menu/deck_control.hpp"
#include "game/menu/small_buttons.hpp"
#include "game/scenes/registry.hpp"

namespace game::scenes {
namespace {

// Drives the built menu and later scenes frame by frame, then reads back the garage selection, the
// display truck's rotation and the live music objects. Touches come from a scripted source that
// stays installed for the fixture's lifetime, and at least one engine step follows each phase so
// the scene can handle it. Touch times are given by the test and do not follow the engine's
// frames. The music tests rely on object identity and on the mixer's record of plays.
constexpr float kFrame = 1.0f / 60.0f;

class MenuExtras : public testing::Test {
 protected:
  void SetUp() override {
    layer::set_layer_names();
    engine::prefs_use_memory();
    engine::prefs().set_int("Geez", 10);  // no first-run gift panel
    fakes = engine::services::use_fakes();
    register_scenes(registry);
    e.set_scene_registry(&registry);
    e.add_system(&world);
  }
  void TearDown() override {
    // The engine holds a pointer to world, which is declared after e and so destroyed before it;
    // removing it here leaves no dangling pointer.
    e.remove_system(&world);
    engine::services::reset();
  }

  CustomiseControlDeck* open_menu() {
    EXPECT_TRUE(e.load_scene("Menu"));
    e.run_for(0.1f, kFrame);
    return e.find_object_of_type<CustomiseControlDeck>();
  }
  // Began and Ended are stamped 0.15 s apart, though only one frame runs between them. The clock
  // then moves on 1 s, so the next swipe begins 0.85 s after this one's end and its times keep
  // rising.
  void swipe(engine::Vec2 from, engine::Vec2 to) {
    input.touch(0, engine::ui::PointerPhase::Began, from, clock);
    e.step(kFrame);
    input.touch(0, engine::ui::PointerPhase::Ended, to, clock + 0.15);
    e.step(kFrame);
    clock += 1;
  }
  // Inactive objects count too, but not ones already marked for destruction, which can still be
  // found until the engine removes them.
  std::vector<MenuMusicControl*> music() const {
    std::vector<MenuMusicControl*> out;
    for (MenuMusicControl* m : e.find_objects_of_type<MenuMusicControl>(true))
      if (!m->game_object().destroy_marked()) out.push_back(m);
    return out;
  }

  engine::Engine e;
  engine::PhysicsWorld world;
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  engine::ui::ScriptedInput input;
  // Must stay below input: it takes a reference to it, so it has to be built after it and
  // destroyed before it.
  engine::ui::InputSourceScope scope{input};
  double clock = 0;
};

TEST_F(MenuExtras, SwipesBrowseOnlyInTheTruckView) {
  enum class View { Menu, Truck, Upgrade, Body, Wheels };
  struct Dir {
    engine::Vec2 to;
    int step;  // in the truck view
  };
  const Dir dirs[] = {{{940, 360}, +1}, {{340, 360}, -1}, {{640, 660}, 0}, {{640, 60}, 0}};
  for (View view : {View::Menu, View::Truck, View::Upgrade, View::Body, View::Wheels}) {
    CustomiseControlDeck* g = open_menu();
    ASSERT_NE(g, nullptr);
    auto* deck = e.find_object_of_type<DeckControl>();
    for (int i = 0; i < 5; ++i) g->GoRight();
    if (view != View::Menu) {
      deck->loadcustomise();
      e.run_for(1.2f, kFrame);
    }
    if (view == View::Upgrade) g->ShowUpgradeContainer();
    if (view == View::Body) g->ShowCustomiseBodyContainer();
    if (view == View::Wheels) g->ShowCustomiseWheelsContainer();
    e.step(kFrame);
    for (const Dir& d : dirs) {
      // Measured afresh for each swipe: from n, the truck view goes to n+1, back to n, then stays
      // there for both vertical swipes.
      const int before = g->randmaterial;
      swipe({640, 360}, d.to);
      EXPECT_EQ(g->randmaterial - before, view == View::Truck ? d.step : 0)
          << static_cast<int>(view) << " to " << d.to.x << "," << d.to.y;
    }
    // The last entry of dirs goes down, so this status shows that the vertical swipe was
    // recognised and still moved nothing.
    if (view == View::Truck) {
      auto* status = e.find_object_of_type<engine::ui::GestureStatusDisplay>(true);
      ASSERT_NE(status, nullptr);
      EXPECT_EQ(status->status(), "Swiped Down with finger 0");
    }
  }
}

TEST_F(MenuExtras, ADragOverTheTruckEndingOnBackTurnsTheTruckAndPressesNothing) {
  open_menu();
  auto* deck = e.find_object_of_type<DeckControl>();
  deck->loadcustomise();
  e.run_for(1.2f, kFrame);
  ASSERT_TRUE(deck->TrucksButtons->active_self());
  engine::GameObject* truck = e.find("DisplayTruck");
  const engine::Quat before = truck->transform().local_rotation();
  // Slowly (no swipe), from the truck down to the Back button in the bottom-left corner.
  input.touch(0, engine::ui::PointerPhase::Began, {640, 360}, 0);
  e.step(kFrame);
  // Ten moves of 50 left and 29 down end at (140, 70), the release point. That is about 58 pixels
  // per 0.1 s, against 300 in 0.15 s for swipe().
  for (int i = 1; i <= 10; ++i) {
    input.touch(0, engine::ui::PointerPhase::Moved, {640 - 50.0f * i, 360 - 29.0f * i}, 0.1 * i);
    e.step(kFrame);
  }
  input.touch(0, engine::ui::PointerPhase::Ended, {140, 70}, 1.2);
  e.run_for(1.5f, kFrame);
  EXPECT_TRUE(deck->TrucksButtons->active_self());                                     // still the garage view
  // The absolute value is needed because q and -q are the same rotation. The dot is the cosine of
  // half the angle, so below 0.999 means a turn of more than about 5 degrees.
  EXPECT_LT(std::abs(glm::dot(truck->transform().local_rotation(), before)), 0.999f);  // it turned
}

TEST_F(MenuExtras, TheMenuMusicPlaysOnceThroughEveryLaterScene) {
  // Index 9 is the multiplayer level; a stand-in takes its place in a registry without it.
  if (!registry.by_index(9)) registry.add("StandIn9", 9, [](engine::Engine&) {});
  const std::string nine = registry.by_index(9)->name;
  open_menu();
  ASSERT_EQ(music().size(), 1u);
  MenuMusicControl* kept = music()[0];
  auto* source = kept->game_object().get_component<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->is_playing());
  EXPECT_TRUE(source->loop());
  // Menu comes up twice more here; a count of one with the same pointer shows that a reload
  // neither adds a second music object nor replaces the first.
  for (const std::string& scene : {std::string("SellectMode"), nine, std::string("DriveTest"), std::string("Menu"),
                                   std::string("Sellect"), std::string("Menu")}) {
    ASSERT_TRUE(e.load_scene(scene)) << scene;
    e.run_for(0.1f, kFrame);
    ASSERT_EQ(music().size(), 1u) << scene;
    EXPECT_EQ(music()[0], kept) << scene;
    EXPECT_TRUE(source->is_playing()) << scene;
    EXPECT_EQ(mixer.played_by(*source).size(), 1u) << scene;  // never started again
  }
}

TEST_F(MenuExtras, AMusicObjectInASceneOfIndexSixOrMoreIsGoneAtOnce) {
  // Takes the first free index from 6 up, so the added scene does not clash with a registered one.
  int index = 6;
  while (registry.by_index(index)) ++index;
  registry.add("LateMusic", index, [](engine::Engine& eng) {
    engine::GameObject* g = eng.create_object("MenuMusic");
    // With this off the source does not start by itself, so the empty play record below also shows
    // that MenuMusicControl did not start it.
    g->add_component<engine::AudioSource>()->play_on_awake = false;
    g->add_component<MenuMusicControl>();
  });
  ASSERT_TRUE(e.load_scene("LateMusic"));
  EXPECT_TRUE(music().empty());
  e.step(kFrame);
  EXPECT_EQ(e.find_object_of_type<MenuMusicControl>(true), nullptr);
  EXPECT_TRUE(mixer.played().empty());
}

}  // namespace
}  // namespace game::scenes
