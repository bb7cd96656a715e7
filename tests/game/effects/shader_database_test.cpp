// The shader warm-up behind its cover and the white fades, frame by frame.
#include "game/effects/shader_database.hpp"
#include "effects_rig.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace effects_test {
namespace {

using game::ShaderDatabase;

// Fixture for the warm-up and the white fades. It keeps hold of the cover material, so a test can
// read the fade's alpha even after the cover object has been removed.
class Warmup : public NullRig {
 protected:
  // With with_cover false the component gets no cover material and the fixture's own pointer is
  // null, so alpha() must not be called in such a test.
  ShaderDatabase* add(std::vector<engine::ShaderPtr> shaders, bool cook = true, bool with_cover = true) {
    cover = with_cover ? engine::Material::create("Hidden/CookShadersCover") : nullptr;
    ShaderDatabase* db = nullptr;
    eng.build([&] {
      engine::Camera* cam = main_camera();
      db = cam->game_object().add_component<ShaderDatabase>();
      db->shaders = std::move(shaders);
      db->cookShadersOnMobiles = cook;
      db->cookShadersCover = cover;
    });
    return db;
  }
  float alpha() const { return cover->get_color("_TintColor").a; }
  bool cube_drawn(const char* name) const {
    for (const auto& r : device.records)
      if (r.kind == Kind::Draw && r.object == name) return true;
    return false;
  }
  engine::MaterialPtr cover;
};

TEST_F(Warmup, SleepTimeoutIsSetAndNothingElseWhenCookingIsOff) {
  // Starts from another value so that the 0 expected below can only have been set by the
  // component, which does so even with cooking off.
  engine::Screen::set_sleep_timeout(engine::Screen::kNeverSleep);
  ShaderDatabase* db = add({engine::Shader::find("Diffuse")}, false);
  EXPECT_EQ(engine::Screen::sleep_timeout(), 0);
  EXPECT_EQ(db->cover(), nullptr);
  frames(3);
  EXPECT_EQ(eng.find("CookShadersCover"), nullptr);
  EXPECT_EQ(eng.find("CookShadersCube"), nullptr);
}

TEST_F(Warmup, AnEmptyListRemovesTheCoverBeforeTheFirstFrame) {
  // The cover is raised during the build, before the list is looked at frame by frame, so it
  // exists and is opaque here. The first frame removes it before anything is drawn.
  ShaderDatabase* db = add({});
  ASSERT_NE(db->cover(), nullptr);
  EXPECT_EQ(alpha(), 1);
  frame();
  EXPECT_EQ(db->cover(), nullptr);
  EXPECT_FALSE(cube_drawn("CookShadersCover"));
}

TEST_F(Warmup, EachShaderIsDrawnOnceBehindTheOpaqueCoverThenTheCoverFades) {
  auto diffuse = engine::Shader::find("Diffuse"), bloom = engine::Shader::find("FX/Water");
  ShaderDatabase* db = add({diffuse, nullptr, bloom});
  // Three entries, one absent: opaque for five frames, one shader a frame on the cube.
  std::vector<std::string> cube_shader;
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_EQ(alpha(), 1) << "frame " << i;
    // Holds the shader of the cube's last draw and stays empty if the cube was not drawn, which
    // would then fail the comparison below.
    std::string s;
    for (const auto& r : device.records)
      if (r.kind == Kind::Draw && r.object == "CookShadersCube") s = r.shader;
    cube_shader.push_back(s);
    EXPECT_TRUE(cube_drawn("CookShadersCover"));
  }
  // The cube's own material the first frame; the last frame it is still there, going at its end.
  EXPECT_EQ(cube_shader, (std::vector<std::string>{"Standard", "Diffuse", "Diffuse", "FX/Water", "FX/Water"}));
  // Then down by 0.5 a second: 60 frames of 1/30 s, the cover gone the frame after.
  int fading = 0;
  // The limit keeps a cover that is not removed from hanging the test; the count then fails the
  // range check. The extra frame allowed there leaves room for rounding in the summed alpha.
  while (db->cover() && fading < 100) {
    frame();
    ++fading;
  }
  EXPECT_GE(fading, 61);
  EXPECT_LE(fading, 62);
  EXPECT_LE(alpha(), 1e-4f);
  EXPECT_EQ(eng.find("CookShadersCover"), nullptr);
  EXPECT_EQ(eng.find("CookShadersCube"), nullptr);
}

TEST_F(Warmup, TheCoverSitsInFrontOfTheCameraAndMovesWithIt) {
  ShaderDatabase* db = add({engine::Shader::find("Diffuse")});
  engine::Transform& t = db->cover()->transform();
  EXPECT_EQ(t.parent(), &db->transform());
  EXPECT_EQ(t.local_position(), Vec3(0, 0, 1.55f));
  EXPECT_NEAR(t.local_scale().x, 2.4f, 1e-6f);
  EXPECT_EQ(t.local_scale().y, 1.5f);
  EXPECT_NEAR(t.local_euler_angles().z, 180, 1e-3f);
  // The renderer has to use the very material it was given, not a copy, or the fade would not show
  // in the fixture's alpha().
  EXPECT_EQ(db->cover()->get_component<engine::MeshRenderer>()->shared_material(), cover);
}

