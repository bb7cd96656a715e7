// What a scene draws, as the null device records it: culling, order, switches, materials per
// sub-mesh, camera order and targets, lights and fog handed to the shaders, and the callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"

namespace {

using namespace engine;
using Kind = DrawRecord::Kind;

class NullScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::set_size(1280, 720);
    RenderSettings::reset();
    QualitySettings::set_quality_level(3);
  }
  void TearDown() override { RenderSettings::reset(); }

  Camera* camera(const char* name = "Main Camera", Vec3 pos = {0, 0, -10}) {
    GameObject* g = eng.create_object(name);
    g->transform().set_position(pos);
    return g->add_component<Camera>();
  }
  GameObject* cube(const char* name, Vec3 pos, MaterialPtr m = nullptr) {
    GameObject* g = create_primitive(eng, PrimitiveType::Cube);
    g->name = name;
    g->transform().set_position(pos);
    if (m) g->get_component<MeshRenderer>()->set_shared_material(m);
    return g;
  }
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const auto& r : device.records)
      if (r.kind == Kind::Draw) out.push_back(r.object);
    return out;
  }
  void frame() { eng.step(1.0f / 60.0f); }

  Engine eng;
  NullDevice device;
  RenderSystem system{eng, device};
};

TEST_F(NullScene, DrawsWhatTheCameraSeesAndSkipsWhatIsSwitchedOffOrOutOfView) {
  camera();
  cube("seen", {0, 0, 0});
  cube("behind", {0, 0, -20});
  cube("far left", {-200, 0, 0});
  cube("past far plane", {0, 0, 2000});
  cube("renderer off", {1, 0, 0})->get_component<MeshRenderer>()->set_enabled(false);
  cube("object off", {-1, 0, 0})->set_active(false);
  GameObject* parent = eng.create_object("parent");
  GameObject* child = cube("child of inactive", {0, 1, 0});
  child->transform().set_parent(&parent->transform());
  parent->set_active(false);
  frame();
  EXPECT_EQ(drawn(), std::vector<std::string>{"seen"});
}

// Switches between frames and from inside a frame's drawing callbacks: each frame draws what
// is switched on when its turn comes, in creation order, however the switching happened.
struct SwitchOthers : Behaviour {
  std::vector<GameObject*> on, off;
  std::vector<Behaviour*> destroy;
  void on_will_render_object() override {
    for (GameObject* g : on) g->set_active(true);
    for (GameObject* g : off) g->set_active(false);
    for (Behaviour* b : destroy) game_object().engine().destroy_immediate(b);
    on.clear();
    off.clear();
    destroy.clear();
  }
};

TEST_F(NullScene, SwitchesBetweenAndDuringFramesReachTheWalks) {
  camera();
  GameObject* a = cube("a", {-2, 0, 0});
  GameObject* b = cube("b", {0, 0, 0});
  GameObject* c = cube("c", {2, 0, 0});
  GameObject* later = cube("later", {2, 1, 0});
  later->set_active(false);
  GameObject* gone = cube("gone", {-2, 1, 0});
  auto* sw = a->add_component<SwitchOthers>();
  auto names = [&] {
    std::vector<std::string> d = drawn();
    std::sort(d.begin(), d.end());
    device.records.clear();
    return d;
  };
  using Names = std::vector<std::string>;
  frame();
  EXPECT_EQ(names(), (Names{"a", "b", "c", "gone"}));

  // Between frames: a renderer off, then on again; an object off.
  b->get_component<MeshRenderer>()->set_enabled(false);
  c->set_active(false);
  frame();
  EXPECT_EQ(names(), (Names{"a", "gone"}));
  b->get_component<MeshRenderer>()->set_enabled(true);
  c->set_active(true);
  frame();
  EXPECT_EQ(names(), (Names{"a", "b", "c", "gone"}));

  // A renderer added to an object that is off wakes when the object comes on.
  GameObject* sleeper = eng.create_object("sleeper");
  sleeper->set_active(false);
  sleeper->transform().set_position({0, -1, 0});
  sleeper->add_component<MeshFilter>()->set_shared_mesh(a->get_component<MeshFilter>()->shared_mesh());
  sleeper->add_component<MeshRenderer>();
  frame();
  EXPECT_EQ(names(), (Names{"a", "b", "c", "gone"}));
  sleeper->set_active(true);
  frame();
  EXPECT_EQ(names(), (Names{"a", "b", "c", "gone", "sleeper"}));

  // From a's callback, in the middle of the walk: a later object comes on and is drawn this
  // frame, a later one goes off and is not, a later renderer is destroyed and never touched.
  sw->on = {later};
  sw->off = {c};
  sw->destroy = {gone->get_component<MeshRenderer>()};
  frame();
  EXPECT_EQ(names(), (Names{"a", "b", "later", "sleeper"}));
  frame();
  EXPECT_EQ(names(), (Names{"a", "b", "later", "sleeper"}));

  // Another engine's renderers come and go in between: this one's walk is not misled.
  {
    Engine other;
    create_primitive(other, PrimitiveType::Cube);
    frame();
    EXPECT_EQ(names(), (Names{"a", "b", "later", "sleeper"}));
  }
  b->set_active(false);
  frame();
  EXPECT_EQ(names(), (Names{"a", "later", "sleeper"}));
}

