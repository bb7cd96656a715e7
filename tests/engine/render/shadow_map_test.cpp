// The shadow pass as the null device records it: which light gets the map and when, which
// renderers cast and receive, and the map's fit over the main camera's view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/detail/lights.hpp"
#include "engine/render/light.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"

namespace {

using namespace engine;
using Kind = DrawRecord::Kind;

// Runs a whole Engine whose RenderSystem draws into a NullDevice: a test builds a scene with the
// helpers, calls frame(), then reads what device.records holds. The lookups search the records as
// they stand at the call, so they belong after frame().
class ShadowPass : public ::testing::Test {
 protected:
  // These settings are static and outlive a test, so they are put back before the next one. Level
  // 5 is what gives the 1536 texel map and the 80 m distance expected below.
  void SetUp() override {
    Screen::set_size(1280, 720);
    RenderSettings::reset();
    QualitySettings::set_quality_level(5);
  }

  // By default the view drops 0.4 m for each metre forward, so from 6 m up its middle meets the
  // ground 15 m ahead, at z = 3, near the boxes around the origin.
  Camera* camera(Vec3 pos = {0, 6, -12}) {
    GameObject* g = eng.create_object("Main Camera");
    g->tag = "MainCamera";
    g->transform().set_position(pos);
    g->transform().set_rotation(math::look_rotation(Vec3(0, -0.4f, 1)));
    return g->add_component<Camera>();
  }
  // Lights made here all point the same way, down along (0.5, -1, 0.3), so they differ in type,
  // shadows, intensity and order of creation, not in direction.
  Light* light(const char* name, LightShadows shadows, LightType type = LightType::Directional) {
    GameObject* g = eng.create_object(name);
    g->transform().set_rotation(math::look_rotation(Vec3(0.5f, -1, 0.3f)));
    auto* l = g->add_component<Light>();
    l->type = type;
    l->shadows = shadows;
    return l;
  }
  GameObject* cube(const char* name, Vec3 pos) {
    GameObject* g = create_primitive(eng, PrimitiveType::Cube);
    g->name = name;
    g->transform().set_position(pos);
    return g;
  }
  GameObject* ground() {
    GameObject* g = create_primitive(eng, PrimitiveType::Plane);
    g->name = "ground";
    g->transform().set_local_scale(Vec3(10, 1, 10));
    return g;
  }
  void frame() { eng.step(1.0f / 60.0f); }
  // Gives the first such record, or null when no map was drawn. The pointer goes into
  // device.records and dangles once they are cleared, so a test comparing frames copies the
  // ShadowData instead.
  const DrawRecord* shadow_map() const {
    for (const auto& r : device.records)
      if (r.kind == Kind::ShadowMap) return &r;
    return nullptr;
  }
  // Keeps the order of the records, so comparing the result checks the order of drawing as well as
  // the set of casters. It gathers from all records present, not just the latest frame's.
  std::vector<std::string> casters() const {
    std::vector<std::string> out;
    for (const auto& r : device.records)
      if (r.kind == Kind::ShadowCaster) out.push_back(r.object);
    return out;
  }
  const DrawRecord* first_view() const {
    for (const auto& r : device.records)
      if (r.kind == Kind::View) return &r;
    return nullptr;
  }

