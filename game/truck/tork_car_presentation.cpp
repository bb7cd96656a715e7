// The drive controller's presentation and own-body damage: its audio sources and their volume
// and pitch, the ground material under the truck with the skid sound, wheel camber, chassis lean,
// lights, the wheel smoke objects, the exhaust flames, the start-line revving show of races, and
// on contact the dead stop, the crash sound, sparks and dents, with the dents' repair. The rules
// are in presentation_rules.hpp; this file feeds them.
#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "game/assets/physic_materials.hpp"
#include "game/common/layers.hpp"
#include "game/truck/presentation_rules.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

using engine::Time;
using engine::Vec3;
namespace math = engine::math;

namespace {

drive::SoundLevels levels_of(const TorkCarControllerV2& c) {
  drive::SoundLevels l;
  l.minEngineSoundPitch = c.minEngineSoundPitch;
  l.maxEngineSoundPitch = c.maxEngineSoundPitch;
  l.minEngineSoundVolume = c.minEngineSoundVolume;
  l.maxEngineSoundVolume = c.maxEngineSoundVolume;
  l.maxWindSoundVolume = c.maxWindSoundVolume;
  l.maxBrakeSoundVolume = c.maxBrakeSoundVolume;
  return l;
}

// A missing or airborne wheel reports zero slip, so the skid sound and the chassis lean need no
// check of their own.
drive::Slip slip_of(const engine::WheelCollider* w) {
  engine::WheelHit hit;
  if (!w || !w->get_ground_hit(hit)) return {};
  return {hit.sideways_slip, hit.forward_slip};
}

// Stretches a random point in the unit sphere to length 1: (0.3, 0, 0.4) has length 0.5 and
// becomes (0.6, 0, 0.8). A point too near the centre has no usable direction, so up stands in for
// it.
Vec3 random_unit() {
  const Vec3 v = engine::random::inside_unit_sphere();
  const float len = math::magnitude(v);
  return len > 1e-4f ? v / len : Vec3(0, 1, 0);
}

void disable(const engine::Ref<engine::AudioSource>& s) {
  if (engine::AudioSource* a = s.get()) a->set_enabled(false);
}

// The mesh a filter draws; its own copy once it has been dented.
const engine::Mesh* mesh_of(const engine::MeshFilter& f) { return f.shared_mesh().get(); }

}  // namespace

// Each sound gets its own game object, placed at the truck and hung under allAudioSources when
// that exists. With destroyAfterFinished the object goes once the clip has run, so a caller must
// not count on the returned source after that.
engine::AudioSource* TorkCarControllerV2::CreateAudioSource(const std::string& audioName, float minDistance,
                                                            float volume, const engine::AudioClipPtr& audioClip,
                                                            bool loop, bool playNow, bool destroyAfterFinished) {
  engine::GameObject* g = engine().create_object(audioName);
  g->transform().set_position(transform().position());
  g->transform().set_rotation(transform().rotation());
  auto* source = g->add_component<engine::AudioSource>();
  source->play_on_awake = false;
  source->set_spatial_blend(1);
  source->set_min_distance(minDistance);
  source->set_volume(volume);
  source->set_clip(audioClip);
  source->set_loop(loop);
  if (playNow) source->play();
  if (destroyAfterFinished) {
    // A missing or zero-length clip gives no delay to wait for, so the object is destroyed without
    // one.
    if (audioClip && audioClip->length() > 0)
      engine().destroy(g, audioClip->length());
    else
      engine().destroy(g);
  }
  if (engine::GameObject* holder = allAudioSources.get()) g->transform().set_parent(&holder->transform(), true);
  return source;
}

// ---- Set-up ----------------------------------------------------------------------------------

