// Glow animators: `GlowChange` turns its glow green after a number of "OnSignal" messages;
// `GlowPlaneOrient` keeps a glow plane parallel to the view; `GlowPlane` scales and tints a glow
// plane by the truck's distance across the ground, while its object is in view;
// `GlowPlaneAngleFade` tints a shared glow material as it is drawn.
#pragma once

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"

namespace game {

class GlowChange : public engine::Behaviour {
 public:
  int signalsNeeded = 1;

  GlowChange();
  // One signal counted; the last one needed sets the tint and switches the component off.
  void OnSignal();
};

class GlowPlaneOrient : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> m_Camera;  // the main camera at start when unset

  void start() override;
  void update() override;
};

class GlowPlane : public engine::Behaviour {
 public:
  engine::TransformRef playerTransform;  // the object tagged "Player" at start when unset
  float minGlow = 0.2f, maxGlow = 0.5f;
  engine::Color glowColor = engine::Color::white();

  void start() override;
  void update() override;
  void on_became_visible() override;
  void on_became_invisible() override;

 private:
  engine::Vec3 pos{0};
  engine::Vec3 scale{0};
  engine::Material* mat = nullptr;
};

class GlowPlaneAngleFade : public engine::Behaviour {
 public:
  engine::TransformRef cameraTransform;  // kept; nothing reads it
  engine::Color glowColor{0.5f, 0.5f, 0.5f, 1};

  void start() override;
  void update() override;
  void on_will_render_object() override;

 private:
  float dot = 0.5f;
};

}  // namespace game