TEST_F(NullScene, OpaqueFrontToBackThenTransparentBackToFront) {
  camera();
  auto glass = Material::create("Hidden/Internal-Particle");  // a transparent queue
  auto solid = std::make_shared<Material>();
  cube("opaque far", {0, 0, 20}, solid);
  cube("glass near", {0, 0, 2}, glass);
  cube("opaque near", {0, 0, 2}, solid);
  cube("glass far", {0, 0, 20}, glass);
  frame();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"opaque near", "opaque far", "glass far", "glass near"}));
}

TEST_F(NullScene, EachSubMeshTakesItsMaterialAndTheLastRepeats) {
  camera();
  GameObject* g = cube("two parts", {0, 0, 0});
  Mesh* m = g->get_component<MeshFilter>()->mesh();
  const std::vector<int> all = m->triangles();
  m->set_submesh_count(3);
  m->set_triangles({all.begin(), all.begin() + 12}, 0);
  m->set_triangles({all.begin() + 12, all.begin() + 24}, 1);
  m->set_triangles({all.begin() + 24, all.end()}, 2);
  auto red = std::make_shared<Material>();
  red->name = "red";
  auto blue = std::make_shared<Material>();
  blue->name = "blue";
  g->get_component<MeshRenderer>()->set_shared_materials({red, blue});
  frame();
  std::vector<std::pair<int, std::string>> got;
  for (const auto* r : device.draws_of("two parts")) got.emplace_back(r->submesh, r->material);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{0, "red"}, {1, "blue"}, {2, "blue"}}));
}

TEST_F(NullScene, CamerasDrawByDepthIntoTheirTargetsWithTheirClearColour) {
  Camera* late = camera("late");
  late->depth = 5;
  late->clear_flags = CameraClearFlags::Depth;
  Camera* early = camera("early");
  early->depth = -1;
  early->clear_flags = CameraClearFlags::SolidColor;
  early->background_color = Color(0.1f, 0.2f, 0.3f);
  Camera* off = camera("off");
  off->set_enabled(false);
  auto target = std::make_shared<RenderTexture>(256, 128);
  target->name = "minimap";
  Camera* map = camera("map");
  map->depth = 2;
  map->target_texture = target;
  cube("box", {0, 0, 0});
  frame();
  std::vector<std::pair<std::string, std::string>> views;
  for (const auto& r : device.records)
    if (r.kind == Kind::View) views.emplace_back(r.camera, r.target);
  EXPECT_EQ(views, (std::vector<std::pair<std::string, std::string>>{
                       {"early", "screen"}, {"map", "minimap"}, {"late", "screen"}}));
  // The first clear is the frame's own (black); the early camera's follows with its colour.
  std::vector<const DrawRecord*> clears;
  for (const auto& r : device.records)
    if (r.kind == Kind::Clear) clears.push_back(&r);
  ASSERT_EQ(clears.size(), 4u);
  EXPECT_EQ(clears[1]->color, Color(0.1f, 0.2f, 0.3f));
  EXPECT_FALSE(clears[3]->clear_color);  // depth-only camera keeps the picture under it
  EXPECT_TRUE(clears[3]->clear_depth);
}