void TorkCarControllerV2::SoundSetup() {
  // The five loops start playing here at volume 0 and go on running. Sounds and
  // GroundMaterialCheck then only move their volume and pitch, apart from the skid sound's change
  // of clip.
  engineSoundOn = CreateAudioSource("Engine Sound On AudioSource", 5, 0, engineClipOn, true, true, false);
  engineSoundOff = CreateAudioSource("Engine Sound Off AudioSource", 5, 0, engineClipOff, true, true, false);
  skidSound = CreateAudioSource("Skid Sound AudioSource", 5, 0, asphaltSkidClip, true, true, false);
  windSound = CreateAudioSource("Wind Sound AudioSource", 5, 0, windClip, true, true, false);
  brakeSound = CreateAudioSource("Brake Sound AudioSource", 5, 0, brakeClip, true, true, false);
}

void TorkCarControllerV2::LoadGroundMaterials() {
  grassPhysicsMaterial = assets::physic_material("Grass");
  sandPhysicsMaterial = assets::physic_material("Sand");
}

void TorkCarControllerV2::SmokeSetup() {
  // One copy per present wheel, with emission off. A missing wheel or failed copy adds no entry,
  // so an index into the list matches allWheelColliders only when nothing was skipped. A copy
  // without a particle system still adds a null entry.
  auto make = [this](const engine::Template& t, std::vector<engine::Ref<engine::ParticleSystem>>& list) {
    list.clear();
    for (const auto& ref : allWheelColliders) {
      engine::WheelCollider* w = ref.get();
      if (!w) continue;
      engine::GameObject* copy = engine::instantiate(t, transform().position(), transform().rotation());
      if (!copy) continue;
      engine::ParticleSystem* p = copy->get_component_in_children<engine::ParticleSystem>(true);
      if (p) p->emission_enabled = false;
      list.emplace_back(p);
      copy->transform().set_parent(&w->transform(), false);
      copy->transform().set_local_position(Vec3(0));
    }
  };
  // Without the asphalt smoke the sand smoke is not made either.
  if (!wheelSlipAsphalt) return;
  make(wheelSlipAsphalt, _wheelSlipAsphalt);
  if (wheelSlipSand) make(wheelSlipSand, _wheelSlipSand);
}

void TorkCarControllerV2::DamageSetup() {
  // A list filled beforehand is used as it stands; the search and its exclusions run only for an
  // empty one.
  if (deformableMeshFilters.empty()) {
    const engine::Transform* wheels[4] = {FrontLeftWheelTransform.get(), FrontRightWheelTransform.get(),
                                          RearLeftWheelTransform.get(), RearRightWheelTransform.get()};
    for (engine::MeshFilter* f : game_object().get_components_in_children<engine::MeshFilter>(true)) {
      // Only live bodies: a body destroyed at creation goes at the end of this frame.
      if (f->game_object().destroy_marked()) continue;
      // The visual wheels must not be dented. The test is on the transform itself, so a mesh
      // deeper under a wheel still passes.
      if (std::find(std::begin(wheels), std::end(wheels), &f->transform()) != std::end(wheels)) continue;
      // The struts are no body panels.
      if (std::any_of(Suspensions.begin(), Suspensions.end(),
                      [f](const auto& strut) { return strut && f->transform().is_child_of(strut->transform()); }))
        continue;
      deformableMeshFilters.emplace_back(f);
    }
  }
  // originalMeshData runs parallel to deformableMeshFilters by index. A filter without a mesh
  // therefore gets an empty entry rather than none, or all later entries would shift.
  originalMeshData.clear();
  for (const auto& ref : deformableMeshFilters) {
    const engine::MeshFilter* f = ref.get();
    const engine::Mesh* m = f ? mesh_of(*f) : nullptr;
    originalMeshData.push_back(m ? m->vertices() : std::vector<Vec3>{});
  }
  // A pool of sparks that OnContact reuses. Emission stays off until a contact turns it on.
  if (contactSparkle && maximumContactSparkle > 0) {
    for (int i = 0; i < maximumContactSparkle; ++i) {
      engine::GameObject* copy = engine::instantiate(contactSparkle, transform().position(), engine::Quat(1, 0, 0, 0));
      if (!copy) continue;
      if (engine::GameObject* holder = allContactParticles.get())
        copy->transform().set_parent(&holder->transform(), true);
      engine::ParticleSystem* p = copy->get_component_in_children<engine::ParticleSystem>(true);
      if (p) p->emission_enabled = false;
      contactSparkeList.emplace_back(p);
    }
  }
}

