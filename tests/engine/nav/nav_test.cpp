// The walkable mesh over Recast/Detour and the agent on it: a wall gives a path round its end,
// off the mesh there is no path and no velocity, the scene's static colliders make the mesh
// (bodies and triggers do not), a scene load drops it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/scene_nav.hpp"
#include "engine/physics/physics.hpp"

namespace {

using engine::Vec3;
using engine::nav::NavGeometry;
using engine::nav::NavMesh;

const engine::Mat4 kIdentity(1.0f);

// A 60 x 60 m floor with its top at y = 0 and, optionally, a wall across x from -20 to 20 at z = 0.
NavGeometry floor_and_wall(bool wall) {
  NavGeometry g;
  g.add_box(kIdentity, Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
  if (wall) g.add_box(kIdentity, Vec3(0, 1.5f, 0), Vec3(40, 3, 1));
  return g;
}

std::unique_ptr<NavMesh> build(const NavGeometry& g) { return NavMesh::build(g, Vec3(-30, -2, -30), Vec3(30, 6, 30)); }

TEST(NavMesh, FloorAlonePathIsStraight) {
  auto mesh = build(floor_and_wall(false));
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->polygon_count(), 0);
  std::vector<Vec3> path;
  ASSERT_TRUE(mesh->find_path(Vec3(0, 0, -20), Vec3(0, 0, 20), &path));
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(path.back().z, 20, 0.6f);
}

TEST(NavMesh, WallGivesPathRoundItsEnd) {
  auto mesh = build(floor_and_wall(true));
  ASSERT_TRUE(mesh);
  std::vector<Vec3> path;
  ASSERT_TRUE(mesh->find_path(Vec3(0, 0, -10), Vec3(0, 0, 10), &path));
  ASSERT_GE(path.size(), 3u);
  // The corners pass beyond an end of the wall, at least the agent's radius clear of it.
  bool round_end = false;
  for (const Vec3& p : path) round_end |= std::fabs(p.x) >= 20.5f && std::fabs(p.z) < 2.5f;
  EXPECT_TRUE(round_end);
  // The wall's top (3 m up, 1 m thick) is eroded away: nothing walks on it.
  Vec3 on;
  EXPECT_FALSE(mesh->nearest(Vec3(0, 3, 0), &on, 0.5f));
}

TEST(NavMesh, OffTheMeshFindsNothing) {
  auto mesh = build(floor_and_wall(false));
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(mesh->find_path(Vec3(0, 30, 0), Vec3(0, 0, 20), nullptr));  // far above the floor
  EXPECT_FALSE(mesh->nearest(Vec3(100, 0, 0), nullptr));
  EXPECT_FALSE(NavMesh::build(NavGeometry{}, Vec3(-1), Vec3(1)));
}

TEST(NavMesh, SteepFacesAreNotWalkable) {
  NavGeometry g;
  const engine::Mat4 tilt = glm::rotate(kIdentity, glm::radians(60.0f), Vec3(1, 0, 0));
  g.add_box(tilt, Vec3(0), Vec3(20, 0.2f, 20));
  EXPECT_FALSE(NavMesh::build(g, Vec3(-15, -15, -15), Vec3(15, 15, 15)));
}

struct Scene {
  engine::Engine e;
  engine::PhysicsWorld w;
  engine::SceneRegistry registry;
  Scene() {
    e.add_system(&w);
    registry.add("Other", 1, [](engine::Engine&) {});
    e.set_scene_registry(&registry);
  }
  engine::GameObject* box(const Vec3& pos, const Vec3& size) {
    engine::GameObject* g = e.create_object("Box");
    g->transform().set_position(pos);
    g->add_component<engine::BoxCollider>()->set_size(size);
    return g;
  }
};

TEST(SceneNav, StaticCollidersMakeTheMeshBodiesAndTriggersDoNot) {
  Scene s;
  s.box(Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
  s.box(Vec3(0, 1.5f, 0), Vec3(40, 3, 1))->add_component<engine::Rigidbody>();  // a body: no wall
  s.box(Vec3(0, 1.5f, 10), Vec3(40, 3, 1))->get_component<engine::BoxCollider>()->set_is_trigger(true);
  ASSERT_TRUE(engine::nav::bake_scene_nav_mesh(s.e, Vec3(-30, -2, -30), Vec3(30, 6, 30)));
  std::vector<Vec3> path;
  ASSERT_TRUE(engine::nav::scene_nav_mesh(s.e)->find_path(Vec3(0, 0, -10), Vec3(0, 0, 20), &path));
  EXPECT_EQ(path.size(), 2u);  // straight through both

  s.e.load_scene("Other");
  EXPECT_EQ(engine::nav::scene_nav_mesh(s.e), nullptr);
}

TEST(SceneNav, AgentGivesVelocityAndNeverMovesItsObject) {
  Scene s;
  s.box(Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
  s.box(Vec3(0, 1.5f, 0), Vec3(40, 3, 1));
  ASSERT_TRUE(engine::nav::bake_scene_nav_mesh(s.e, Vec3(-30, -2, -30), Vec3(30, 6, 30)));
  engine::GameObject* o = s.e.create_object("Agent");
  o->transform().set_position(Vec3(0, 0.2f, -10));
  auto* agent = o->add_component<engine::nav::NavMeshAgent>();
  agent->speed = 1;
  agent->acceleration = 8;
  ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, 10)));
  s.e.run_frames(30, 1.0f / 60);
  const Vec3 v = agent->desiredVelocity();
  EXPECT_NEAR(glm::length(v), 1.0f, 1e-3f);
  EXPECT_GT(std::fabs(v.x), 0.3f);  // heading for an end of the wall, not through it
  EXPECT_EQ(o->transform().position(), Vec3(0, 0.2f, -10));

  // Off the mesh: no path, and the velocity eases to zero.
  o->transform().set_position(Vec3(0, 40, -10));
  EXPECT_FALSE(agent->SetDestination(Vec3(5, 0, 10)));
  s.e.run_frames(60, 1.0f / 60);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->desiredVelocity(), Vec3(0));
}

}  // namespace
