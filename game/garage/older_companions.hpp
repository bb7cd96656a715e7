// Small components of the older screens around the older garage:
//
// - `MenuCarControl` (the display truck's body): sinks into place, then bobs 0.1 up and down
//   around 1.1 below where it was made; "NewPosition" pauses the bob for 1.5 s.
// - `MenuTruckRotate` (the display truck): turns 15 degrees a second; "ResetRotation" puts it
//   back to its pose.
// - `MenuLoadingJeep`: a four-frame loading animation on a screen texture.
// - `CorrectButtonResolution`: when the scene wakes, every screen texture of the scene is
//   rescaled from the 480 x 320 reference layout to the real screen.
// - `CycleCarsAlternative`: a keyboard tool switching between car models and their police
//   variants (space: next model, "p": model or police variant, "1".."9" and "0": a model).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/screen_texture.hpp"

namespace game {

class MenuCarControl : public engine::Behaviour {
 public:
  bool forward = true;  // moving down
  float speed2 = 0.5f;
  float originalpos = 0;                   // world height - 1.1
  float start_height = 0, end_height = 0;  // the bob's upper (`start`) and lower (`end`) bound
  bool havestartpos = false;

  MenuCarControl();
  void awake() override;
  void update() override;
  void NewPosition();

 private:
  engine::Routine StartPosition();
};

class MenuTruckRotate : public engine::Behaviour {
 public:
  MenuTruckRotate();
  void update() override;
  void ResetRotation();
};

class MenuLoadingJeep : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Texture>> frames;  // four
  engine::Ref<engine::ui::ScreenTexture> mytexture;
  float fireRate = 0.1f;  // seconds a frame
  float nextFire = 0;
  int n = 0;

  void update() override;
};

class CorrectButtonResolution : public engine::Behaviour {
 public:
  float myx = 0, myy = 0, mywidth = 0, myhieght = 0;  // the last element's ratios, as kept
  void awake() override;
};

class CycleCarsAlternative : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> cars, carsPolice;  // the same length
  int carNumber = 2;

  void start() override;
  void update() override;
  void changeCars(int number);
};

}  // namespace game