// ---- One-shot sounds and switches --------------------------------------------------------------

void TorkCarControllerV2::DisableDriveSounds() {
  disable(windSound);
  disable(brakeSound);
  disable(skidSound);
}

void TorkCarControllerV2::SilenceEngineSounds() {
  if (engine::AudioSource* a = engineSoundOn.get()) a->set_volume(0);
  if (engine::AudioSource* a = engineSoundOff.get()) a->set_volume(0);
}

void TorkCarControllerV2::PlayEngineStartSound() {
  engineStartSound = CreateAudioSource("Engine Start AudioSource", 5, 1, engineStartClip, false, true, true);
}

void TorkCarControllerV2::PlayGearShiftSound() {
  if (gearShiftingClips.empty()) return;
  // The upper bound is left out of the draw: three clips give 0, 1 or 2.
  const auto& clip =
      gearShiftingClips[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(gearShiftingClips.size())))];
  gearShiftingSound = CreateAudioSource("Gear Shifting AudioSource", 5, maxGearShiftingSoundVolume, clip, false, true,
                                        true);
}

// The second exhaust only burns in arenas; elsewhere it is left as the scene set it.
void TorkCarControllerV2::SetFlameEmitters(bool emit) {
  if (FlameEmitter) FlameEmitter->emit = emit;
  if (IsArena && FlameEmitter02) FlameEmitter02->emit = emit;
}

void TorkCarControllerV2::PlayFlameSound() {
  if (MyAudio && FlameSound) MyAudio->play_one_shot(FlameSound);
}

// ---- Each frame ------------------------------------------------------------------------------

void TorkCarControllerV2::Sounds() {
  const float dt = Time::delta_time();
  const drive::SoundLevels l = levels_of(*this);
  // In reverse the brake pedal takes the place of the gas, so the engine sound follows it.
  const float pedal = reversing ? brakeInput : gasInput;
  auto follow = [dt](engine::AudioSource& a, const drive::VolumePitch& target) {
    // Volume and pitch start from what the source has now and move towards the target over time,
    // so a sudden pedal change does not jump.
    a.set_volume(drive::sound_move(a.volume(), target.volume, dt));
    a.set_pitch(drive::sound_move(a.pitch(), target.pitch, dt));
  };
  if (engine::AudioSource* a = engineSoundOn.get())
    follow(*a, drive::engine_on_target(l, pedal, engineRPM, maxEngineRPM, engineRunning));
  if (engine::AudioSource* a = engineSoundOff.get())
    follow(*a, drive::engine_off_target(l, pedal, engineRPM, maxEngineRPM, engineRunning));
  if (engine::AudioSource* a = windSound.get()) {
    a->set_volume(drive::wind_volume(l, speed, maxspeed));
    a->set_pitch(engine::random::range(0.9f, 1.1f));
  }
  if (engine::AudioSource* a = brakeSound.get()) {
    const engine::WheelCollider* fl = FrontLeftWheelCollider.get();
    a->set_volume(drive::brake_volume(l, reversing, brakeInput, fl ? fl->rpm() : 0.0f));
  }
}

