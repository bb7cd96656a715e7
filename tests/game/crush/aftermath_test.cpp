// The smash's aftermath and the body looks: glass lifetimes, the broken screen's shared material,
// random body colours and textures, and the twelve textures themselves.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/textures.hpp"
#include "game/crush/body_textures.hpp"
#include "game/crush/broken_screen.hpp"
#include "game/crush/lifetimes.hpp"

namespace game {
namespace {

// The Ref still tests true after the first step and false after the second, so a lifetime of zero
// leaves the piece in the level for one whole frame instead of removing it at once.
TEST(GlassLifetimes, ASpawnedPieceOfLifetimeZeroGoesInItsSecondFrame) {
  engine::Engine eng;
  engine::Ref<engine::GameObject> piece = eng.create_object("Piece");
  piece->add_component<BrokenWindowLifeTime>()->glassLifeTime = 0;
  eng.step(0.02f);
  EXPECT_TRUE(piece);
  eng.step(0.02f);
  EXPECT_FALSE(piece);
}

TEST(GlassLifetimes, AShardHidesOnceTheCarsLifetimeHasAccumulated) {
  engine::Engine eng;
  CountLifeTime* shard = nullptr;
  eng.build([&] {
    engine::GameObject* car = eng.create_object("Car");
    car->add_component<CarDestructionMenu>()->brokenGlassLifeTime = 3;
    // The car is linked only after the component is added, but still inside the build call. By the
    // time build returns, the shard has already taken its 3 s from the car, without a single step.
    shard = eng.create_object("Shard")->add_component<CountLifeTime>();
    shard->car = car;
  });
  EXPECT_FLOAT_EQ(shard->lifetime, 3);
  // Uneven frames: 0.1, 0.25, 0.1, 0.25 ... reach 3 s in the 18th frame (8 pairs = 2.8, + 0.1, + 0.25).
  const float dts[2] = {0.1f, 0.25f};
  // Zero doubles as "not hidden yet", which is why frames count from 1. The loop ends at the first
  // hidden frame, and the cap of 30 ends it if the shard stays visible.
  int hidden_at = 0;
  for (int frame = 1; frame <= 30 && !hidden_at; ++frame) {
    // Odd frames take 0.1 s and even ones 0.25 s. The sum goes from 2.9 in frame 17 to 3.15 in
    // frame 18, well clear of 3 on both sides, so float rounding can't shift the result.
    eng.step(dts[(frame - 1) % 2]);
    if (!shard->game_object().active_self()) hidden_at = frame;
  }
  EXPECT_EQ(hidden_at, 18);
  EXPECT_FALSE(shard->game_object().destroy_marked());  // hidden, not destroyed
}

// The car reference stays unset, so there is no lifetime to take over, and one short step is
// enough to hide the shard.
TEST(GlassLifetimes, AShardWithoutACarHidesAtOnce) {
  engine::Engine eng;
  auto* shard = eng.create_object("Shard")->add_component<CountLifeTime>();
  eng.step(0.02f);
  EXPECT_FALSE(shard->game_object().active_self());
}

TEST(BrokenScreenTest, AllInstancesShareOneMaterialThatJumpsAtEveryDraw) {
  // The material is static and outlives an engine, so it is dropped here to make this test's
  // screens create their own and start from a fresh offset.
  BrokenScreen::brokenMaterial.reset();
  engine::Engine eng;
  engine::NullDevice device;
  engine::RenderSystem system{eng, device};
  std::vector<engine::MeshRenderer*> screens;
  eng.build([&] {
    // One camera on each side of the origin, the far one turned by 180 degrees, so both look at
    // both cubes. That gives four draws a frame, on which the bounds below depend.
    for (const float z : {-10.0f, 10.0f}) {
      engine::GameObject* cam = eng.create_object("Camera");
      cam->transform().set_position({0, 0, z});
      cam->transform().set_rotation(engine::math::euler(0, z < 0 ? 0.0f : 180.0f, 0));
      cam->add_component<engine::Camera>();
    }
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* g = engine::create_primitive(eng, engine::PrimitiveType::Cube);
      // The cubes stand at x = -1 and x = 1, so neither covers the other from either camera.
      g->transform().set_position({static_cast<float>(i) * 2 - 1, 0, 0});
      g->add_component<BrokenScreen>();
      screens.push_back(g->get_component<engine::MeshRenderer>());
    }
  });
  ASSERT_NE(BrokenScreen::brokenMaterial, nullptr);
  for (auto* s : screens) EXPECT_EQ(s->shared_material(), BrokenScreen::brokenMaterial);
  eng.step(0.02f);
  const float one = BrokenScreen::brokenMaterial->get_texture_offset("_MainTex").x;
  EXPECT_GE(one, 4.0f);  // two cameras x two screens, 1 to 2 each
  EXPECT_LE(one, 8.0f);
  eng.step(0.02f);
  const engine::Vec2 two = BrokenScreen::brokenMaterial->get_texture_offset("_MainTex");
  // Only the growth since the first frame is checked: the offset keeps adding up over frames, and
  // just in x.
  EXPECT_GE(two.x - one, 4.0f);
  EXPECT_LE(two.x - one, 8.0f);
  EXPECT_EQ(two.y, 0.0f);
  // Released while the engine is still alive, so that no later test finds this material in the
  // static.
  BrokenScreen::brokenMaterial.reset();
}

// Gives the renderer a material up front, because a renderer without one is skipped by the look
// components, as MissingPartsAreSkipped shows.
engine::MeshRenderer* body(engine::Engine& eng) {
  engine::GameObject* g = eng.create_object("Body");
  auto* r = g->add_component<engine::MeshRenderer>();
  r->set_shared_material(assets::lit_material());
  return r;
}

TEST(BodyLooks, OneRandomColourPerCarOnEveryBodyRenderer) {
  engine::Engine eng;
  // A fixed seed makes the two drawn colours repeatable. There is no new seed between the cars, so
  // the second one draws further along the same sequence.
  engine::random::seed(5);
  std::vector<engine::Color> colours;
  for (int car = 0; car < 2; ++car) {
    std::vector<engine::MeshRenderer*> parts;
    eng.build([&] {
      auto* paint = eng.create_object("Car")->add_component<CarsGrapTexture>();
      for (int i = 0; i < 3; ++i) {
        parts.push_back(body(eng));
        // The list must be filled before build returns, because the colour is already on the parts
        // by then.
        paint->MyBody.emplace_back(parts.back());
      }
    });
    for (auto* p : parts)
      EXPECT_EQ(p->shared_material()->get_color("_Color"), parts[0]->shared_material()->get_color("_Color"));
    // Equal colours on different material objects: painting one part must not work by changing a
    // material that others share.
    EXPECT_NE(parts[0]->shared_material(), parts[1]->shared_material());  // own materials
    colours.push_back(parts[0]->shared_material()->get_color("_Color"));
  }
  EXPECT_NE(colours[0], colours[1]);

  // A colour chosen in the scene is applied and draws nothing from the generator.
  engine::random::seed(9);
  // Notes the first number that seed 9 gives, then seeds again. If building the car drew even one
  // number, the comparison at the end would see a later one.
  const std::uint32_t next = engine::random::next_u32();
  engine::random::seed(9);
  engine::MeshRenderer* part = nullptr;
  eng.build([&] {
    auto* paint = eng.create_object("Car")->add_component<CarsGrapTexture>();
    paint->GotColor = true;
    paint->SatColor = engine::Color(0.2f, 0.4f, 0.6f);
    part = body(eng);
    paint->MyBody.emplace_back(part);
  });
  EXPECT_EQ(part->shared_material()->get_color("_Color"), engine::Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(engine::random::next_u32(), next);
}

TEST(BodyLooks, ATextureOfTheFirstTwelve) {
  engine::Engine eng;
  TextureList twelve;
  // Two more textures than can be picked, so an index drawn from the list's full length would show
  // up as 12 or 13.
  for (int i = 0; i < 14; ++i) twelve.push_back(assets::solid(engine::Color::white()));
  std::set<int> seen;
  // One new car per seed; 80 fixed seeds are enough for each of the twelve indices to come up, and
  // the outcome is the same on each run.
  for (std::uint32_t seed = 1; seed <= 80; ++seed) {
    engine::random::seed(seed);
    CarGrabTextures* grab = nullptr;
    engine::MeshRenderer* part = nullptr;
    eng.build([&] {
      grab = eng.create_object("Car")->add_component<CarGrabTextures>();
      grab->MyMaterial = twelve;
      part = body(eng);
      grab->MyBody.emplace_back(part);
    });
    // These are assertions, not expectations, because the value is used as an index into the list
    // just below.
    ASSERT_GE(grab->randmaterial, 0);
    ASSERT_LE(grab->randmaterial, 11);
    EXPECT_EQ(part->shared_material()->main_texture(), twelve[static_cast<std::size_t>(grab->randmaterial)].get());
    seen.insert(grab->randmaterial);
  }
  // The set drops repeats, so twelve entries within 0 to 11 mean that no index was left out.
  EXPECT_EQ(seen.size(), 12u);
}

TEST(BodyLooks, MissingPartsAreSkipped) {
  engine::Engine eng;
  engine::random::seed(2);
  engine::GameObject* bare = eng.create_object("Bare");
  auto* no_material = bare->add_component<engine::MeshRenderer>();
  eng.build([&] {
    // A short texture list, a renderer without material, and buses without a scene list.
    auto* grab = eng.create_object("Car")->add_component<CarGrabTextures>();
    // A single texture, although the drawn index can be as high as 11; an index past the end has
    // to be harmless.
    grab->MyMaterial = {assets::solid(engine::Color::white())};
    grab->MyBody = {no_material, body(eng)};
    eng.create_object("Bus")->add_component<BussGrabTextures>()->MyBody = {body(eng)};
    eng.create_object("Paint")->add_component<CarsGrapTexture>()->MyBody = {no_material};
  });
  EXPECT_EQ(no_material->shared_material(), nullptr);

  engine::MeshRenderer* bus_body = nullptr;
  auto bus_texture = assets::solid(engine::Color(1, 0, 0));
  eng.build([&] {
    // Nothing links the bus to this list. Being in the same engine is enough for the bus built
    // after it to find the texture.
    eng.create_object("Bus Textures")->add_component<BussTextures>()->MyMaterial = {bus_texture, nullptr};
    bus_body = body(eng);
    eng.create_object("Bus")->add_component<BussGrabTextures>()->MyBody = {bus_body};
  });
  EXPECT_EQ(bus_body->shared_material()->main_texture(), bus_texture.get());

  // Used without a game object, since the lookup needs only the list. An index past the end or
  // below zero gives null.
  CarsTextures list;
  list.MyMaterial = {bus_texture};
  EXPECT_EQ(list.GetTexture(0), bus_texture);
  EXPECT_EQ(list.GetTexture(1), nullptr);
  EXPECT_EQ(list.GetTexture(-1), nullptr);
}

TEST(BodyLooks, TwelveDifferentBodyTextures) {
  std::vector<std::vector<engine::Color>> pictures;
  for (int i = 0; i < assets::kCarBodyTextureCount; ++i) {
    auto t = assets::car_body_texture(i, 32);
    std::vector<engine::Color> px;
    // Rows are the outer loop, so pixel (x, y) lands at y * 32 + x; the lookup at the end of the
    // test relies on this order.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) px.push_back(t->get_pixel(x, y));
    pictures.push_back(px);
  }
  // Starting b at a + 1 compares each pair once and no picture with itself.
  for (std::size_t a = 0; a < pictures.size(); ++a)
    for (std::size_t b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a], pictures[b]) << a << " " << b;
  // Out-of-range indices are clamped, and a texture repeats exactly.
  auto first = assets::car_body_texture(-3, 32);
  // Index -3 becomes 0, so pixel (5, 5) must equal entry 165 of the first picture.
  EXPECT_EQ(first->get_pixel(5, 5), pictures[0][5 * 32 + 5]);
}

}  // namespace
}  // namespace game
