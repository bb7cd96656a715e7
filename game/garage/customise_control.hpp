// The older garage "OlderGarage": screen-space textures and texts of the immediate GUI layer,
// touches read by the screen itself. One of ten display trucks at a time with its price, stats
// picture and "owned" badge; arrows step through them, "buy" buys the shown one with the shared
// cash `MyCash`, "menu" leaves for "Menu" after 0.5 s. Ownership is the stored `MyTruck`: every
// position below it is owned.
//
// Its companions on the display truck are in older_companions.hpp.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/screen_texture.hpp"
#include "game/garage/older_garage_rules.hpp"

namespace game {

class CustomiseControl : public engine::Behaviour {
 public:
  using Object = engine::Ref<engine::GameObject>;
  using Tex = engine::Ref<engine::ui::ScreenTexture>;
  using Text = engine::Ref<engine::ui::ScreenText>;

  int randmaterial = 0;                                      // the position shown, 0..9
  std::vector<std::shared_ptr<engine::Texture>> MyMaterial;  // each truck's texture
  engine::Ref<engine::Renderer> MyBody, MyWheel1, MyWheel2, MyWheel3, MyWheel4;
  std::vector<std::shared_ptr<engine::Texture>> Stats;  // each truck's stats picture
  Tex StatesGUI;
  Object truck;      // carries MenuTruckRotate
  Object truckbody;  // carries MenuCarControl
  engine::Ref<engine::BoxCollider> truckcollider;
  Object WheelSize01, WheelSize02, WheelSize03, WheelSize04;
  engine::Ref<engine::ParticleEmitter> fireworks;
  engine::AudioClipPtr fireworkssound, click, wrongclick;
  Tex RightArrow, LeftArrow, buy, menu;
  Tex owned;
  Text curpricegui, mycashgui;
  int mycash = 0;
  int mycars = 0;                                        // the record `MyTruck`, 0..10
  std::array<bool, older_garage::kTrucks> truckowned{};  // truckowned01 .. truckowned010

  void awake() override;
  void start() override;
  void update() override;

  void ChangeTruck();
  void Buytruck();
  engine::Routine BackToMenu();

  // One touch that began this frame, at a screen point (bottom-left pixels): the first button it
  // hits, in the order right arrow, left arrow, buy, menu, acts.
  void tap(engine::Vec2 point);

 private:
  void set_arrows();
  void step_truck(int by);
  void play_click();
  std::array<Object*, 4> wheels() { return {&WheelSize01, &WheelSize02, &WheelSize03, &WheelSize04}; }
};

}  // namespace game