void TorkCarControllerV2::GroundMaterialCheck() {
  engine::AudioSource* skid = skidSound.get();
  const engine::WheelCollider* fr = FrontRightWheelCollider.get();
  if (!skid || !fr) return;
  const engine::Transform& t = fr->transform();
  engine::RaycastHit hit;
  // The ground under the front right wheel stands for the whole truck. When the ray finds nothing,
  // material, clip and volume stay as they were.
  if (!engine::Physics::raycast(t.position(), -t.up(), &hit) || !hit.collider) return;
  // No scene has a terrain, so the splat-map branch (UseTerrainSplatMapForGroundPhysic) is not built.
  // The name test reads the collider's own material, "<name> (Instance)". A collider without a
  // shared material would get a default copy (friction 0.6, where the wheels take 1 for none):
  // its name can match neither, so it is read as asphalt without making one.
  const std::string material = hit.collider->shared_material() ? hit.collider->material()->name : std::string();
  const drive::Ground g = drive::ground_from_material(material, grassPhysicsMaterial ? grassPhysicsMaterial->name : "",
                                                      sandPhysicsMaterial ? sandPhysicsMaterial->name : "");
  // The cast goes by number, so both enums must list their values in the same order.
  _groundMaterial = static_cast<GroundMaterial>(static_cast<int>(g));
  const engine::AudioClipPtr& clip = g == drive::Ground::Grass  ? grassSkidClip
                                     : g == drive::Ground::Sand ? sandSkidClip
                                                                : asphaltSkidClip;
  // Only a change of clip restarts playback; doing it on every call would hold the loop at its
  // beginning.
  if (skid->clip() != clip) {
    skid->set_clip(clip);
    skid->play();
  }
  const engine::Rigidbody* body = rigid.get();
  const float world_speed = body ? math::magnitude(body->velocity()) : 0.0f;
  // Only the two right wheels' slips are used. The present volume goes in so that the result can
  // be eased from it.
  skid->set_volume(drive::skid_volume(g, slip_of(fr), slip_of(RearRightWheelCollider.get()), world_speed,
                                      drive::skid_floor(g, speed), skid->volume(), Time::delta_time()));
}

void TorkCarControllerV2::WheelCamber() {
  const std::pair<const engine::Ref<engine::WheelCollider>*, bool> wheels[4] = {{&FrontLeftWheelCollider, true},
                                                                                {&FrontRightWheelCollider, false},
                                                                                {&RearLeftWheelCollider, true},
                                                                                {&RearRightWheelCollider, false}};
  for (const auto& [ref, left] : wheels) {
    engine::WheelCollider* w = ref->get();
    if (!w) continue;
    engine::WheelHit hit;
    const float force = w->get_ground_hit(hit) ? hit.force : 0.0f;
    // x and y are read back and kept; only the z angle is the camber.
    Vec3 e = w->transform().local_euler_angles();
    e.z = drive::camber(force, left);
    w->transform().set_local_euler_angles(e);
  }
}

void TorkCarControllerV2::Lights() {
  if (engine::Input::key_down(engine::KeyCode::L)) headLightsOn = !headLightsOn;
  for (const auto& l : headLights)
    if (engine::Light* light = l.get()) light->set_enabled(headLightsOn);
  for (const auto& l : brakeLights)
    if (engine::Light* light = l.get()) light->intensity = drive::brake_light(reversing, brakeInput);
  // The reverse light gets its own present intensity and the frame time, so it can fade, while the
  // brake light above is set outright.
  for (const auto& l : reverseLights)
    if (engine::Light* light = l.get())
      light->intensity = drive::reverse_light(reversing, brakeInput, light->intensity, Time::delta_time());
}

void TorkCarControllerV2::ChassisLean() {
  engine::Rigidbody* body = rigid.get();
  engine::GameObject* c = chassis.get();
  if (!body || !c || !MyTransform) return;
  if (COM) {
    // local_position is relative to COM's parent, so this holds only while COM hangs directly
    // under the truck. The scale is applied per axis: a y of -0.5 at scale 2 becomes -1.
    const Vec3 s = MyTransform->local_scale();
    body->set_center_of_mass(COM->local_position() * s);
  }
  drive::ChassisLeanIn in;
  in.verticalLean = verticalLean;
  in.horizontalLean = horizontalLean;
  in.chassisVerticalLean = chassisVerticalLean;
  in.chassisHorizontalLean = chassisHorizontalLean;
  in.world_angular_velocity = body->angular_velocity();
  in.local_angular_velocity_y = MyTransform->inverse_transform_direction(body->angular_velocity()).y;
  in.rear_right_sideways_slip = slip_of(RearRightWheelCollider.get()).sideways;
  in.local_forward_velocity = LocalForwardVelocity();
  in.dt = Time::delta_time();
  const drive::ChassisLeanOut out = drive::chassis_lean(in);
  // Stored before the apply test, so the leans keep developing while the chassis is left unturned.
  verticalLean = out.verticalLean;
  horizontalLean = out.horizontalLean;
  if (!out.apply) return;
  // The rotation's y quaternion part taken as degrees, as the game has it.
  const float y = c->transform().local_rotation().y + in.world_angular_velocity.z;
  c->transform().set_local_rotation(math::euler(verticalLean, y, horizontalLean));
}