  // The order matters: system is constructed from eng and device, so it comes after them and is
  // destroyed before them.
  Engine eng;
  NullDevice device;
  RenderSystem system{eng, device};
};

// Each left-out cube has one reason of its own: its cast flag, a transparent queue, an inactive
// object, or a place far past the 80 m the map reaches. Not receiving is no reason, so "no
// receiver" still casts.
TEST_F(ShadowPass, TheMapIsDrawnBeforeTheCamerasFromTheOpaqueCastersAndNamedToTheShaders) {
  camera();
  light("Sun", LightShadows::Soft);
  ground();
  cube("box", {0, 1, 0});
  cube("no caster", {2, 1, 0})->get_component<MeshRenderer>()->cast_shadows = false;
  cube("no receiver", {-2, 1, 0})->get_component<MeshRenderer>()->receive_shadows = false;
  cube("glass", {0, 1, 3})->get_component<MeshRenderer>()->shared_material()->set_render_queue(3000);
  cube("switched off", {0, 1, 5})->set_active(false);
  cube("far away", {0, 1, 900});
  frame();

  const DrawRecord* map = shadow_map();
  ASSERT_NE(map, nullptr);
  // Both pointers go into the same records, so the lower address is the earlier record.
  EXPECT_LT(map, first_view()) << "the map comes before the cameras draw";
  EXPECT_EQ(map->shadow.size, 1536);
  EXPECT_TRUE(map->shadow.soft);
  EXPECT_FLOAT_EQ(map->shadow.distance, 80.0f);
  EXPECT_EQ(casters(), (std::vector<std::string>{"ground", "box", "no receiver"}));

  const DrawRecord* view = first_view();
  // The sun is the one light here, so its index is 0. The view must carry the very matrix the map
  // was drawn with, or lookups would land on the wrong texels.
  EXPECT_EQ(view->lighting.shadow.light, 0);
  EXPECT_EQ(view->lighting.shadow.world_to_map, map->shadow.world_to_map);
  // An object without a draw counts as not receiving, so the three positive checks also prove that
  // those objects were drawn.
  auto receives = [&](const char* name) {
    const auto draws = device.draws_of(name);
    return !draws.empty() && draws[0]->receive_shadows;
  };
  EXPECT_TRUE(receives("ground"));
  EXPECT_TRUE(receives("box"));
  EXPECT_TRUE(receives("no caster"));
  EXPECT_FALSE(receives("no receiver"));
  EXPECT_FALSE(receives("glass"));
}

// Covers both ways of switching: the object's active state for "later", the renderer's enabled
// state for "box". In the last frame box comes first although it was switched back on last, so the
// order does not follow the switching.
TEST_F(ShadowPass, CastersFollowSwitchesBetweenFrames) {
  camera();
  light("Sun", LightShadows::Soft);
  GameObject* box = cube("box", {0, 1, 0});
  GameObject* later = cube("later", {2, 1, 0});
  later->set_active(false);
  frame();
  EXPECT_EQ(casters(), (std::vector<std::string>{"box"}));
  // casters() reads all the records, so the last frame's are dropped before the next is drawn.
  device.records.clear();
  later->set_active(true);
  box->get_component<MeshRenderer>()->set_enabled(false);
  frame();
  EXPECT_EQ(casters(), (std::vector<std::string>{"later"}));
  device.records.clear();
  box->get_component<MeshRenderer>()->set_enabled(true);
  frame();
  EXPECT_EQ(casters(), (std::vector<std::string>{"box", "later"}));
}

TEST_F(ShadowPass, OnlyTheFirstDirectionalLightWithShadowsGetsTheMapAndOnlyFromLevelThree) {
  camera();
  ground();
  // Created first and with shadows on, yet it must not get the map, because it is a point light.
  Light* point = light("Lamp", LightShadows::Hard, LightType::Point);
  Light* plain = light("Fill", LightShadows::None);
  Light* sun = light("Sun", LightShadows::Hard);
  Light* second = light("Second sun", LightShadows::Soft);
  struct Case {
    int level;
    LightShadows shadows;
    bool map;
  };
  // Shadows are the sun's setting; map tells whether any map is drawn. The last row still expects
  // one, since the second sun steps in for the first.
  const Case cases[] = {{0, LightShadows::Hard, false}, {1, LightShadows::Soft, false}, {2, LightShadows::Soft, false},
                        {3, LightShadows::Hard, true},  {4, LightShadows::Soft, true},  {5, LightShadows::Hard, true},
                        {5, LightShadows::None, true}};
  // The map's side by quality level. The zeros stand for levels without a map, where the loop
  // moves on before the size is compared.
  const int sizes[6] = {0, 0, 0, 1024, 1024, 1536};
  for (const Case& c : cases) {
    QualitySettings::set_quality_level(c.level);
    sun->shadows = c.shadows;
    frame();
    const DrawRecord* map = shadow_map();
    EXPECT_EQ(map != nullptr, c.map) << "level " << c.level;
    // With the sun's shadows off, the next directional light with shadows takes over.
    Light* owner = c.shadows == LightShadows::None ? second : sun;
    EXPECT_EQ(owner->draws_shadows(), c.map) << "level " << c.level;
    EXPECT_FALSE((owner == sun ? second : sun)->draws_shadows());
    EXPECT_FALSE(point->draws_shadows());
    EXPECT_FALSE(plain->draws_shadows());
    if (!map) {
      // An index of -1 tells the view that no light has a map.
      EXPECT_EQ(first_view()->lighting.shadow.light, -1);
      continue;
    }
    EXPECT_EQ(map->shadow.size, sizes[c.level]);
    EXPECT_EQ(map->shadow.soft, owner->shadows == LightShadows::Soft);
    // The index among the shading lights: directional ones first, in order of intensity, ties
    // in creation order (Fill, Sun, Second sun).
    EXPECT_EQ(map->shadow.light, owner == sun ? 1 : 2);
  }
  // One sun goes by its object and the other by its component. What remains is the lamp, a point
  // light, and Fill, which has no shadows, so nobody takes the map over.
  sun->game_object().set_active(false);
  second->set_enabled(false);
  frame();
  EXPECT_EQ(shadow_map(), nullptr);
  EXPECT_FALSE(sun->draws_shadows());
}

TEST_F(ShadowPass, ALightCrowdedOutOfTheShadingLightsDrawsNone) {
  camera();
  ground();
  QualitySettings::set_quality_level(3);  // four lights an object
  Light* sun = light("Sun", LightShadows::Soft);
  sun->intensity = 0.5f;
  // At 1 each these four rank ahead of the sun's 0.5, which makes the sun fifth for four places.
  // They cast no shadows themselves, so none of them can get the map instead.
  for (const char* name : {"A", "B", "C", "D"}) light(name, LightShadows::None)->intensity = 1;
  frame();
  EXPECT_FALSE(sun->draws_shadows());
  EXPECT_EQ(shadow_map(), nullptr);
  // Now the sun ranks first and is back among the four.
  sun->intensity = 2;
  frame();
  EXPECT_TRUE(sun->draws_shadows());
  EXPECT_NE(shadow_map(), nullptr);
}

// One cube casts but stands at z = 900, well past the 80 m reach; the other is near but does not
// cast. With nothing to draw the pass is skipped, and the view must then name no shadow light even
// though the sun asks for shadows.
TEST_F(ShadowPass, NoCasterNearTheViewMeansNoPass) {
  camera();
  light("Sun", LightShadows::Soft);
  cube("far away", {0, 1, 900});
  cube("no caster", {0, 1, 0})->get_component<MeshRenderer>()->cast_shadows = false;
  frame();
  EXPECT_EQ(shadow_map(), nullptr);
  EXPECT_EQ(first_view()->lighting.shadow.light, -1);
}

TEST_F(ShadowPass, ACasterHighUpTowardsTheLightStillCasts) {
  camera();
  Light* sun = light("Sun", LightShadows::Soft);
  ground();
  // 300 m back along the light from the middle of the view: outside the view's sphere, but
  // between it and the light.
  const Vec3 towards_light = -sun->transform().forward();
  // With the light's direction normalised, 300 m back along it puts the balloon about 259 m up.
  cube("balloon", Vec3(0, 0, 20) + towards_light * 300.0f);
  frame();
  EXPECT_EQ(casters(), (std::vector<std::string>{"ground", "balloon"}));
  // Its depth lies inside the map's range.
  const DrawRecord* map = shadow_map();
  ASSERT_NE(map, nullptr);
  const Vec4 p = map->shadow.world_to_map * Vec4(Vec3(0, 0, 20) + towards_light * 300.0f, 1);
  // Depth in the map runs from 0 to 1; a caster outside that range would be clipped or flattened
  // against its end.
  EXPECT_GT(p.z, 0.0f);
  EXPECT_LT(p.z, 1.0f);
}

// A fixed world point's place in the map, in texels.
Vec2 texel_of(const ShadowData& s, Vec3 world) {
  // Map coordinates run from 0 to 1 across the map, so 0.5 in a 1536 map is texel 768.
  const Vec4 p = s.world_to_map * Vec4(world, 1);
  return Vec2(p.x, p.y) * static_cast<float>(s.size);
}

TEST_F(ShadowPass, TheMapMovesByWholeTexelsAsTheCameraFollowsAndKeepsItsSizeAsItTurns) {
  Camera* cam = camera();
  light("Sun", LightShadows::Hard);
  ground();
  frame();
  // Copied by value, because the frames that follow change the device's records.
  const ShadowData first = shadow_map()->shadow;
  const Vec3 mark(3.3f, 0, 7.7f);
  const Vec2 at_first = texel_of(first, mark);
  for (float step : {0.013f, 0.21f, 1.37f, 5.0f}) {
    cam->transform().set_position(Vec3(0, 6, -12) + Vec3(step, 0, step * 0.7f));
    frame();
    const ShadowData moved = shadow_map()->shadow;
    // The same texel size in the world after each move; without it the shift in texels would mix a
    // change of scale with the movement.
    EXPECT_FLOAT_EQ(moved.texel, first.texel);
    const Vec2 shift = texel_of(moved, mark) - at_first;
    // Whole texels (within float rounding of a 1536 map): the texel grid stays put in the world.
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << "step " << step;
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << "step " << step;
  }
  // A turn changes which ground is in view, but must not change the size of the area the map
  // covers.
  cam->transform().set_rotation(math::look_rotation(Vec3(1, -0.2f, 0.3f)));
  frame();
  EXPECT_FLOAT_EQ(shadow_map()->shadow.texel, first.texel);
  // The map covers the view: the ground straight ahead of the turned camera is inside it.
  const Vec4 ahead = shadow_map()->shadow.world_to_map * Vec4(cam->transform().position() + Vec3(20, -6, 6), 1);
  // The last step left the camera at (5, 6, -8.5), so the point is (25, 0, -2.5): on the ground,
  // and straight ahead, as 20 to 6 is the same heading as 1 to 0.3.
  EXPECT_GT(ahead.x, 0.0f);
  EXPECT_LT(ahead.x, 1.0f);
  EXPECT_GT(ahead.y, 0.0f);
  EXPECT_LT(ahead.y, 1.0f);
}

// The distance is the smaller of the two limits: 30 against 80 gives 30 at level 5, then 1000
// against 40 gives 40 at level 3.
TEST_F(ShadowPass, TheMapReachesTheCamerasFarPlaneWhenThatIsNearerThanTheLevelsDistance) {
  Camera* cam = camera();
  cam->far_clip_plane = 30;
  light("Sun", LightShadows::Hard);
  ground();
  frame();
  EXPECT_FLOAT_EQ(shadow_map()->shadow.distance, 30.0f);
  QualitySettings::set_quality_level(3);
  cam->far_clip_plane = 1000;
  frame();
  EXPECT_FLOAT_EQ(shadow_map()->shadow.distance, 40.0f);
}

// The shadow light's place is counted in one walk over the lights; it must be exactly where
// the sorted shading lights put it, ties of intensity, lights off, dark lights, point lights
// and the quality's light count included. Seeded mixes of up to ten lights.
TEST_F(ShadowPass, TheShadowLightsPlaceIsItsPlaceAmongTheShadingLights) {
  random::seed(11);
  // The 1 stands twice to make ties more frequent, and the 0 gives dark lights, which must not
  // count.
  const float intensities[] = {0, 0.5f, 1, 1, 2};
  int found = 0, crowded = 0;
  for (int round = 0; round < 300; ++round) {
    QualitySettings::set_quality_level(random::range(0, 6));
    // Remembers the round's lights, switched off or not, so that they can be destroyed at its end.
    std::vector<Ref<GameObject>> made;
    const int n = random::range(1, 11);
    for (int i = 0; i < n; ++i) {
      const bool directional = random::range(0, 4) != 0;
      Light* l = light("L", static_cast<LightShadows>(random::range(0, 3)),
                       directional ? LightType::Directional : LightType::Point);
      l->intensity = intensities[random::range(0, 5)];
      if (random::range(0, 6) == 0) l->set_enabled(false);
      if (random::range(0, 8) == 0) l->game_object().set_active(false);
      made.emplace_back(&l->game_object());
    }
    // The rule spelled out on the sorted list.
    const Light* want = nullptr;
    int want_index = -1;
    if (QualitySettings::shadows()) {
      // The first live directional light with shadows is picked before the light count is looked
      // at. If it is crowded out, no later light takes its place.
      const Light* first = nullptr;
      for (Light* l : eng.find_objects_of_type<Light>())
        if (l->is_active_and_enabled() && l->intensity > 0 && l->type == LightType::Directional &&
            l->shadows != LightShadows::None) {
          first = l;
          break;
        }
      const auto lights = detail::shading_lights(eng);
      for (std::size_t i = 0; i < lights.size(); ++i)
        if (lights[i] == first) want = first, want_index = static_cast<int>(i);
      // A candidate exists but did not make it into the shading lights.
      if (first && !want) ++crowded;
    }
    // Neither a place nor the -1 for none, so the check fails if shadow_light leaves the index
    // unwritten.
    int index = -2;
    EXPECT_EQ(detail::shadow_light(eng, &index), want) << "round " << round;
    EXPECT_EQ(index, want_index) << "round " << round;
    for (const Light* l : eng.find_objects_of_type<Light>()) EXPECT_EQ(l->draws_shadows(), l == want);
    if (want) ++found;
    // Destroyed at once, so the next round's search does not meet this round's lights.
    for (const auto& g : made) eng.destroy_immediate(g.get());
  }
  // Shows that the random mixes really reached both outcomes; otherwise the comparisons could pass
  // on rounds without a shadow light alone.
  EXPECT_GT(found, 50);
  EXPECT_GT(crowded, 5);
}

}  // namespace
