// Shader warm-up behind a camera cover. At creation an opaque black cube is put right in front
// of the camera; right after creation every listed shader is drawn once, one a frame, on a cube
// behind the cover, so that the device prepares it before play; then the cover fades out over
// about two seconds and is removed. `WhiteIn` and `WhiteOut` raise a fresh white cover and fade
// it clear or opaque (about four seconds), for other components of a scene. Creation also sets
// the screen-sleep time-out to 0.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"

namespace game {

class ShaderDatabase : public engine::Behaviour {
 public:
  std::vector<engine::ShaderPtr> shaders;  // in order; entries may be null
  bool cookShadersOnMobiles = true;
  // The cover's material; its "_TintColor" alpha makes the cover opaque or clear. Without one the
  // cover draws nothing.
  engine::MaterialPtr cookShadersCover;

  ShaderDatabase();
  void awake() override;
  void start() override;

  // A new cover cube in front of the camera, kept as the cover (an older one is forgotten, not
  // removed); returns it.
  engine::GameObject* CreateCameraCoverPlane();
  // Removes the kept cover at once.
  void DestroyCameraCoverPlane();
  engine::Routine CookShaders();
  engine::Routine WhiteIn();
  engine::Routine WhiteOut();

  engine::GameObject* cover() const { return cookShadersObject.get(); }

 private:
  // The message forms ("WhiteIn", "WhiteOut"), for keys and other components.
  void start_white_in();
  void start_white_out();
  void set_tint(engine::Material* m, engine::Color c);
  engine::Ref<engine::GameObject> cookShadersObject;
};

}  // namespace game
