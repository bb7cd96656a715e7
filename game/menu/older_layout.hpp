// Layout pieces of the older screens: the full-screen background fit, the two correctors that
// place and enlarge HUD pieces by screen width, a texture drawn rotated in the immediate-mode GUI
// and the frame-rate display. The rules are small pure functions beside the components.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/screen_texture.hpp"

namespace game {

namespace older {

// The background's pixel inset on a W x H screen: centred, the halves rounded toward zero.
engine::ui::Rect fit_inset(int width, int height);

// A row of the dial layout, matched by the exact screen width (2048, 1024, 1136, 960); none for
// any other width.
struct DialRow {
  float frame_y;   // the heat-o-meter frame's new y, a screen fraction
  bool hi_res;     // the HiRes* values (1136, 960) rather than the plain ones (2048, 1024)
  float x_factor;  // applied to the configured x values
  float y_factor;  // applied to the configured y values
};
std::optional<DialRow> dial_row(int width);

// The frame of `Difframes` the next texture gets, moving the running index on; none once the
// frames have run out (the texture is then skipped: no frame, no doubling).
std::optional<std::size_t> next_frame(int& index, std::size_t frame_count);
engine::ui::Rect doubled(const engine::ui::Rect& inset);

// The frame-rate text: milliseconds with one decimal, "ms ", fps with two, "FPS".
std::string fps_text(double frames, double seconds);

}  // namespace older

// Fits `Myself` to the whole screen once, before its first frame.
class BackGroundFitToScreenOld : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::ScreenTexture> Myself;
  void start() override;
};

// Places the heat-o-meter frame and the two dials for four known screen widths, at creation.
// A configured value of 0 leaves that coordinate as the scene placed it.
class iPadDetectCorrect : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::ScreenTexture> HeatometerGUI;
  engine::TransformRef heatometer, speedometer;
  float heatometerposx = 0, heatometerposy = 0, speedometerposx = 0, speedometerposy = 0;  // 1024, 2048
  float HiResheatometerposx = 0, HiResheatometerposy = 0;                                  // 960, 1136
  float HiResspeedometerposx = 0, HiResspeedometerposy = 0;
  void awake() override;
};

// Hands high-resolution frames to screen textures and doubles their insets on screens wider than
// 500 pixels, at creation and on every `Correct` (each call doubles again and hands out the next
// frames of `Difframes`).
class iPhoneHiResDetectCorrect : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::ScreenTexture>> DifTextures;  // a frame each
  std::vector<std::shared_ptr<engine::Texture>> Difframes;
  std::vector<engine::Ref<engine::ui::ScreenTexture>> sameTextures;  // all get `sameframe`
  std::shared_ptr<engine::Texture> sameframe;
  int i = 0;  // the running index into Difframes, never reset

  void awake() override;
  void Correct();
};

// A texture drawn in the immediate-mode GUI, rotated by `angle` degrees about its centre, which
// is the object's local x and y in GUI pixels (top-left origin).
class RotatableGuiItem : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Texture> texture;
  float angle = 0;  // degrees
  engine::Vec2 size{128, 128};
  engine::Vec2 pos{0, 0};
  engine::ui::Rect rect{0, 0, 0, 0};
  engine::Vec2 pivot{0, 0};

  RotatableGuiItem();
  void UpdateSettings();
  void start() override;
  void on_gui() override;
};

// The same component under a second name.
class RotatableGuiItem2 : public RotatableGuiItem {};

// Every second of real time, the frame time and rate in a screen text "FPS Display" (made on
// demand, destroyed when the component is disabled).
class ShowFps : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::ScreenText> gui;
  float updateInterval = 1;  // seconds of real time
  double lastInterval = 0;
  int frames = 0;

  void start() override;
  void update() override;
  void on_disable() override;
};

}  // namespace game
