/*
 * Drives the opponent truck, stops it at the finish and sets out opponent copies from markers. The
 * scene name read in `awake` splits the driver in two: outside a race arena it holds full gas with
 * the wheels straight. In an arena each physics step goes from `navigation`, which picks the
 * waypoint and its steering, through `cast_rays` to `opponent::arena_driver`, and `opponent::feed`
 * turns the result into the pedals written on the truck's controller. The trigger handlers only
 * store a brake zone's limit, which the next physics step reads.
 */
#include "game/truck/tork_ai_car_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "game/common/tags.hpp"

namespace game {

using engine::Vec3;
namespace m = engine::math;

std::vector<engine::Transform*> Tork_Waypoints::points() const { return transform().children(); }

void Tork_AICarController::awake() {
  carController = game_object().get_component<Tork_CarControllerV3>();
  if (Tork_CarControllerV3* c = carController.get()) {
    c->AIController = true;
    c->automaticGear = true;
  }
  rigid = game_object().get_component<engine::Rigidbody>();
  IsArena = opponent::race_arena_scene(engine().scene_name());
  // A container assigned beforehand is kept; the search only fills an empty reference.
  if (!waypointsContainer) waypointsContainer = engine().find_object_of_type<Tork_Waypoints>();
  if (IsArena) {
    engine::GameObject* nav = engine().create_object("Navigator");
    // As a child of the truck the agent travels with it, and `navigation` takes no more from it
    // than the direction it would like to go.
    nav->transform().set_parent(&transform(), false);
    nav->transform().set_local_position(Vec3(0));
    auto* agent = nav->add_component<engine::nav::NavMeshAgent>();
    agent->radius = 1;
    agent->speed = 1;
    agent->angularSpeed = 1000;
    agent->height = 1;
    agent->avoidancePriority = 50;
    navigator = agent;
    navigatorObject = nav;
  }
}

void Tork_AICarController::start() {
  if (engine::nav::NavMeshAgent* a = navigator.get()) a->acceleration = 8;
}

// Setting the local position again each frame holds the agent at the truck's nose, whatever moved
// it in between. Without a front-left wheel it sits at the truck's origin.
void Tork_AICarController::update() {
  if (!IsArena) return;
  engine::GameObject* nav = navigatorObject.get();
  Tork_CarControllerV3* c = carController.get();
  if (!nav || !c) return;
  // At x 0 and at the height and depth of the front-left wheel.
  Vec3 local(0);
  if (engine::WheelCollider* fl = c->FrontLeftWheelCollider.get())
    local = transform().inverse_transform_point(fl->transform().position());
  nav->transform().set_local_position(Vec3(0, local.y, local.z));
}

// Returns null when there is nothing to drive to. The index is clamped because `currentWaypoint`
// is a public field: with 4 waypoints a value of 9 gives the last one.
engine::Transform* Tork_AICarController::target() const {
  if (_AIType == AIType::ChaseTarget) return targetChase.get();
  const Tork_Waypoints* w = waypointsContainer.get();
  if (!w) return nullptr;
  const auto pts = w->points();
  if (pts.empty()) return nullptr;
  return pts[static_cast<std::size_t>(std::clamp<int>(currentWaypoint, 0, static_cast<int>(pts.size()) - 1))];
}

// Returns false when there is no goal to follow, after logging it and disabling the component; the
// caller then gives up the step. The null checks here are what allow the later use of
// `waypointsContainer` without another test.
bool Tork_AICarController::navigation() {
  if (_AIType == AIType::FollowWaypoints) {
    if (!waypointsContainer) {
      engine::log::error("Waypoints Container Couldn't Found!");
      set_enabled(false);
      return false;
    }
    if (waypointsContainer->points().empty()) {
      engine::log::error("Waypoints Container Doesn't Have Any Waypoints!");
      set_enabled(false);
      return false;
    }
  } else if (!targetChase) {
    engine::log::error("Target Chase Couldn't Found!");
    set_enabled(false);
    return false;
  }
  // Taken before the waypoint may advance below, so this step still steers for the old waypoint
  // and the next step for the new one.
  engine::Transform* goal = target();
  engine::nav::NavMeshAgent* agent = navigator.get();
  navSteer = 0;
  if (agent && goal) {
    agent->SetDestination(goal->position());
    // Turned into the truck's own frame, the wanted velocity's x is its sideways part, which is
    // all the steering needs.
    const Vec3 local = transform().inverse_transform_direction(agent->desiredVelocity());
    navSteer = opponent::nav_steer(local.x);
  }
  if (_AIType == AIType::FollowWaypoints && goal &&
      opponent::waypoint_passed(transform().position(), goal->position(), nextWaypointPassRadius)) {
    ++currentWaypoint;
    ++totalWaypointPassed;
    // With 4 waypoints, passing index 3 makes 4, which wraps to 0 and counts a lap;
    // `totalWaypointPassed` runs on across laps.
    if (currentWaypoint >= static_cast<int>(waypointsContainer->points().size())) {
      currentWaypoint = 0;
      ++lap;
    }
  }
  return true;
}

opponent::RayResult Tork_AICarController::cast_rays() const {
  std::optional<float> hits[6];
  const Vec3 origin = transform().position() + transform().up() * 0.5f;
  // Matched by index with `opponent::kRays`: the wide pair, the tight pair, then the side pair.
  // Changing one order without the other gives rays the wrong reach.
  const float lengths[6] = {wideRayLength, wideRayLength, tightRayLength, tightRayLength, sideRayLength, sideRayLength};
  for (int i = 0; i < 6; ++i) {
    const Vec3 dir = m::euler(Vec3(0, opponent::ray_angle(opponent::kRays[i]), 0)) * transform().forward();
    for (const engine::RaycastHit& h :
         engine::Physics::raycast_all(origin, dir, lengths[i], obstacleLayers, engine::QueryTriggers::Ignore)) {
      if (h.transform && h.transform->is_child_of(transform())) continue;  // the truck itself
      // The first hit that isn't part of the truck stands for the ray, so the loop counts on hits
      // coming nearest first. A ray without one stays empty rather than 0, which would read as
      // contact.
      hits[i] = h.distance;
      break;
    }
  }
  return opponent::sum_rays(hits, wideRayLength, tightRayLength, sideRayLength);
}

void Tork_AICarController::fixed_update() {
  Tork_CarControllerV3* c = carController.get();
  // While the truck may not be controlled nothing is written to it, and the stuck timer stands
  // still as well.
  if (!c || !c->canControl) return;
  const float dt = engine::Time::fixed_delta_time();
  opponent::DriverInput in;
  if (IsArena) {
    if (!navigation()) return;
    const opponent::RayResult rays = cast_rays();
    rayInput = rays.rayInput;
    raycasting = rays.raycasting;
    ignoreWaypointNow = rays.ignoreWaypointNow;
    opponent::DriverState s;
    s.speed = c->speed;
    s.navSteer = navSteer;
    s.rays = rays;
    s.direction = c->direction;
    s.shifting = c->shifting;
    s.inBrakeZone = inBrakeZone;
    s.zoneLimit = maximumSpeedInBrakeZone;
    in = opponent::arena_driver(s);
    steerInput = in.steer;
    gasInput = in.gas;
    brakeInput = in.brake;
  } else {
    gasInput = 1;
    brakeInput = 0;
    c->handbrakeInput = 0;
    in = {0, gasInput, brakeInput};
  }
  const opponent::Feed f = opponent::feed(in, c->direction, limitSpeed, c->speed, maximumSpeed);
  c->gasInput = f.gas;
  c->brakeInput = f.brake;
  // With a step of 0.02 s the blend is 0.4, so a steering jump from 0 to 1 arrives as 0.4, 0.64,
  // 0.784.
  if (!IsArena)
    c->steerInput = 0;
  else if (smoothedSteer)
    c->steerInput = m::lerp(c->steerInput, steerInput, 20 * dt);
  else
    c->steerInput = steerInput;

  if (IsArena) {
    const float fwd = rigid ? glm::dot(rigid->velocity(), transform().forward()) : 0.0f;
    // The timer works on its own copy of the direction, so the truck's is copied in and the result
    // back out. `feed` has already run by then, so a change of direction acts from the next step.
    stuck.direction = c->direction;
    stuck.step(c->speed, fwd, dt);
    c->direction = stuck.direction;
  }
}

void Tork_AICarController::on_trigger_enter(engine::Collider& other) {
  if (auto* zone = other.game_object().get_component<BrakeZone>()) {
    inBrakeZone = true;
    maximumSpeedInBrakeZone = zone->targetSpeed;
  }
}

void Tork_AICarController::on_trigger_exit(engine::Collider& other) {
  if (other.game_object().get_component<BrakeZone>()) {
    inBrakeZone = false;
    maximumSpeedInBrakeZone = 0;
  }
}

// ---- the finish trigger

void AICarRaceController::start() {
  IsArena = opponent::race_arena_scene(engine().scene_name());
  if (!MyCarController) MyCarController = game_object().get_component<Tork_CarControllerV3>();
}

// The velocities are cleared before the body turns kinematic, after which forces no longer move
// it.
void AICarRaceController::freeze() {
  if (Tork_CarControllerV3* c = MyCarController.get()) {
    if (engine::Rigidbody* r = c->rigid.get()) {
      r->set_velocity(Vec3(0));
      r->set_angular_velocity(Vec3(0));
      r->set_is_kinematic(true);
    }
  }
  set_enabled(false);
}

void AICarRaceController::on_trigger_enter(engine::Collider& other) {
  const std::string& tag = other.game_object().tag;
  if (tag == tag::Finish) {
    if (Tork_CarControllerV3* c = MyCarController.get()) c->RemoveVelocity();
    // The cast gives null both for an empty `PlayerCar` and for a component that isn't a receiver;
    // `reported_missing_` keeps the error to one log line.
    if (auto* receiver = dynamic_cast<RaceFinishReceiver*>(PlayerCar.get())) {
      receiver->AIFinished();
    } else if (!reported_missing_) {
      reported_missing_ = true;
      engine::log::error("AICarRaceController: no PlayerCar to tell of the finish");
    }
    // Outside an arena the opponent keeps driving past this trigger and is frozen at the `Finish2`
    // one.
    if (IsArena) freeze();
  } else if (tag == tag::Finish2) {
    freeze();
  }
}

// ---- the opponent layout

void ExcuteInEditModeScript::start() {
  const std::vector<engine::GameObject*> markers = engine().find_all_with_tag(tag::EditorOnly);
  if (markers.empty()) {
    engine::log::debug("No cars found");
    return;
  }
  for (engine::GameObject* marker : markers) {
    engine::Transform& mt = marker->transform();
    Vec3 lp = mt.local_position();
    lp.y = 0;
    mt.set_local_position(lp);
    // Without a prefab the markers are still brought down to their parent's height, but no copies
    // are made.
    if (!MyPrefab) continue;
    engine::GameObject* copy = engine().instantiate(MyPrefab, mt.position(), mt.rotation());
    copy->name = "RacingCarAI";
    copy->transform().set_parent(&mt, false);
    copy->transform().set_local_position(Vec3(0));
    copy->transform().set_rotation(engine::Quat(1, 0, 0, 0));
    // Up to the marker's parent, mirrored to the other side.
    copy->transform().set_parent(mt.parent(), true);
    Vec3 cp = copy->transform().local_position();
    // The copy now shares the marker's parent, so negating x mirrors it there: a marker at (3, 0,
    // 12) gets its copy at (-3, 0, 12).
    copy->transform().set_local_position(Vec3(-cp.x, cp.y, cp.z));
    copy->transform().set_local_scale(Vec3(0.9f));
    mt.set_local_scale(Vec3(0.9f));
    engine::log::debug("CurCar: " + std::to_string(Counter));
    ++Counter;
  }
}

}  // namespace game