void TorkCarControllerV2::RevvingShow() {
  const float gas = gasPedal ? gasPedal->input : gasPedalUI ? gasPedalUI->input : 0.0f;
  if (gas > 0 && speed < 10) {
    if (FlameEmitter) FlameEmitter->emit = true;
    if (!MadeFlameSound) PlayFlameSound();
    MadeFlameSound = true;
    // Once control is given the rocking and the random wheel turning stop, and only flames and
    // sound go on.
    if (!canControl) {
      // FakeLeanTimer is the earliest time of the next nudge, so at most one comes per second.
      if (Time::time() > FakeLeanTimer) {
        chassisVerticalLean = 0;
        // With a frame of 0.02 s the factor is 0.06, so a draw of -1.5 gives about -0.09. The next
        // line replaces the body's whole spin with it.
        chassisVerticalLean = math::lerp(0.0f, engine::random::range(-2.0f, -1.0f), 3.0f * Time::delta_time());
        if (engine::Rigidbody* body = rigid.get()) body->set_angular_velocity(Vec3(1, 0, 0) * chassisVerticalLean);
        FakeLeanTimer = Time::time() + 1;
      }
      _rotationValueRL += static_cast<float>(engine::random::range_inclusive(-49, -20));
      _rotationValueRR += static_cast<float>(engine::random::range_inclusive(-49, -20));
    }
  } else {
    if (FlameEmitter) FlameEmitter->emit = false;
    MadeFlameSound = false;
  }
}

void TorkCarControllerV2::DamageRepair() {
  // A request made while sleep is set stays pending until a dent in OnContact clears sleep.
  if (sleep || !repairNow) return;
  bool all_back = true;
  const float dt = Time::delta_time();
  for (std::size_t i = 0; i < deformableMeshFilters.size() && i < originalMeshData.size(); ++i) {
    engine::MeshFilter* f = deformableMeshFilters[i].get();
    if (!f || !f->shared_mesh()) continue;
    // mesh() gives this filter its own copy, so other users of the shared mesh keep their shape.
    engine::Mesh* m = f->mesh();
    std::vector<Vec3> v = m->vertices();
    if (!drive::repair_vertices(v, originalMeshData[i], dt, minimumVertDistanceForDamagedMesh)) all_back = false;
    m->set_vertices(std::move(v));
    // Normals and bounds derive from the vertices, so they are rebuilt after the new ones are set.
    m->recalculate_normals();
    m->recalculate_bounds();
  }
  sleep = all_back;
  if (all_back) repairNow = false;
}

void TorkCarControllerV2::ResetCar() {
  const engine::Rigidbody* body = rigid.get();
  // At speed 5 or more, or on a kinematic body, the timer is neither advanced nor cleared.
  if (!body || !MyTransform || speed >= 5 || body->is_kinematic()) return;
  engine::log::debug("Reseting car in TorkCarControllerv2");
  resetTime = drive::tipped_time(resetTime, MyTransform->euler_angles(), Time::delta_time());
  // More than 3 seconds on the tipped timer switches the engine; the truck is not moved here. Dead
  // keeps this from repeating.
  if (resetTime > 3 && !Dead) KillOrStartEngine();
}

// ---- Contacts --------------------------------------------------------------------------------

