/*
 * Turns the layout's plain boxes and loop distances into scene objects. The floor, walls, infield
 * and optional obstacles become solid ground, then a race adds its waypoints and brake zones, and
 * the mesh is baked last if asked for. A caller that places more static objects afterwards turns
 * the bake off and calls bake_arena_mesh itself.
 */
#include "game/scenes/arena_course.hpp"

#include "engine/nav/scene_nav.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/common/layers.hpp"
#include "game/scenes/arena_layout.hpp"

namespace game::scenes {

namespace {
using engine::Color;
using engine::Vec3;

// Collider and mesh take the same size, so what is drawn is also what a truck hits.
engine::GameObject* solid(engine::Engine& e, const char* name, const arena::Box& b, Color c) {
  engine::GameObject* g = e.create_object(name);
  g->layer = layer::Ground;
  g->transform().set_position(b.center);
  g->add_component<engine::BoxCollider>()->set_size(b.size);
  g->add_component<engine::MeshFilter>()->set_shared_mesh(assets::box(b.size, c));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}
}  // namespace

bool bake_arena_mesh(engine::Engine& e) {
  engine::nav::NavBuildSettings s;
  s.agent_radius = 1.0f;
  s.agent_height = 1.0f;
  // The bounds end at the walls' inner faces, and their top at 8 clears the 5 m walls.
  return engine::nav::bake_scene_nav_mesh(e, Vec3(-arena::kHalfX, -2, -arena::kHalfZ),
                                          Vec3(arena::kHalfX, 8, arena::kHalfZ), s);
}

ArenaCourse build_arena_course(engine::Engine& e, const ArenaCourseOptions& o) {
  ArenaCourse out;
  engine::GameObject* floor = assets::make_ground(e, 2 * arena::kHalfX + 40, 2 * arena::kHalfZ + 40);
  floor->layer = layer::Ground;
  auto* box = floor->add_component<engine::BoxCollider>();
  // A box 1 m thick centred at -0.5 has its top at y = 0, the height of the loop's points.
  box->set_center({0, -0.5f, 0});
  box->set_size({2 * arena::kHalfX + 40, 1, 2 * arena::kHalfZ + 40});
  out.solids.push_back(floor);
  for (const arena::Box& w : arena::walls()) out.solids.push_back(solid(e, "Wall", w, Color(0.55f, 0.5f, 0.45f)));
  for (const arena::Box& b : arena::infield()) out.solids.push_back(solid(e, "Infield", b, Color(0.35f, 0.42f, 0.3f)));
  if (o.obstacles)
    for (const arena::Box& b : arena::obstacles(o.state))
      out.solids.push_back(solid(e, "Obstacle", b, Color(0.75f, 0.35f, 0.15f)));

  if (o.race) {
    engine::GameObject* container = e.create_object("Waypoints");
    out.waypoints = container->add_component<Tork_Waypoints>();
    int i = 0;
    // In state 1, 19 points on a loop of about 789 m lie 41.5 m apart: 30, 71.5, 113 and so on.
    for (float s : arena::loop_spacing(arena::waypoint_count(o.state), 30)) {
      engine::GameObject* w = e.create_object("Waypoint" + std::to_string(i++));
      w->transform().set_parent(&container->transform(), false);
      w->transform().set_position(arena::loop_point(s) + Vec3(0, 0.5f, 0));
    }
    for (const arena::Box& z : arena::brake_zones()) {
      engine::GameObject* g = e.create_object("BrakeZone");
      g->transform().set_position(z.center);
      auto* trigger = g->add_component<engine::BoxCollider>();
      trigger->set_size(z.size);
      // Trucks must drive through a zone, so it is a trigger and stays out of the solids list.
      trigger->set_is_trigger(true);
      auto* zone = g->add_component<BrakeZone>();
      zone->targetSpeed = arena::kBrakeZoneSpeed;
      out.brake_zones.push_back(zone);
    }
  }
  // Comes last because the bake reads the colliders placed above.
  if (o.bake) bake_arena_mesh(e);
  return out;
}

}  // namespace game::scenes
