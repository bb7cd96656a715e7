/*
 * Drives the race view: each late update smooths the truck's forward speed, eases the lens toward
 * `targetFieldOfView` and runs the step of the current mode, which picks the next target and
 * places the rig. Every mode change goes through `reset_mode`, which clears shake and tilt and
 * attaches the rig to a mount or frees it. While no truck with a rigid body is known, the frame is
 * spent in `acquire` instead. Mounts and rigs run their own updates and carry the camera as its
 * parent. The slow-motion key and the `SlowMotion` routine share the global time scale.
 */
#include "game/truck/cameras/tork_camera.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "game/truck/opponent_rules.hpp"
#include "game/truck/tork_ai_car_controller.hpp"

namespace game {

using engine::Quat;
using engine::Vec3;
namespace m = engine::math;

namespace {
// Desktop keys: the change-camera key steps through, the slow-motion key slows while held.
constexpr engine::KeyCode kChangeCameraKey = engine::KeyCode::C;
constexpr engine::KeyCode kSlowMotionKey = engine::KeyCode::G;

// Formats a number for the log: `std::to_string` gives six decimals, so trailing zeros go first
// and then a bare point. 0.100000 becomes "0.1" and 1.000000 becomes "1".
std::string num(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

float heading_of(const engine::Transform& t) { return t.euler_angles().y; }
}  // namespace

// ---- rigs

void Tork_FixedCamera::relocate() {
  engine::Transform* p = player.get();
  if (!p) return;
  // Only the level part of the truck's direction counts, so a slope does not shorten the lead. A
  // truck pointing straight up or down leaves almost nothing to normalize, and dividing by that
  // length would give a useless direction, so world forward stands in.
  Vec3 ahead = p->forward();
  ahead.y = 0;
  if (glm::length(ahead) < 1e-3f) ahead = m::kForward;
  ahead = glm::normalize(ahead);
  const Vec3 side(ahead.z, 0, -ahead.x);
  // Half of `relocateDistance` keeps the new spot well inside the limit. With the defaults the rig
  // lands 20 ahead, 8 aside and 3 up, about 21.7 from the truck against a limit of 40, so the
  // check in `late_update` does not fire again at once.
  transform().set_position(p->position() + ahead * (relocateDistance * 0.5f) + side * sideOffset +
                           Vec3(0, heightOffset, 0));
}

void Tork_FixedCamera::late_update() {
  engine::Transform* p = player.get();
  if (!p) return;
  // The rig must stand free in the world: under a moving parent, its distance to the truck would
  // not measure how far the truck has driven past.
  if (transform().parent()) transform().set_parent(nullptr, true);
  if (canTrackNow && glm::length(p->position() - transform().position()) > relocateDistance) relocate();
  if (canTrackNow) transform().look_at(p->position() + Vec3(0, 1, 0));
}

void Tork_CinematicCamera::awake() {
  // The race camera attaches itself to this pivot when it enters CINEMATIC, and stays where it is
  // if there is none.
  if (!pivot) {
    engine::GameObject* g = engine().create_object("CinematicPivot");
    g->transform().set_parent(&transform(), false);
    pivot = &g->transform();
  }
}

void Tork_CinematicCamera::late_update() {
  engine::Transform* p = player.get();
  engine::Transform* pv = pivot.get();
  if (!p || !pv) return;
  if (transform().parent()) transform().set_parent(nullptr, true);
  transform().set_position(p->position());
  angle_ += turnSpeed * engine::Time::delta_time();
  const float a = glm::radians(angle_);
  // An angle of 0 puts the pivot on the truck's +z side and 90 on its +x side. The starting 30
  // degrees give an offset of about (7, 3, 12.1), and at 12 degrees per second one round takes 30
  // seconds.
  pv->set_position(p->position() + Vec3(std::sin(a) * distance, height, std::cos(a) * distance));
  pv->look_at(p->position() + Vec3(0, 1, 0));
}

// ---- the race camera

void Tork_Camera::awake() {
  cam = game_object().get_component_in_children<engine::Camera>(true);
  if (!pivot) {
    if (engine::Transform* pv = transform().find("Pivot")) pivot = pv;
  }
  // Releasing the slow-motion key goes back to this scale, not to the one in force when the key
  // was pressed.
  orgTimeScale = engine::Time::time_scale();
  if (opponent::race_arena_scene(engine().scene_name())) show_only(0);
}

// Leaves one gate active and hides the others; an index outside the list would hide them all.
// Empty entries are skipped.
void Tork_Camera::show_only(int gate) {
  for (std::size_t i = 0; i < Gates.size(); ++i)
    if (engine::GameObject* g = Gates[i].get()) g->set_active(static_cast<int>(i) == gate);
}

// Since `acquire` picks the scene's opening mode, a mode chosen before this call is lost; call
// `ChangeCamera` after it.
void Tork_Camera::SetPlayerCar(engine::GameObject& truck) {
  playerCar = &truck.transform();
  acquire();
}

// Reports switches and found mounts separately and leaves the choice to `step_through`. The mount
// flags mean something only after `acquire` has looked the mounts up.
race_camera::Availability Tork_Camera::availability() const {
  race_camera::Availability a;
  a.useHoodCameraMode = useHoodCameraMode;
  a.useWheelCameraMode = useWheelCameraMode;
  a.useFixedCameraMode = useFixedCameraMode;
  a.useCinematicCameraMode = useCinematicCameraMode;
  a.useTopCameraMode = useTopCameraMode;
  a.useOrbitCameraMode = useOrbitCameraMode;
  a.hood = static_cast<bool>(hoodCam);
  a.wheel = static_cast<bool>(wheelCam);
  a.fixed = static_cast<bool>(fixedCam);
  a.gates = !Gates.empty();
  return a;
}

void Tork_Camera::acquire() {
  engine::Transform* car = playerCar.get();
  if (!car) return;
  engine::GameObject& truck = car->game_object();
  // A config on the truck overrides the scene's chase distance and height; without one, the
  // present values stay, including those taken from an earlier truck.
  if (auto* config = truck.get_component<Tork_CameraConfig>()) {
    TPSDistance = config->distance;
    TPSHeight = config->height;
  }
  playerRigid = truck.get_component<engine::Rigidbody>();
  hoodCam = truck.get_component_in_children<Tork_HoodCamera>(true);
  wheelCam = truck.get_component_in_children<Tork_WheelCamera>(true);
  fixedCam = engine().find_object_of_type<Tork_FixedCamera>();
  cinematicCam = engine().find_object_of_type<Tork_CinematicCamera>();
  transform().set_position(car->position());
  transform().set_rotation(car->rotation() * m::euler(Vec3(10, 0, 0)));
  // This must follow the lookups above, because `reset_mode` attaches the rig to whatever mount
  // they found.
  cameraMode = engine().scene_name() == "Scene01Tether" ? CameraMode::CINEMATIC : CameraMode::TOP;
  reset_mode();
}

void Tork_Camera::ChangeCamera(CameraMode mode) {
  cameraMode = mode;
  reset_mode();
}

void Tork_Camera::ChangeCamera() {
  const race_camera::Step s = race_camera::step_through(cameraSwitchCount, availability());
  cameraSwitchCount = s.cameraSwitchCount;
  if (s.mode == CameraMode::CINEMATIC) FOVSpeed = 1;
  cameraMode = s.mode;
  reset_mode();
}

void Tork_Camera::reset_mode() {
  // Tracking stops for every mode first and the FIXED case turns it on again, so an unused fixed
  // rig neither turns nor relocates.
  if (Tork_FixedCamera* f = fixedCam.get()) f->canTrackNow = false;
  tiltAngle = 0;
  pivotShake = Vec3(0);
  if (engine::Transform* pv = pivot.get()) {
    pv->set_local_position(Vec3(0));
    pv->set_local_rotation(Quat(1, 0, 0, 0));
  }
  engine::Camera* c = cam.get();
  // Perspective is the default for each mode; `top_step` turns orthographic on again in its own
  // frames.
  if (c) c->orthographic = false;
  engine::Transform* car = playerCar.get();
  switch (cameraMode) {
    case CameraMode::TPS:
      transform().set_parent(nullptr, true);
      targetFieldOfView = TPSMaximumFOV;
      break;
    case CameraMode::FPS:
      break;
    case CameraMode::WHEEL:
      if (Tork_WheelCamera* w = wheelCam.get()) {
        transform().set_parent(&w->transform(), false);
        transform().set_local_position(Vec3(0));
        transform().set_local_rotation(Quat(1, 0, 0, 0));
      }
      targetFieldOfView = wheelCameraFOV;
      break;
    case CameraMode::FIXED:
      if (Tork_FixedCamera* f = fixedCam.get()) {
        transform().set_parent(&f->transform(), false);
        transform().set_local_position(Vec3(0));
        transform().set_local_rotation(Quat(1, 0, 0, 0));
        // The truck has to be set before `relocate`, which returns at once without one. As the
        // camera is already the rig's child, it moves along to the new spot.
        f->player = car;
        f->canTrackNow = true;
        f->relocate();
      }
      targetFieldOfView = 60;
      break;
    case CameraMode::CINEMATIC:
      if (Tork_CinematicCamera* r = cinematicCam.get()) {
        if (engine::Transform* pv = r->pivot.get()) {
          transform().set_parent(pv, false);
          transform().set_local_position(Vec3(0, 0.5f, 0));
          transform().set_local_rotation(Quat(1, 0, 0, 0));
        }
        r->player = car;
      }
      targetFieldOfView = 30;
      break;
    case CameraMode::TOP:
      transform().set_parent(nullptr, true);
      // In TOP this value is an orthographic size rather than an angle; the late update decides
      // which by looking at the lens. With `useOrthoForTopCamera` off, the same number serves as
      // degrees.
      targetFieldOfView = minimumOrtSize;
      if (car) {
        // Seeds the smoothed target at the truck, so `top_step` does not glide in from where an
        // earlier TOP session ended. At speed 50 the default lead is 5 units.
        topTarget = car->position() + car->forward() * std::clamp(speed / 100.0f, 0.0f, 1.0f) * maximumZDistanceOffset;
        transform().set_position(car->position());
        topPastPosition = car->position();
      }
      break;
    case CameraMode::ORBIT:
      transform().set_parent(nullptr, true);
      targetFieldOfView = orbitCameraFOV;
      orbitX = orbitY = 0;
      break;
  }
}

void Tork_Camera::late_update() {
  const float dt = engine::Time::delta_time();
  engine::Transform* car = playerCar.get();
  if (!car || !playerRigid) {
    acquire();
    return;
  }
  // Turning the velocity into the truck's own frame makes z its forward speed, negative in
  // reverse. The factor 3.6 converts metres per second to km/h, so 20 becomes 72.
  const float local_speed = car->inverse_transform_direction(playerRigid->velocity()).z * 3.6f;
  speed = m::lerp(speed, local_speed, dt * FOVSpeed);
  // A hit sets the phase to a full turn, about 6.28, which runs out in roughly 1.26 seconds. The
  // last step may end slightly below 0, where the cosine is still close to 1.
  if (index > 0) index -= 5 * dt;
  if (engine::Camera* c = cam.get()) {
    if (c->orthographic)
      c->orthographic_size = m::lerp(c->orthographic_size, targetFieldOfView, 5 * dt);
    else
      c->field_of_view = m::lerp(c->field_of_view, targetFieldOfView, 5 * dt);
  }
  // The slow-motion key acts on its press and its release only, so other time scales (a wreck's
  // slow motion) are left alone in between.
  if (engine::Input::key_down(kSlowMotionKey)) engine::Time::set_time_scale(0.2f);
  if (engine::Input::key_up(kSlowMotionKey)) engine::Time::set_time_scale(orgTimeScale);

  // An inactive truck suspends the mode step, the change-camera key and the recovery from slow
  // motion, while the lens easing above goes on.
  if (car->game_object().active_in_hierarchy()) {
    switch (cameraMode) {
      case CameraMode::TPS:
        tps_step(dt);
        break;
      case CameraMode::FPS:
        fly_through_step(dt);
        break;
      case CameraMode::TOP:
        top_step(dt);
        break;
      case CameraMode::ORBIT:
        orbit_step(dt);
        break;
      case CameraMode::CINEMATIC:
        if (Tork_CinematicCamera* r = cinematicCam.get()) targetFieldOfView = r->targetFOV;
        break;
      case CameraMode::WHEEL:
      case CameraMode::FIXED:
        break;
    }
    if (engine::Input::key_down(kChangeCameraKey)) ChangeCamera();
    if (SpeedUp) {
      // Measured in unscaled time, because the scaled frame time is itself shortened by the slow
      // motion being undone. The physics step is set together with the scale, and returns to
      // exactly 0.02 when the recovery is done.
      const race_camera::Recovery r = race_camera::recovery_step(engine::Time::time_scale(),
                                                                 engine::Time::unscaled_delta_time());
      engine::Time::set_time_scale(r.time_scale);
      engine::Time::set_fixed_delta_time(r.fixed_step);
      if (r.done) {
        engine::log::debug("time.timescale is back to 1");
        SpeedUp = false;
        engine::Time::set_fixed_delta_time(0.02f);
      }
      engine::log::debug("FastingUp: " + num(r.time_scale));
    }
  }
}

void Tork_Camera::tps_step(float dt) {
  engine::Transform* car = playerCar.get();
  // At speed 75 the default range gives 55. The cosine adds 5 at rest and, after a hit, swings
  // once down to -5 and back as `index` runs out.
  targetFieldOfView = m::lerp(TPSMinimumFOV, TPSMaximumFOV, std::fabs(speed) / 150.0f) + 5.0f * std::cos(index);
  // The damping is 0 at a standstill, so the camera keeps its heading behind a parked truck. At
  // speed 20 it is 2.5 and at 40 it reaches 5.
  TPSRotationDamping = m::lerp(0.0f, 5.0f, std::fabs(speed) / 40.0f);
  float goal = heading_of(*car);
  // In reverse the view swings round to face the way the truck travels. The margin of 10 keeps a
  // short roll backwards from flipping it.
  if (speed < -10) goal += 180;
  const float heading = m::lerp_angle(heading_of(transform()), goal, TPSRotationDamping * dt);
  const float height = m::lerp(transform().position().y, car->position().y + TPSHeight, TPSHeightDamping * dt);
  Vec3 p = car->position() - (m::euler(Vec3(0, heading, 0)) * m::kForward) * TPSDistance;
  // The offset behind the truck is level, and the separately eased height replaces its y, so bumps
  // reach the camera softened.
  p.y = height;
  transform().set_position(p);
  transform().look_at(car->position() + Vec3(0, 1, 0));
  // Roll with the sideways slide, up to ±10 degrees.
  const float side = playerRigid ? car->inverse_transform_direction(playerRigid->velocity()).x : 0.0f;
  tiltAngle = m::lerp(tiltAngle, std::clamp(-side, -10.0f, 10.0f), 3 * dt);
  // Shake and roll sit on the pivot because `look_at` has just rewritten the rig's own rotation
  // and would wipe them out. Both fade back at the same rate.
  if (engine::Transform* pv = pivot.get()) {
    pivotShake = m::lerp(pivotShake, Vec3(0), 3 * dt);
    pv->set_local_position(pivotShake);
    pv->set_local_rotation(m::euler(Vec3(0, 0, tiltAngle)));
  }
}

void Tork_Camera::fly_through_step(float dt) {
  if (Gates.empty()) return;  // the level controllers choose FPS only where gates are listed
  targetFieldOfView = race_camera::fly_through_fov(speed, index, TPSMinimumFOV, TPSMaximumFOV);
  // `Curgate` can be set from outside, so the index is held within the list; the early return
  // above guarantees at least one entry.
  engine::GameObject* gate =
      Gates[static_cast<std::size_t>(std::clamp<int>(Curgate, 0, static_cast<int>(Gates.size()) - 1))].get();
  if (gate) {
    const engine::Transform& g = gate->transform();
    float goal = heading_of(g);
    TPSRotationDamping = m::lerp(0.0f, 5.0f, std::fabs(speed) / 40.0f);
    if (speed < -10) goal += 180;
    const float heading = m::lerp_angle(heading_of(transform()), goal, TPSRotationDamping * dt);
    const float height = m::lerp(transform().position().y, g.position().y + TPSHeight, TPSHeightDamping * dt);
    // Unlike the chase step, which places the rig on its circle directly, this one drifts there by
    // a share of `dt`, so a change of gate becomes a glide rather than a jump.
    Vec3 p = m::lerp(transform().position(), g.position() - (m::euler(Vec3(0, heading, 0)) * m::kForward) * TPSDistance,
                     dt);
    p.y = height;
    transform().set_position(p);
    const Vec3 to = g.position() - transform().position();
    // With the camera practically on the gate there is no direction to look in, so the old
    // rotation is kept.
    if (glm::length(to) > 1e-4f)
      transform().set_rotation(m::slerp(transform().rotation(), m::look_rotation(to), 5 * dt));
  }
  // `ChangeCamNext` starts at 0, so the first fly-through frame after time 0 already passes this
  // test.
  if (engine::Time::time() > ChangeCamNext) {
    const race_camera::GateStep s = race_camera::gate_step(Curgate, static_cast<int>(Gates.size()),
                                                           engine::Time::time(), ChangeCamRate);
    ChangeCamNext = s.ChangeCamNext;
    // The old gate is hidden before the new one is shown. If both are the same gate, it therefore
    // ends up visible.
    if (s.wrapped) {
      show_only(0);
    } else if (engine::GameObject* prev = Gates[static_cast<std::size_t>(s.hide)].get()) {
      prev->set_active(false);
    }
    Curgate = s.Curgate;
    if (engine::GameObject* now = Gates[static_cast<std::size_t>(Curgate)].get()) now->set_active(true);
  }
}

void Tork_Camera::top_step(float dt) {
  engine::Transform* car = playerCar.get();
  const float t = std::clamp(std::fabs(speed) / 100.0f, 0.0f, 1.0f);
  if (engine::Camera* c = cam.get()) c->orthographic = useOrthoForTopCamera;
  targetFieldOfView = m::lerp(minimumOrtSize, maximumOrtSize, t);
  const Vec3 target = car->position() + car->forward() * (t * maximumZDistanceOffset);
  // The follow rate grows with speed so that a fast truck does not outrun the view. At speed 50,
  // `t` is 0.5: the size is 15, the lead 5 units and the rate 3 per second.
  topTarget = m::lerp(topTarget, target, dt * (1 + 4 * t));
  const Quat turn = m::euler(topCameraAngle);
  transform().set_rotation(turn);
  // Backing away from the smoothed target along the view direction keeps that point in the middle
  // of the picture at any `topCameraAngle`.
  transform().set_position(topTarget - (turn * m::kForward) * topCameraDistance);
  topPastPosition = car->position();
}

void Tork_Camera::orbit_step(float) {
  engine::Transform* car = playerCar.get();
  // `OnDrag` adds to the angle without a limit, so the pitch is clamped here before use. `orbitX`
  // may run past 360, which is still a valid heading.
  orbitY = std::clamp(orbitY, minOrbitY, maxOrbitY);
  const Quat turn = m::euler(Vec3(orbitY, orbitX, 0));
  transform().set_rotation(turn);
  transform().set_position(car->position() + Vec3(0, 1, 0) - (turn * m::kForward) * TPSDistance);
}

// Only the angles change here; the next `orbit_step` moves the rig. With the default speeds, a
// drag of 50 turns the view by 10 degrees.
void Tork_Camera::OnDrag(const engine::Vec2& delta) {
  orbitX += delta.x * orbitXSpeed * 0.02f;
  orbitY -= delta.y * orbitYSpeed * 0.02f;
}

void Tork_Camera::StartSlowMotion() { start_routine("SlowMotion", SlowMotion()); }

engine::Routine Tork_Camera::SlowMotion() {
  engine::Time::set_time_scale(0.1f);
  // Shrinking the physics step to 0.002 along with the scale keeps about 50 steps per real second,
  // so slowed motion stays smooth.
  engine::Time::set_fixed_delta_time(engine::Time::time_scale() * 0.02f);
  engine::log::debug("SlowingDown: " + num(engine::Time::time_scale()));
  co_await engine::wait_seconds(0.1f);
  // The routine only slows time; from here the late update brings it back, frame by frame.
  SpeedUp = true;
}

void Tork_Camera::Collision(const engine::Collision& c) {
  if (cameraMode != CameraMode::TPS || c.contacts.empty()) return;
  const Vec3 n = c.contacts.front().normal;
  engine::Transform* car = playerCar.get();
  // A contact along the truck's up axis, such as a flat landing, gets weight 0 and does not shake
  // the view; a wall, with its normal across that axis, gets 1.
  const float weight = car ? 1.0f - std::fabs(glm::dot(car->up(), n)) : 1.0f;
  const float hit = std::fabs(glm::dot(c.relative_velocity, n)) * weight;
  if (hit < 5) return;
  // An impact of 20 against a wall moves the pivot by 0.4, and from 25 upward the offset stays at
  // 0.5. The tilt for both is cut to the default 15.
  pivotShake = -n * std::min(hit / 50.0f, 0.5f);
  tiltAngle = std::clamp(hit, -maximumTilt, maximumTilt);
  index = 3.14159265f * 2;  // the shake's phase, decaying in the frame step
}

// ---- the wheel mount

void Tork_WheelCamera::awake() {
  if (engine::Transform* p = transform().parent()) {
    PlayerCar = p;
    CarRig = p->game_object().get_component<engine::Rigidbody>();
  }
  v3To = Vec3(15, 30, 0);
  v3Current = Vec3(15, 340, 0);
  transform().set_rotation(m::euler(v3Current));
}

void Tork_WheelCamera::start() {
  // In this one scene no opponent is looked up. As long as `AiCar` is empty, `update` skips the
  // panning and only eases the angles.
  if (engine().scene_name() != "Scene01Tether")
    if (auto* ai = engine().find_object_of_type<Tork_AICarController>()) AiCar = &ai->transform();
  if (engine::Transform* p = PlayerCar.get())
    transform().set_local_position(Vec3(p->position().x + 2.5f, 60.9f, -1.5f));
}

void Tork_WheelCamera::update() {
  engine::Transform* p = PlayerCar.get();
  if (RaceStarted && p) {
    if (engine::Transform* ai = AiCar.get()) {
      const race_camera::Framing f = race_camera::mount_framing(CurViewPoint, ai->position().x, p->position().x);
      CurViewPoint = f.CurViewPoint;
      TempVel = Vec3(p->position().x + CurViewPoint, transform().position().y, transform().position().z);
      const float vx = CarRig ? CarRig->velocity().x : 0.0f;
      // The spherical blend of the two points, as far as the truck's sideways speed allows.
      const Vec3 from = transform().position();
      // The share follows the velocity along world x: at 0 or below the mount holds its point, at
      // 0.5 it goes halfway, and from 1 on it goes all the way.
      const float t = std::clamp(vx, 0.0f, 1.0f);
      const float la = glm::length(from), lb = glm::length(TempVel);
      Vec3 blended = m::lerp(from, TempVel, t);
      // A straight blend cuts the corner between the two points and comes out too short, so its
      // length is restored: lengths 60 and 62 at half way give 61. A blend near zero has no
      // direction and is left alone.
      if (glm::length(blended) > 1e-4f) blended = glm::normalize(blended) * m::lerp(la, lb, t);
      transform().set_local_position(blended);
      v3To = Vec3(15, f.heading, 0);
    }
  }
  if (RaceStarted) {
    // Each update closes 5 percent of the remaining gap, so 20 degrees become 19 and then 18.05.
    v3Current = m::lerp(v3Current, v3To, 0.05f);
  }
  // Written as a world rotation in every update, even before the race, so the truck's own pitch
  // and roll do not tip the view.
  transform().set_rotation(m::euler(v3Current));
}

}  // namespace game