TEST_F(Warmup, AbsentFirstEntryUsesTheFirstPresentOneAndAllAbsentIsAnEmptyList) {
  ShaderDatabase* db = add({nullptr, engine::Shader::find("FX/Scroll")});
  frames(3);  // the cube's own material, the absent entry's frame, then the entry there is
  std::string s;
  for (const auto& r : device.records)
    if (r.kind == Kind::Draw && r.object == "CookShadersCube") s = r.shader;
  EXPECT_EQ(s, "FX/Scroll");
  EXPECT_NE(db->cover(), nullptr);

  // A separate engine, device and render system keep this second scene apart from the warm-up
  // still running in the fixture.
  engine::Engine e;
  engine::NullDevice d;
  engine::RenderSystem rs(e, d);
  ShaderDatabase* only_absent = nullptr;
  e.build([&] {
    only_absent = e.create_object("Main Camera")->add_component<ShaderDatabase>();
    only_absent->shaders = {nullptr, nullptr};
    only_absent->cookShadersCover = engine::Material::create("Hidden/CookShadersCover");
  });
  e.step(1.0f / 30.0f);
  EXPECT_EQ(only_absent->cover(), nullptr);
}

TEST_F(Warmup, ACoverMaterialWithoutTintWarnsAndAnAbsentOneDrawsNothing) {
  engine::log::Capture log;
  const std::string warning =
      "Dualstick: the CookShadersCover material needs a _TintColor property to properly hide the cooking process";
  engine::Engine e;
  engine::NullDevice d;
  engine::RenderSystem rs(e, d);
  ShaderDatabase* db = nullptr;
  e.build([&] {
    db = e.create_object("Main Camera")->add_component<ShaderDatabase>();
    e.find("Main Camera")->add_component<engine::Camera>();
    db->shaders = {engine::Shader::find("Diffuse")};
    // This shader has no _TintColor, so the component warns once but raises the cover all the
    // same.
    db->cookShadersCover = engine::Material::create("Diffuse");
  });
  EXPECT_EQ(log.count(warning), 1u);
  ASSERT_NE(db->cover(), nullptr);

  // Emptied so that the single warning counted next belongs to the component with no cover
  // material at all.
  log.clear();
  ShaderDatabase* bare = add({engine::Shader::find("Diffuse")}, true, false);
  EXPECT_EQ(log.count(warning), 1u);
  ASSERT_NE(bare->cover(), nullptr);
  frame();
  EXPECT_FALSE(cube_drawn("CookShadersCover"));
  // A missing material has to mean no draw, not one with the engine's error shader in its place.
  for (const auto& r : device.records) EXPECT_NE(r.shader, "Hidden/Internal-Error");
}

TEST_F(Warmup, WhiteFadesRaiseTheirOwnCoverAndRemoveItAtTheirEnd) {
  ShaderDatabase* db = add({}, true);
  // An empty list still raises the warm-up cover at first; this frame clears it away so that the
  // fade starts with none.
  frame();
  ASSERT_EQ(db->cover(), nullptr);
  // The routine runs up to its first wait inside this call, so the cover is already there, fully
  // transparent, before any frame.
  db->start_routine(db->WhiteOut());
  ASSERT_NE(db->cover(), nullptr);
  EXPECT_EQ(alpha(), 0);
  // Up by 0.25 a second: about 4 s, removed the moment it is fully white.
  int n = 0;
  while (db->cover() && n < 200) {
    frame();
    ++n;
  }
  // At 0.25 a second the full range takes 4 s, which is 120 frames of 1/30 s, plus one to remove
  // the cover and one spare for rounding.
  EXPECT_GE(n, 121);
  EXPECT_LE(n, 122);
  EXPECT_GE(alpha(), 1 - 1e-4f);

  // The fade can also be started by name through a message; this one begins opaque and runs down
  // over the same time.
  db->game_object().send("WhiteIn");
  ASSERT_NE(db->cover(), nullptr);
  EXPECT_EQ(alpha(), 1);
  n = 0;
  while (db->cover() && n < 200) {
    frame();
    ++n;
  }
  EXPECT_GE(n, 121);
  EXPECT_LE(n, 122);
}

TEST_F(Warmup, OverlappingWhiteFadesLeaveTheOlderCover) {
  ShaderDatabase* db = add({}, true);
  frame();
  db->start_routine(db->WhiteIn());
  // Kept because cover() refers to the newest cover once a second fade begins.
  engine::GameObject* older = db->cover();
  db->start_routine(db->WhiteIn());
  EXPECT_NE(db->cover(), older);
  // Long enough for both fades, which need about 120 frames each.
  frames(200);
  EXPECT_EQ(db->cover(), nullptr);
  int covers = 0;
  // Counted over the whole scene, since cover() is empty by now and cannot show a cover that is
  // left.
  for (engine::GameObject* g : eng.objects())
    if (g->name == "CookShadersCover") ++covers;
  EXPECT_EQ(covers, 1);
}

}  // namespace
}  // namespace effects_test
