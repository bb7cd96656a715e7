// The older screen-texture screens and the power-up shop, at the build list's 91 to 94:
//
// - "OlderSplash": `IntroductionControl` (2 s, then "Menu"), a fitted splash picture and the
//   loading jeep.
// - "OlderShowroom": `MenuControl` on a skinned display truck with ten skins, fireworks and their
//   sound; a fitted frame; the dial HUD with both layout correctors and high-resolution frames; a
//   pulsing highlight; two rotated GUI pieces; the frame rate; `GCTestObject`; a car stand with
//   `CycleCarsAlternative` (twelve cars and their police variants).
// - "OlderGarage": `CustomiseControl` with its display truck, laid out on 480 x 320 and
//   rescaled by `CorrectButtonResolution`.
// - "Shop": `StoreControlDeck`, laid out with the widget kit's anchors.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"

namespace game::scenes {

void build_older_splash(engine::Engine& engine);
void build_older_showroom(engine::Engine& engine);
void build_older_garage(engine::Engine& engine);
void build_shop(engine::Engine& engine);

namespace older_props {

// A display truck whose body and four wheels take a skin texture (white, with texture
// coordinates on every face): the root, its body and wheels.
struct SkinTruck {
  engine::GameObject* root = nullptr;
  engine::GameObject* body = nullptr;
  std::vector<engine::GameObject*> wheels;  // left-front, right-front, left-rear, right-rear
  engine::Renderer* renderer(engine::GameObject* g) const { return g->get_component<engine::Renderer>(); }
};
// Wheels sit `wheel_drop` below the root (so that a root held up in the air still stands them on
// the ground); the body at the root.
SkinTruck make_skin_truck(engine::Engine& engine, float wheel_drop);

// A fireworks emitter that only bursts (emit off), bright sparks under gravity.
engine::ParticleEmitter* add_fireworks(engine::Engine& engine, engine::Vec3 at);

// A camera for a display truck, with a light.
void add_camera(engine::Engine& engine, engine::Vec3 at, engine::Vec3 look_at, engine::Color background);

}  // namespace older_props

}  // namespace game::scenes
