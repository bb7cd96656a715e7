// The level rig: what turns a scene with the player's truck into a level a person can play, the
// side-view follow camera, the level controller with its on-screen display (clock, cash or
// points, the stunt banner, the gates counter, the prize and the difficulty word), drawn by the
// widget kit, and the on-screen pedals with their keys (level_pedals.hpp). Level scenes and the
// "DriveTest" scene call add_level_rig() from their builders.
#pragma once

#include "engine/core/engine.hpp"
#include "game/truck/cameras/level_camera.hpp"

namespace game {

class CarDeck;
class PedalKeys;
class SpringFollowCamera;
class SpringFollowCameraMultiPlayer;
class TorkCarCamera;
class TorkMobileButtons;

// What add_level_rig() made.
struct LevelRig {
  engine::GameObject* camera = nullptr;                  // the level camera's object
  SpringFollowCamera* follow = nullptr;                  // the side view (the event levels' kind too), or none
  TorkCarCamera* chase = nullptr;                        // the arenas' chase camera, or none
  SpringFollowCameraMultiPlayer* multiplayer = nullptr;  // the multiplayer level's, or none
  engine::GameObject* hud = nullptr;                     // the display's UI root
  engine::Transform* widgets = nullptr;                  // where the display's widgets go (under the UI camera)
  CarDeck* deck = nullptr;                               // on the truck
  TorkMobileButtons* buttons = nullptr;                  // the pedals' holder
  PedalKeys* pedal_keys = nullptr;
};

// Adds the level camera of kind `camera` (watching `truck` from the side, or chasing it in an
// arena: heading the truck's start heading, behind it, pitched at 15 degrees), the level display
// and `CarDeck` on the truck, wired to each other, plus a gesture recognizer and a screen fader
// when the scene has none. Call it inside the scene's build scope, after the truck is made; the
// truck's drive controller, when it has one, gets the camera for its "Forward" and "Backward" and
// drives by the on-screen pedals (whose end of a boost the game needs) on every platform.
LevelRig add_level_rig(engine::Engine& engine, engine::GameObject* truck, LevelCamera camera = LevelCamera::Career);

}  // namespace game