// Runs on every contact, also once the controller is disabled (a killed engine): the stop, the
// crash sound and the dents go on, as the game has it.
void TorkCarControllerV2::OnContact(const engine::Collision& c) {
  engine::Rigidbody* body = rigid.get();
  // The dead stop has no force threshold: the lightest touch of another layer stops the truck.
  // Ground, crushable objects and vehicles are left to the physics.
  if (c.layer != layer::Ground && c.layer != layer::Crushable && c.layer != layer::Vehicle && body) {
    body->set_velocity(Vec3(0));
    body->set_angular_velocity(Vec3(0));
  }
  // Also guards front() below, which needs at least one contact.
  if (c.contacts.empty() || math::magnitude(c.relative_velocity) < minimumCollisionForce) return;
  const engine::ContactPoint& first = c.contacts.front();

  const engine::Transform* parent = transform().parent();
  // A hit taken by the collider on the truck's parent object makes no crash sound, but can still
  // spark and dent.
  const bool own_parent = parent && first.this_collider &&
                          &first.this_collider->game_object() == &parent->game_object();
  if (!crashClips.empty() && !own_parent) {
    const auto& clip =
        crashClips[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(crashClips.size())))];
    crashSound = CreateAudioSource("Crash Sound AudioSource", 5, maxCrashSoundVolume, clip, false, true, true);
  }
  if (!useDamage || !MyTransform) return;

  // Sparks: every idle system from the first is started at the point; the walk stops at the first
  // one still playing, as the game has it.
  for (const auto& ref : contactSparkeList) {
    engine::ParticleSystem* p = ref.get();
    if (!p) continue;
    if (p->is_playing()) break;
    p->transform().set_position(first.point);
    p->emission_enabled = true;
    p->play();
  }

  // Impact along the truck's up axis is taken out: a flat landing has a dot of 1 and leaves
  // nothing, a wall with a level normal has 0 and keeps all, and a dot of 0.5 halves a speed of 10
  // to 5.
  const Vec3 v = c.relative_velocity * (1.0f - std::fabs(glm::dot(MyTransform->up(), first.normal)));
  const float len = math::magnitude(v);
  if (len <= 0) return;
  // k is how head-on the hit is, 1 straight and 0 for a scrape. With a length of 10 and k of 0.3
  // the strength is 3, which must reach minimumCollisionForce to dent.
  const float k = std::fabs(glm::dot(first.normal, v / len));
  if (k * len < minimumCollisionForce) return;
  sleep = false;
  // A damageMultiplier of 50 keeps the strength as it is, and 100 doubles it.
  localVector = MyTransform->inverse_transform_direction(v) * (damageMultiplier / 50.0f);
  // A list changed in size since the set-up would break the pairing by index. The new snapshot
  // takes the present shapes as the undented ones.
  if (originalMeshData.size() != deformableMeshFilters.size()) {
    originalMeshData.clear();
    for (const auto& ref : deformableMeshFilters) {
      const engine::MeshFilter* f = ref.get();
      const engine::Mesh* m = f ? mesh_of(*f) : nullptr;
      originalMeshData.push_back(m ? m->vertices() : std::vector<Vec3>{});
    }
  }
  drive::DentSettings s;
  s.damageRadius = damageRadius;
  s.randomizeVertices = randomizeVertices;
  s.maximumDamage = maximumDamage;
  for (std::size_t i = 0; i < deformableMeshFilters.size(); ++i) {
    engine::MeshFilter* f = deformableMeshFilters[i].get();
    if (!f || !f->shared_mesh()) continue;  // a body gone since the set-up
    const engine::Transform& t = f->transform();
    // Vertices are in the mesh's own space, so the contact points are brought there for each
    // filter.
    std::vector<Vec3> points;
    points.reserve(c.contacts.size());
    for (const engine::ContactPoint& p : c.contacts) points.push_back(t.inverse_transform_point(p.point));
    engine::Mesh* m = f->mesh();
    std::vector<Vec3> verts = m->vertices();
    // Dividing by the scale makes up for the mesh's size: at scale 2 a local shift half as large
    // looks the same in the world. It goes by x alone, so it counts on uniform scaling.
    drive::dent_vertices(verts, originalMeshData[i], points, localVector, k / t.lossy_scale().x, rot, s, random_unit);
    m->set_vertices(std::move(verts));
    m->recalculate_normals();
    m->recalculate_bounds();
  }
}

}  // namespace game
