/*
 * Assembles the player's truck for career and event levels on top of the one build_player_truck
 * makes. Both public builders go through build_truck and differ in the rules component they pass
 * in as a callback. That component is created early, then filled with the bodies, wheel models,
 * effects, sounds, camera and hints made around it. The bodies are stretched to fit the shared
 * wheel layout and left switched off. The camera rig comes late, and the parts that depend on it
 * are wired only where the rig supplies them.
 */
#include "game/level/career_truck.hpp"

#include <functional>

#include <algorithm>
#include <cmath>

#include "engine/audio/source.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/label.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/particle_looks.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/keys.hpp"
#include "game/common/text_choice.hpp"
#include "game/common/trucks.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/cameras/spring_follow_camera.hpp"
#include "game/truck/cameras/tork_car_camera.hpp"
#include "game/truck/car_new.hpp"
#include "game/truck/car_new_event.hpp"

namespace game {

namespace {

using engine::Color;
using engine::Vec3;
namespace pt = player_truck;

// The set-up's wheel-model scale at the smallest wheels (1.56 + 0.54).
constexpr float kSetUpWheelScale = 2.1f;
constexpr float kBodyLift = 0.35f;  // metres

// The template's wheel layout against a body's own: x by the track, z by the wheelbase, y by
// their mean, and the middle of the body's wheels on the middle of the template's wheel models.
struct Fit {
  // A point p of the body lands at scale * p + offset in the truck's space.
  Vec3 scale{1};
  Vec3 offset{0};
};

// Measures the body's wheels and returns the stretch and shift that bring them onto the
// template's. The track is taken as the largest distance from the centre line, so it is a half
// width and is compared with kWheelX, while front to rear is the full wheelbase and is compared
// with twice kWheelZ. Wheels at z 1.5 and -1.3 give a wheelbase of 2.8 and a middle of 0.1.
Fit fit_to_wheels(const assets::TruckSpec& spec) {
  // The extreme starting values make the first wheel replace both front and rear.
  float track = 0, front = -1e9f, rear = 1e9f;
  for (const Vec3& w : spec.wheels) {
    track = std::max(track, std::fabs(w.x));
    front = std::max(front, w.z);
    rear = std::min(rear, w.z);
  }
  Fit f;
  // The 0.1 floors here and below keep a tiny or zero measurement from causing a division by zero
  // or a huge scale.
  const float sx = pt::kWheelX / std::max(track, 0.1f);
  const float sz = 2 * pt::kWheelZ / std::max(front - rear, 0.1f);
  // Up by the tyres' growth, so the body stands as tall over its bigger wheels as over its own.
  const float sy = pt::kWheelModelRadius * kSetUpWheelScale / std::max(spec.wheel_radius, 0.1f);
  f.scale = {sx, sy, sz};
  // The body's wheel centres on the template's, a little higher: the suspension hangs the wheel
  // models below their rest height once the truck stands.
  const Vec3 centre(0, spec.wheel_radius, 0.5f * (front + rear));
  // The centre is multiplied by the scale before it is subtracted, because the body is scaled
  // before it is shifted. The centre itself then lands at x 0, z 0 and the height of the wheel
  // models plus kBodyLift.
  f.offset = Vec3(0, pt::kWheelModelY + kBodyLift, 0) - f.scale * centre;
  return f;
}

// The position is given in the parent's space, so it is set after the parent.
engine::GameObject* child(engine::Engine& e, const char* name, engine::Transform& parent, Vec3 at) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position(at);
  return g;
}

// A burst of golden sparks, emitted by hand.
engine::ParticleEmitter* sparkles(engine::Engine& e, const char* name, engine::Transform& truck, Vec3 at) {
  return assets::add_emitter(*child(e, name, truck, at),
                             {.emission = {25, 35},
                              .size = {0.15f, 0.35f},
                              .energy = {0.4f, 0.9f},
                              .world_velocity = {0, 2, 0},
                              .rnd_velocity = {3, 3, 3},
                              .force = {0, -4, 0},
                              .emit = false,
                              .colors = {Color(1, 0.95f, 0.6f, 1), Color(1, 0.85f, 0.3f, 1), Color(1, 0.7f, 0.2f, 0.8f),
                                         Color(1, 0.5f, 0.1f, 0.4f), Color(1, 0.4f, 0.1f, 0)}});
}

engine::GameObject* explosion(engine::Engine& e, engine::Transform& truck) {
  // Hangs on the truck, 1.2 above its origin, so it goes off wherever the truck is.
  engine::GameObject* boom = child(e, "Explosion", truck, {0, 1.2f, 0});
  assets::add_emitter(*boom,
                      {.emission = {80, 80},
                       .size = {1.0f, 2.2f},
                       .energy = {0.5f, 1.2f},
                       .ellipsoid = {1.2f, 0.5f, 2.0f},
                       .world_velocity = {0, 3, 0},
                       .rnd_velocity = {5, 5, 5},
                       .size_grow = 0.8f,
                       .one_shot = true,
                       .colors = {Color(1, 0.95f, 0.6f, 1), Color(1, 0.6f, 0.15f, 0.9f), Color(0.9f, 0.3f, 0.05f, 0.6f),
                                  Color(0.4f, 0.15f, 0.05f, 0.3f), Color(0.15f, 0.1f, 0.05f, 0)}});
  // Left off so that the one-shot burst is not spent while the truck is being built.
  boom->set_active(false);
  return boom;
}

// The fire left burning on the wreck's body.
engine::GameObject* wreck_fire(engine::Engine& e) {
  // Has no parent and is left active, unlike the explosion and the fireworks. Whoever asks for it
  // has to place it on the wreck.
  engine::GameObject* fire = e.create_object("Car Fire");
  assets::add_emitter(
      *fire, {.emission = {30, 40},
              .size = {0.6f, 1.4f},
              .energy = {0.4f, 0.9f},
              .ellipsoid = {0.8f, 0.2f, 1.4f},
              .world_velocity = {0, 2.5f, 0},
              .rnd_velocity = {0.5f, 0.5f, 0.5f},
              .colors = {Color(1, 0.9f, 0.5f, 0.9f), Color(1, 0.55f, 0.1f, 0.8f), Color(0.8f, 0.25f, 0.05f, 0.5f),
                         Color(0.3f, 0.3f, 0.3f, 0.3f), Color(0.2f, 0.2f, 0.2f, 0)}});
  return fire;
}

engine::GameObject* fireworks(engine::Engine& e, engine::Transform& truck) {
  engine::GameObject* show = child(e, "FinishFireWorks", truck, {0, 4, 0});
  assets::add_emitter(*show, {.emission = {60, 90},
                              .size = {0.3f, 0.6f},
                              .energy = {1.0f, 2.0f},
                              .ellipsoid = {4, 1, 4},
                              .world_velocity = {0, 6, 0},
                              .rnd_velocity = {6, 6, 6},
                              .force = {0, -5, 0},
                              .colors = {Color(1, 1, 1, 1), Color(1, 0.3f, 0.4f, 1), Color(0.3f, 0.6f, 1, 0.9f),
                                         Color(0.4f, 1, 0.4f, 0.5f), Color(1, 1, 0.4f, 0)}});
  // Not a one-shot effect, so it is held back by keeping the whole object off.
  show->set_active(false);
  return show;
}

// A hint over the middle of the screen asking the player to tilt the device, down until needed.
engine::GameObject* hint(engine::Transform& widgets, const char* name, engine::Vec2 at, std::string_view english,
                         std::string_view arabic, bool is_arabic) {
  auto* l = engine::ui::add_widget<engine::ui::Label>(widgets, name, at);
  l->size = {640, 60};
  l->font_size = 38;
  l->bold = true;
  l->color = {1, 0.9f, 0.25f, 1};
  l->effect = engine::ui::TextEffect::Outline;
  l->effect_color = {0, 0, 0, 0.85f};
  l->effect_size = 2;
  // The language is settled once, when the hint is built. The Arabic shaping form is set only for
  // Arabic text.
  l->set_text(choose_text(is_arabic, english, arabic));
  if (is_arabic) l->arabic_form = engine::text::ArabicForm::Default;
  l->game_object().set_active(false);
  return &l->game_object();
}

}  // namespace

