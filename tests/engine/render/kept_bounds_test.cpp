// The world boxes renderers keep between frames, and the visibility kept between frames: each
// must follow every change that moves what is drawn (the transform, a parent, the mesh, its
// bounds, a switch) and the callbacks must come as a walk of every renderer would send them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"

namespace {

using namespace engine;

struct Listener : Behaviour {
  std::vector<std::string>* log = nullptr;
  void on_became_visible() override { log->push_back(game_object().name + " visible"); }
  void on_became_invisible() override { log->push_back(game_object().name + " invisible"); }
};

class KeptBounds : public ::testing::Test {
 protected:
  void SetUp() override { Screen::set_size(1280, 720); }

  Camera* camera(const char* name, Vec3 pos) {
    GameObject* g = eng.create_object(name);
    g->transform().set_position(pos);
    return g->add_component<Camera>();
  }
  GameObject* cube(const char* name, Vec3 pos) {
    GameObject* g = create_primitive(eng, PrimitiveType::Cube);
    g->name = name;
    g->transform().set_position(pos);
    g->add_component<Listener>()->log = &log;
    return g;
  }
  bool drawn(const std::string& name) const {
    for (const auto& r : device.records)
      if (r.kind == DrawRecord::Kind::Draw && r.object == name) return true;
    return false;
  }
  void frame() {
    device.records.clear();
    eng.step(1.0f / 60.0f);
  }
  // The box as worked out from scratch, to hold the kept one against.
  static Aabb fresh(Renderer& r) { return r.render_mesh()->bounds().transformed(r.transform().local_to_world()); }

  Engine eng;
  NullDevice device;
  RenderSystem system{eng, device};
  std::vector<std::string> log;
};

// A mesh like the cube's with every vertex carried by `d` (its own bounds worked out).
MeshPtr shifted(const Mesh& m, Vec3 d) {
  auto out = std::make_shared<Mesh>(m);
  std::vector<Vec3> v = out->vertices();
  for (Vec3& p : v) p += d;
  out->set_vertices(std::move(v));
  out->recalculate_bounds();
  return out;
}

// Each change takes a box in plain view out of it (behind the camera): a box kept from before
// the change would still pass the cull and draw. Then the box comes back into view the same way.
TEST_F(KeptBounds, EveryChangeOfWhatIsDrawnWorksTheBoxOutAgain) {
  struct Case {
    const char* name;
    std::function<void(GameObject&, Transform&parent)> away, back;
  };
  const Vec3 behind{0, 0, -60};
  const std::vector<Case> cases = {
      {"moved", [&](GameObject& g, Transform&) { g.transform().set_position(behind); },
       [](GameObject& g, Transform&) {
         g.transform().set_position({0, 0, 0});
       }},
      {"parent moved", [&](GameObject&, Transform& p) { p.set_position(behind); },
       [](GameObject&, Transform& p) {
         p.set_position({0, 0, 0});
       }},
      {"reparented",
       [&](GameObject& g, Transform&) {
         GameObject* far = eng.create_object("far parent");
         far->transform().set_position(behind);
         g.transform().set_parent(&far->transform(), false);
       },
       [](GameObject& g, Transform& p) { g.transform().set_parent(&p, false); }},
      {"mesh replaced",
       [&](GameObject& g, Transform&) {
         auto* f = g.get_component<MeshFilter>();
         f->set_shared_mesh(shifted(*f->shared_mesh(), behind));
       },
       [&](GameObject& g, Transform&) {
         auto* f = g.get_component<MeshFilter>();
         f->set_shared_mesh(shifted(*f->shared_mesh(), -behind));
       }},
      {"mesh edited in place",
       [&](GameObject& g, Transform&) {
         Mesh* m = g.get_component<MeshFilter>()->mesh();
         std::vector<Vec3> v = m->vertices();
         for (Vec3& p : v) p += behind;
         m->set_vertices(std::move(v));
         m->recalculate_bounds();
       },
       [&](GameObject& g, Transform&) {
         Mesh* m = g.get_component<MeshFilter>()->mesh();
         std::vector<Vec3> v = m->vertices();
         for (Vec3& p : v) p -= behind;
         m->set_vertices(std::move(v));
         m->recalculate_bounds();
       }},
      {"bounds set",
       [&](GameObject& g, Transform&) {
         g.get_component<MeshFilter>()->mesh()->set_bounds({behind, Vec3(1)});
       },
       [](GameObject& g, Transform&) {
         g.get_component<MeshFilter>()->mesh()->set_bounds({Vec3(0), Vec3(0.5f)});
       }},
      {"moved while switched off",
       [&](GameObject& g, Transform&) {
         g.get_component<MeshRenderer>()->set_enabled(false);
         frame();
         g.transform().set_position(behind);
         g.get_component<MeshRenderer>()->set_enabled(true);
       },
       [&](GameObject& g, Transform&) {
         g.set_active(false);
         frame();
         g.transform().set_position({0, 0, 0});
         g.set_active(true);
       }},
  };
  camera("cam", {0, 0, -10});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = eng.create_object("parent");
    GameObject* box = cube("box", {0, 0, 0});
    box->transform().set_parent(&parent->transform(), false);
    // Its own mesh first, so that an edit in place leaves the other cases' cube alone.
    box->get_component<MeshFilter>()->mesh();
    auto* r = box->get_component<MeshRenderer>();
    frame();
    frame();
    ASSERT_TRUE(drawn("box"));
    c.away(*box, parent->transform());
    frame();
    EXPECT_FALSE(drawn("box"));
    EXPECT_EQ(r->bounds(), fresh(*r));
    EXPECT_FALSE(r->is_visible());
    c.back(*box, parent->transform());
    frame();
    EXPECT_TRUE(drawn("box"));
    EXPECT_EQ(r->bounds(), fresh(*r));
    EXPECT_TRUE(r->is_visible());
    eng.destroy_immediate(box);
    eng.destroy_immediate(parent);
  }
}