TEST_F(NullScene, CullingMaskSkipsLayers) {
  Camera* c = camera();
  c->culling_mask = ~(1u << 8);
  cube("layer 0", {0, 0, 0});
  cube("layer 8", {1, 0, 0})->layer = 8;
  frame();
  EXPECT_EQ(drawn(), std::vector<std::string>{"layer 0"});
}

TEST_F(NullScene, LightsFogAndAmbientReachTheView) {
  camera();
  RenderSettings::set_fog(true);
  RenderSettings::set_fog_mode(FogMode::Linear);
  RenderSettings::set_fog_color(Color(0.5f, 0.6f, 0.7f));
  RenderSettings::set_ambient_light(Color(0.3f, 0.3f, 0.3f));
  auto light = [&](const char* name, LightType type, float intensity) {
    GameObject* g = eng.create_object(name);
    Light* l = g->add_component<Light>();
    l->type = type;
    l->intensity = intensity;
    return l;
  };
  light("dim point", LightType::Point, 0.5f);
  light("bright point", LightType::Point, 2.0f);
  light("sun", LightType::Directional, 1.0f);
  light("off", LightType::Directional, 1.0f)->set_enabled(false);
  light("spot", LightType::Spot, 1.5f);
  QualitySettings::set_quality_level(1);  // two lights per object
  frame();
  const DrawRecord* view = nullptr;
  for (const auto& r : device.records)
    if (r.kind == Kind::View) view = &r;
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->lighting.fog);
  EXPECT_EQ(view->lighting.fog_mode, FogMode::Linear);
  EXPECT_EQ(view->lighting.fog_color, Color(0.5f, 0.6f, 0.7f));
  EXPECT_EQ(view->lighting.ambient, Color(0.3f, 0.3f, 0.3f));
  // Directional first, then the brightest; the rest dropped at this quality.
  ASSERT_EQ(view->lighting.lights.size(), 2u);
  EXPECT_EQ(view->lighting.lights[0].type, LightType::Directional);
  EXPECT_EQ(view->lighting.lights[1].type, LightType::Point);
  EXPECT_FLOAT_EQ(view->lighting.lights[1].color.r, 2.0f);
}

// Records the callbacks it gets, by name, into a shared list.
struct Listener : Behaviour {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void on_became_visible() override { log->push_back(tag + " visible"); }
  void on_became_invisible() override { log->push_back(tag + " invisible"); }
  void on_will_render_object() override {
    log->push_back(tag + " will render by " + Camera::current()->game_object().name);
  }
  void on_pre_render() override { log->push_back(tag + " pre"); }
  void on_post_render() override { log->push_back(tag + " post"); }
};

TEST_F(NullScene, CallbacksComeInFrameOrderAndVisibilityOnlyOnChange) {
  std::vector<std::string> log;
  Camera* cam = camera("cam");
  auto* cl = cam->game_object().add_component<Listener>();
  cl->log = &log;
  cl->tag = "cam";
  GameObject* box = cube("box", {0, 0, 0});
  auto* bl = box->add_component<Listener>();
  bl->log = &log;
  bl->tag = "box";
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"cam pre", "box will render by cam", "cam post", "box visible"}));
  log.clear();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"cam pre", "box will render by cam", "cam post"}));
  log.clear();
  box->transform().set_position({0, 0, -50});  // behind the camera
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"cam pre", "cam post", "box invisible"}));
  log.clear();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"cam pre", "cam post"}));
}

// A camera of no layers (the copy of a texture to the screen) draws nothing and asks nothing of
// the renderers, while the camera before it still draws them and their visibility follows it.
TEST_F(NullScene, ACameraOfNoLayersDrawsNothingAndLeavesVisibilityToTheOthers) {
  std::vector<std::string> log;
  Camera* cam = camera("cam");
  Camera* copy = camera("copy");
  copy->depth = 1;
  copy->culling_mask = 0;
  copy->clear_flags = CameraClearFlags::Depth;
  GameObject* box = cube("box", {0, 0, 0});
  auto* bl = box->add_component<Listener>();
  bl->log = &log;
  bl->tag = "box";
  frame();
  EXPECT_EQ(drawn(), std::vector<std::string>{"box"});
  EXPECT_EQ(log, (std::vector<std::string>{"box will render by cam", "box visible"}));
  log.clear();
  cam->set_enabled(false);
  device.records.clear();
  frame();
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(log, (std::vector<std::string>{"box invisible"}));
  log.clear();
  copy->culling_mask = ~0u;  // given layers, the copy camera draws them again
  device.records.clear();
  frame();
  EXPECT_EQ(drawn(), std::vector<std::string>{"box"});
  EXPECT_EQ(log, (std::vector<std::string>{"box will render by copy", "box visible"}));
}

