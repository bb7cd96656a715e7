// Mood volumes: trigger volumes, each with a set of look settings, under one manager (their
// common parent). The volume the player's truck last drove into is the current one; every frame
// the manager eases its working copy toward it (noise and bloom tint with a time constant of
// about 1 s, fog height 0.67 s, fog colour 4 s) and pushes it into the main camera's noise and
// bloom and the fog plane's material. Entering a volume also switches the rain objects when the
// indoor/outdoor flag changes, and swaps the reflection of the truck's reflective paints.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace game {

class MobileBloom;
class ColoredNoise;
class RenderFogPlane;
class MoodBoxManager;

struct MoodBoxData {
  float noiseAmount = 0.375f;
  float colorMixBlend = 0;
  engine::Color colorMix{0, 1, 0, 1};
  float fogY = -10;
  engine::Color fogColor{0, 0, 0, 1};
  std::string adventureString;
  bool outside = false;  // outdoors: the rain objects are on inside it
};

class MoodBox : public engine::Behaviour {
 public:
  MoodBoxData data;
  // The reflection ("_Cube") of the player's reflective paints in this volume; the manager's
  // default when unset.
  std::shared_ptr<engine::Texture> playerReflection;

  void start() override;
  void on_trigger_enter(engine::Collider& other) override;
  void ApplyMoodBox();

  MoodBoxManager* get_manager() const { return manager.get(); }

 private:
  engine::Ref<MoodBoxManager> manager;
};

class MoodBoxManager : public engine::Behaviour {
 public:
  // The current volume, shared by every manager and kept across scene loads; a weak handle, so
  // a volume of an earlier scene reads as unset.
  static engine::Ref<MoodBox> current;

  MoodBoxData currentData;
  engine::Ref<MobileBloom> bloom;
  engine::Ref<ColoredNoise> noise;
  engine::Ref<RenderFogPlane> fog;
  engine::Ref<MoodBox> startMoodBox;
  std::shared_ptr<engine::Texture> defaultPlayerReflection;
  std::vector<engine::MaterialPtr> playerReflectionMaterials;
  bool applyNearestMoodBox = false;
  engine::Ref<MoodBox> currentMoodBox;
  std::vector<engine::Ref<engine::GameObject>> splashManagers;
  std::vector<engine::Ref<engine::GameObject>> rainManagers;

  void awake() override;
  void start() override;
  void update() override;

  const MoodBoxData& GetData() const { return currentData; }
  void UpdateFromMoodBox();
  void ApplyNearestMoodBoxIfDesired();
};

}  // namespace game