namespace {
// Declared ahead because both builders below call it before its body appears.
CareerTruck build_truck(engine::Engine& e, const PlayerTruckOptions& options,
                        const std::function<CarNew*(engine::GameObject&)>& add_rules);
}  // namespace

// Uses the plain CarNew rules. The angular drag is set afterwards, since out.truck is filled in
// only inside build_truck, and event trucks do not get this value.
CareerTruck build_career_truck(engine::Engine& e, const PlayerTruckOptions& options) {
  CareerTruck out = build_truck(e, options, [](engine::GameObject& truck) { return truck.add_component<CarNew>(); });
  out.truck->get_component<engine::Rigidbody>()->set_angular_drag(career_truck::kAngularDrag);
  return out;
}

// The arena flag is set as soon as the component exists, before build_truck fills in the other
// fields. The callback returns it as a CarNew, which is all build_truck needs to know about it.
CareerTruck build_event_truck(engine::Engine& e, const PlayerTruckOptions& options, bool arena) {
  return build_truck(e, options, [arena](engine::GameObject& truck) {
    auto* rules = truck.add_component<CarNewEvent>();
    rules->IsArena = arena;
    return rules;
  });
}

namespace {
// The result is filled in by reference inside the build call and returned after it. The order
// within matters: the truck comes first because the rest hangs on it, then the rules, whose fields
// the later steps write to, and then the rig, which takes the finished truck.
CareerTruck build_truck(engine::Engine& e, const PlayerTruckOptions& options,
                        const std::function<CarNew*(engine::GameObject&)>& add_rules) {
  CareerTruck out;
  e.build([&] {
    const engine::Prefs& prefs = engine::prefs();
    // With no stored choice truck 0 is used. The number goes through safe_truck_index before it is
    // compared with the body indexes below.
    const int stored = prefs.has_key(keys::CurCar) ? prefs.get_int(keys::CurCar) : 0;
    const int chosen = safe_truck_index(stored);

    engine::GameObject* truck = build_player_truck(e, options);
    out.truck = truck;
    out.drive = truck->get_component<TorkCarControllerV2>();
    engine::Transform& t = truck->transform();

    // One object serves both the controller's COM and the rules' ComPos, so moving it is seen by
    // both.
    engine::GameObject* com = child(e, "COM", t, pt::kCenterOfMass);
    out.drive->COM = &com->transform();

    // The thirteen bodies, each off until the rules choose one; only the chosen truck's tyres
    // are kept, on the controller's wheel models.
    CarNew* rules = add_rules(*truck);
    out.rules = rules;
    // Front left, front right, rear left, rear right. The tyres below are matched to this order by
    // index, and so are WheelSize01 to WheelSize04.
    engine::GameObject* wheel_models[4] = {
        &out.drive->FrontLeftWheelTransform->game_object(), &out.drive->FrontRightWheelTransform->game_object(),
        &out.drive->RearLeftWheelTransform->game_object(), &out.drive->RearRightWheelTransform->game_object()};
    // No pass is skipped, so a body's place in MyCars is also its truck index. Keep that if a body
    // is ever left out.
    for (int i = 0; i < career_truck::kBodies; ++i) {
      assets::TruckParts parts = assets::make_truck(e, i);
      const assets::TruckSpec& spec = assets::truck_spec(i);
      const Fit fit = fit_to_wheels(spec);
      parts.root->transform().set_parent(&t, false);
      parts.root->transform().set_local_position(fit.offset);
      parts.root->transform().set_local_scale(fit.scale);
      for (std::size_t w = 0; w < parts.wheels.size(); ++w) {
        // The limit of 4 protects wheel_models, which has four entries. Further wheels, and those
        // of trucks that were not chosen, are destroyed.
        if (i == chosen && w < 4) {
          // The set-up scales a wheel model by the wheel size + 0.54; this tyre then fits it.
          engine::Transform& tyre = parts.wheels[w]->transform();
          // Moving the tyre off the body also frees it from the body's stretch and from being
          // switched off with it a few lines down.
          tyre.set_parent(&wheel_models[w]->transform(), false);
          tyre.set_local_position(Vec3(0));
          // Brings the tyre to the wheel model's unscaled radius: a tyre of radius 0.5 on a model
          // of 0.4 would get 0.8. Any scale later put on the wheel model then multiplies this.
          tyre.set_local_scale(Vec3(pt::kWheelModelRadius / spec.wheel_radius));
        } else {
          e.destroy_immediate(parts.wheels[w]);
        }
      }
      // Its own collider, off while it rides on the truck: the wreck switches it on with the
      // body's rigid body, so a thrown body lands.
      const engine::Aabb b = assets::shared_truck_body(i)->bounds();
      auto* box = parts.root->add_component<engine::BoxCollider>();
      box->set_center(b.center);
      // Only the size is multiplied, so the box changes evenly around the same centre.
      box->set_size(b.size() * career_truck::kBodyColliderShrink);
      box->set_enabled(false);
      parts.root->set_active(false);
      rules->MyCars.push_back(parts.root);
    }
    rules->WheelSize01 = wheel_models[0];
    rules->WheelSize02 = wheel_models[1];
    rules->WheelSize03 = wheel_models[2];
    rules->WheelSize04 = wheel_models[3];
    rules->ComPos = &com->transform();

    rules->Sparkles01 = sparkles(e, "Sparkles01", t, {-1.5f, 2.5f, 0});
    rules->Sparkles02 = sparkles(e, "Sparkles02", t, {1.5f, 2.5f, 0});
    rules->Explosion = explosion(e, t);
    rules->FinishFireWorks = fireworks(e, t);
    // A function instead of a finished object, so no fire exists until the rules ask for one, and
    // each call makes a new one.
    rules->carfire = [](engine::Engine& eng) { return wreck_fire(eng); };

    rules->CheeringSound = {sounds::cheering(0), sounds::cheering(1), sounds::cheering(2)};
    rules->CoinSound = sounds::coin();
    rules->EndRaceBrake = sounds::race_end_brake();
    rules->accelerationexplode = sounds::boost();
    rules->carexplode = sounds::car_explode();
    rules->carburning = sounds::burning();
    rules->FinishFireWorksSND = sounds::fireworks();
    rules->scorecount = sounds::score_count();
    // The effects and the crowd have separate sources, so the looping crowd clip and its 0.35
    // volume do not touch the effects. This one is told not to play by itself.
    auto* effects = child(e, "Effects Audio", t, Vec3(0))->add_component<engine::AudioSource>();
    effects->play_on_awake = false;
    rules->EffectsAudio = effects;
    auto* crowd = child(e, "Audience Audio", t, Vec3(0))->add_component<engine::AudioSource>();
    crowd->set_clip(sounds::crowd());
    crowd->set_loop(true);
    crowd->set_volume(0.35f);
    rules->AudienceAudio = crowd;

    out.rig = add_level_rig(e, truck, options.level_camera);
    // The rig may lack either camera, so each is tested before it is given the end music.
    if (out.rig.follow) out.rig.follow->EndMusic = sounds::end_music();
    if (out.rig.chase) out.rig.chase->EndMusic = sounds::end_music();
    rules->camera1 = out.rig.camera;
    // This field takes the truck object itself, while the deck component is reached through
    // out.rig.deck.
    rules->CarDeck = truck;
    if (CarDeck* deck = out.rig.deck) {
      // Hands the deck the four colliders that belong to the controller; without a deck nothing is
      // registered.
      for (engine::WheelCollider* w :
           {out.drive->FrontLeftWheelCollider.get(), out.drive->FrontRightWheelCollider.get(),
            out.drive->RearLeftWheelCollider.get(), out.drive->RearRightWheelCollider.get()})
        deck->WheelCollidersToDisable.push_back(w);
    }
    // Without a widget root the hints are not made and their two fields are left unset. The hints
    // sit 60 units apart, which equals the label height, so both can be up without overlapping.
    if (out.rig.widgets) {
      const bool is_arabic = arabic(prefs);
      rules->RotateTruckSprite = hint(*out.rig.widgets, "RotateTruckSprite", {0, 60}, "Tilt to turn the truck!",
                                      "أمل الجهاز لتدوير الشاحنة", is_arabic);
      rules->RotateTruckSprite2 = hint(*out.rig.widgets, "RotateTruckSprite2", {0, 0}, "Tilt to level the truck!",
                                       "أمل الجهاز لتعديل الشاحنة", is_arabic);
    }
  });
  return out;
}

}  // namespace

}  // namespace game
