// The older splash and the older showroom menu.
//
// - `IntroductionControl`: waits `WaitTime` seconds of game time, then loads "Menu" in the
//   background without holding it back.
// - `MenuControl`, on the showroom's display truck: a new skin on the body and the four wheels
//   every `fireRate` seconds (fireworks and their sound from the second change on), the stored
//   older-garage choice `MyTruck` copied into a class-wide value, and the older game-service
//   achievement of the first career level with a stored star result, reported once.
// - `GCTestObject`: shows a text it is sent ("receiveTime").
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/screen_texture.hpp"

namespace game {

namespace older {

// The next skin index: up by one, back to 0 past the last skin (index 9 of ten); a list shorter
// than ten wraps at its length. -1 for an empty list (nothing to show).
int next_skin(int current, std::size_t skins);

// The twelve star keys in the order they are tested, each with its achievement.
struct StarAchievement {
  std::string star_key;
  std::string achievement;
};
const std::vector<StarAchievement>& star_achievements();

// What the one-time report does on one visit.
struct ReportChoice {
  bool already_reported = false;      // the marker is there: log "already reported"
  std::optional<std::string> report;  // the achievement to report; the marker is stored with it
};
// `has_key` tells whether a stored key exists. Offline, or online without any star key, nothing
// happens and nothing is stored, so a later visit tries again.
ReportChoice report_choice(bool marker_present, bool online, const std::function<bool(std::string_view)>& has_key);

}  // namespace older

class IntroductionControl : public engine::Behaviour {
 public:
  float WaitTime = 2;  // seconds of game time before the menu load
  void start() override;

 private:
  engine::Routine LoadMenu();
};

class MenuControl : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Texture>> MyMaterial;  // the skins, ten
  engine::Ref<engine::Renderer> MyBody, MyWheel1, MyWheel2, MyWheel3, MyWheel4;
  int randmaterial = 0;
  float fireRate = 10;  // seconds between skin changes
  float nextFire = 0;   // game time of the next change
  engine::Ref<engine::ParticleEmitter> fireworks;
  engine::AudioClipPtr fireworkssound;
  bool emitnow = false;  // whether a change also fires the fireworks
  // The stored `MyTruck` (0 when absent), class-wide; nothing else of the game reads it.
  static inline int MyTruck = 0;

  void awake() override;
  void start() override;
  void update() override;

 private:
  void put_skin(int index);
};

class GCTestObject : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::ScreenText> statusText;

  GCTestObject();
  void awake() override;
  void receiveTime(std::string text);
};

}  // namespace game