// Changes of one frame reach the renderers in creation order, whichever camera saw them; a
// renderer that is switched off or destroyed while shown costs nothing more.
TEST_F(KeptBounds, VisibilityChangesComeInCreationOrderAndFollowSwitchesAndDestruction) {
  camera("left cam", {-100, 0, -10});
  camera("right cam", {100, 0, -10})->depth = -1;  // draws first
  GameObject* a = cube("a", {-100, 0, 0});
  GameObject* b = cube("b", {100, 0, 0});
  GameObject* c = cube("c", {100, 0, 1});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a visible", "b visible", "c visible"}));
  log.clear();
  c->get_component<MeshRenderer>()->set_enabled(false);
  a->transform().set_position({0, 0, -200});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a invisible", "c invisible"}));
  log.clear();
  eng.destroy_immediate(b);
  a->transform().set_position({-100, 0, 0});
  c->get_component<MeshRenderer>()->set_enabled(true);
  frame();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a visible", "c visible"}));
  EXPECT_EQ(system.stats().renderers_seen, 2);
}

// A system made after another one left renderers shown still hears which ones it does not see.
TEST(KeptVisibility, ANewSystemLooksAtEveryRendererOnItsFirstFrame) {
  Screen::set_size(1280, 720);
  Engine eng;
  NullDevice device;
  GameObject* cam = eng.create_object("cam");
  cam->transform().set_position({0, 0, -10});
  cam->add_component<Camera>();
  GameObject* box = create_primitive(eng, PrimitiveType::Cube);
  auto* r = box->get_component<MeshRenderer>();
  {
    RenderSystem first(eng, device);
    eng.step(1.0f / 60.0f);
    EXPECT_TRUE(r->is_visible());
  }
  RenderSystem second(eng, device);
  box->transform().set_position({0, 0, -100});
  eng.step(1.0f / 60.0f);
  EXPECT_FALSE(r->is_visible());
}

}  // namespace