// Switches another component off from inside its own drawing callbacks.
struct SwitchOff : Behaviour {
  Behaviour* target = nullptr;
  void on_pre_render() override { target->set_enabled(false); }
  void on_will_render_object() override { target->set_enabled(false); }
};

// The drawing callbacks follow the frame callbacks' rule: a switched-off component gets none,
// while visibility changes still reach it (a switched-off glow wakes when it comes into view).
TEST(NullDeviceCallbacks, DrawingCallbacksSkipSwitchedOffComponents) {
  struct Case {
    const char* what;
    bool cam_on, box_on, switch_cam_in_pre, switch_box_in_will_render;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"both on", true, true, false, false, {"cam pre", "box will render by cam", "cam post", "box visible"}},
      {"camera listener off", false, true, false, false, {"box will render by cam", "box visible"}},
      {"box listener off", true, false, false, false, {"cam pre", "cam post", "box visible"}},
      {"both off", false, false, false, false, {"box visible"}},
      {"switched off by an earlier pre-render", true, true, true, false, {"box will render by cam", "box visible"}},
      {"switched off by an earlier will-render", true, true, false, true, {"cam pre", "cam post", "box visible"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    NullDevice d;
    RenderSystem rs{e, d};
    std::vector<std::string> log;
    GameObject* cg = e.create_object("cam");
    cg->transform().set_position({0, 0, -10});
    cg->add_component<Camera>();
    auto* cam_switch = cg->add_component<SwitchOff>();
    auto* cl = cg->add_component<Listener>();
    cl->log = &log;
    cl->tag = "cam";
    GameObject* box = create_primitive(e, PrimitiveType::Cube);
    auto* box_switch = box->add_component<SwitchOff>();
    auto* bl = box->add_component<Listener>();
    bl->log = &log;
    bl->tag = "box";
    cam_switch->target = c.switch_cam_in_pre ? static_cast<Behaviour*>(cl) : cam_switch;
    box_switch->target = c.switch_box_in_will_render ? static_cast<Behaviour*>(bl) : box_switch;
    cl->set_enabled(c.cam_on);
    bl->set_enabled(c.box_on);
    e.step(1.0f / 60.0f);
    EXPECT_EQ(log, c.want);
    // Switched on again, they hear the next frame's drawing.
    log.clear();
    cl->set_enabled(true);
    bl->set_enabled(true);
    cam_switch->target = cam_switch;
    box_switch->target = box_switch;
    e.step(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cam pre", "box will render by cam", "cam post"}));
  }
}

TEST_F(NullScene, DrawingCallbacksSkipComponentsOfAnObjectSwitchedOffMidDraw) {
  // A camera's first component switches the camera object off: the rest of its components get
  // no pre-render, and the camera draws nothing.
  struct Deactivate : Behaviour {
    void on_pre_render() override { game_object().set_active(false); }
  };
  std::vector<std::string> log;
  Camera* cam = camera("cam");
  cam->game_object().add_component<Deactivate>();
  auto* cl = cam->game_object().add_component<Listener>();
  cl->log = &log;
  cl->tag = "cam";
  cube("box", {0, 0, 0});
  frame();
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_TRUE(drawn().empty());
}

// An image effect that copies its source through a numbered pass of a material.
struct PassEffect : ImageEffect {
  MaterialPtr material;
  int pass = 0;
  void on_render_image(RenderTexture& src, RenderTexture& dst) override {
    Graphics::blit(&src, &dst, material.get(), pass);
  }
};

// Uses a temporary of its own between two copies, as a bloom does.
struct TwoStepEffect : ImageEffect {
  MaterialPtr material;
  void on_render_image(RenderTexture& src, RenderTexture& dst) override {
    RenderTexture* tmp = RenderTexture::get_temporary(src.width() / 4, src.height() / 4);
    tmp->name = "quarter";
    Graphics::blit(&src, tmp, material.get(), 1);
    Graphics::blit(tmp, &dst, material.get(), 4);
    RenderTexture::release_temporary(tmp);
  }
};

TEST_F(NullScene, ImageEffectsChainInComponentOrderAndGiveTheirTemporariesBack) {
  Camera* cam = camera();
  auto m = std::make_shared<Material>(Shader::find("Hidden/Internal-Blit"));
  m->name = "fx";
  auto* first = cam->game_object().add_component<PassEffect>();
  first->material = m;
  first->pass = 2;
  cam->game_object().add_component<TwoStepEffect>()->material = m;
  auto* off = cam->game_object().add_component<PassEffect>();
  off->material = m;
  off->pass = 9;
  off->set_enabled(false);
  cube("box", {0, 0, 0});
  frame();
  std::vector<std::string> blits;
  for (const auto& r : device.records)
    if (r.kind == Kind::Blit) blits.push_back(r.source + ">" + r.target + ":" + std::to_string(r.pass));
  EXPECT_EQ(blits, (std::vector<std::string>{"camera buffer>effect output:2", "effect output>quarter:1",
                                             "quarter>effect output:4", "effect output>screen:0"}));
  // The scene went into the camera buffer, not the screen.
  ASSERT_EQ(device.draws_of("box").size(), 1u);
  EXPECT_EQ(device.draws_of("box")[0]->target, "camera buffer");
  EXPECT_EQ(RenderTexture::temporaries_in_use(), 0u);
  frame();
  frame();
  // Reused frame after frame rather than piling up: buffer, two effect outputs, the quarter.
  EXPECT_LE(RenderTexture::temporaries_pooled(), 4u);
}

TEST_F(NullScene, GuiListIsDrawnAfterTheCamerasAndClearedEachFrame) {
  struct Gui : Behaviour {
    int frames = 0;
    void on_gui() override {
      ++frames;
      Draw2DList::gui().rect({10, 10, 50, 20}, Color(1, 0, 0));
      if (frames == 1) Draw2DList::gui().rect({0, 0, 5, 5}, Color(0, 1, 0));
    }
  };
  camera();
  cube("box", {0, 0, 0});
  eng.create_object("gui")->add_component<Gui>();
  frame();
  ASSERT_FALSE(device.records.empty());
  std::size_t last_draw = 0, draw2d = 0;
  for (std::size_t i = 0; i < device.records.size(); ++i) {
    if (device.records[i].kind == Kind::Draw) last_draw = i;
    if (device.records[i].kind == Kind::Draw2D) draw2d = i;
  }
  EXPECT_GT(draw2d, last_draw);
  EXPECT_EQ(device.quads_2d.size(), 2u);
  frame();
  EXPECT_EQ(device.quads_2d.size(), 1u);
}

TEST_F(NullScene, LensFlaresAddGlowsOnlyWhenInFrontOfTheCamera) {
  camera();
  GameObject* sun = eng.create_object("sun");
  sun->transform().set_position({20, 10, 100});
  auto* flare = sun->add_component<LensFlare>();
  frame();
  ASSERT_EQ(device.count(Kind::Draw2D), 1u);  // the flares; no GUI this frame
  ASSERT_EQ(device.quads_2d.size(), 4u);
  for (const auto& q : device.quads_2d) EXPECT_TRUE(q.additive);
  const float r = device.quads_2d[0].corners[1].x - device.quads_2d[0].corners[0].x;
  flare->brightness = 0.5f;
  frame();
  EXPECT_NEAR(device.quads_2d[0].corners[1].x - device.quads_2d[0].corners[0].x, 0.5f * r, 1e-3f);
  flare->size = 0.25f;  // the picture's own scale
  frame();
  EXPECT_NEAR(device.quads_2d[0].corners[1].x - device.quads_2d[0].corners[0].x, 0.125f * r, 1e-3f);
  flare->size = 1;
  sun->transform().set_position({0, 0, -100});  // behind
  frame();
  EXPECT_EQ(device.count(Kind::Draw2D), 0u);
  flare->brightness = 0;
  sun->transform().set_position({20, 10, 100});
  frame();
  EXPECT_EQ(device.count(Kind::Draw2D), 0u);
}

// Where the glow lands: through the camera that draws the world, even when a camera that draws
// nothing (culling mask 0) copies a texture to the screen above it.
TEST(NullDeviceFlares, AFlareIsPlacedThroughTheCameraThatDrawsTheWorld) {
  struct Case {
    const char* what;
    bool main_into_texture, copy_camera;
  };
  const Case cases[] = {{"one screen camera", false, false},
                        {"a copy camera above a screen camera", false, true},
                        {"the main camera draws into a texture the copy camera shows", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    NullDevice d;
    RenderSystem rs{e, d};
    Screen::set_size(1280, 720);
    GameObject* mg = e.create_object("Main Camera");
    mg->tag = "MainCamera";
    mg->transform().set_position({0, 0, -10});
    auto* main = mg->add_component<Camera>();
    auto texture = std::make_shared<RenderTexture>(1024, 512);
    if (c.main_into_texture) {
      main->target_texture = texture;
      main->set_aspect(1280.0f / 720.0f);
    }
    if (c.copy_camera) {
      GameObject* cg = e.create_object("Copy");
      cg->transform().set_position({50, 30, 0});  // looking elsewhere: it draws nothing anyway
      auto* copy = cg->add_component<Camera>();
      copy->depth = 1;
      copy->culling_mask = 0;
      copy->clear_flags = CameraClearFlags::Depth;
    }
    GameObject* lamp = e.create_object("lamp");
    lamp->transform().set_position({4, 2, 10});
    lamp->add_component<LensFlare>();
    e.step(1.0f / 60.0f);
    ASSERT_EQ(d.quads_2d.size(), 4u);
    const Draw2DQuad& q = d.quads_2d[0];
    const Vec2 centre = (q.corners[0] + q.corners[2]) * 0.5f;
    // Through a 1280 x 720 view from (0, 0, -10): right of and above the middle.
    const Vec3 v = main->world_to_viewport_point({4, 2, 10});
    EXPECT_NEAR(centre.x, v.x * 1280, 1.0f);
    EXPECT_NEAR(centre.y, 720 - v.y * 720, 1.0f);
    EXPECT_GT(centre.x, 640);
    EXPECT_LT(centre.y, 360);
  }
}

TEST_F(NullScene, ALensFlareKeepsGrowingPastBrightnessOneWithoutFillingTheScreen) {
  camera();
  GameObject* sun = eng.create_object("sun");
  sun->transform().set_position({0, 0, 100});
  auto* flare = sun->add_component<LensFlare>();
  float last = 0;
  for (float b : {1.0f, 4.0f, 10.0f, 50.0f, 100.0f}) {
    flare->brightness = b;
    frame();
    ASSERT_FALSE(device.quads_2d.empty());
    const float size = device.quads_2d[0].corners[1].x - device.quads_2d[0].corners[0].x;
    EXPECT_GT(size, last * 1.1f) << "brightness " << b;
    EXPECT_LT(size, static_cast<float>(Screen::height())) << "brightness " << b;
    // Past 1, a white core over the glow.
    EXPECT_EQ(device.quads_2d.size(), b > 1 ? 5u : 4u);
    last = size;
  }
}

TEST_F(NullScene, ScreenCaptureIsRefusedWithoutPixels) {
  camera();
  EXPECT_FALSE(ScreenCapture::capture_screenshot("never.png"));
}

}  // namespace

TEST_F(NullScene, DetailLevelsSwapTheMeshFarAwayAndALevelWithoutOneCulls) {
  camera();  // at z = -10, looking along +z
  auto far_mesh = meshes::box(Vec3(1));
  far_mesh->name = "Far Box";
  GameObject* swapped = cube("swapped", {0, 0, 40});
  swapped->get_component<MeshRenderer>()->lod_levels = {{20, far_mesh}};
  GameObject* culled = cube("culled", {2, 0, 40});
  culled->get_component<MeshRenderer>()->lod_levels = {{20, nullptr}};
  GameObject* near = cube("near", {-2, 0, 0});
  near->get_component<MeshRenderer>()->lod_levels = {{20, nullptr}};
  frame();
  ASSERT_EQ(device.draws_of("swapped").size(), 1u);
  EXPECT_EQ(device.draws_of("swapped")[0]->mesh, "Far Box");
  EXPECT_TRUE(device.draws_of("culled").empty());
  EXPECT_EQ(device.draws_of("near").size(), 1u);
  EXPECT_FALSE(culled->get_component<MeshRenderer>()->is_visible());  // not drawn is not seen
}
