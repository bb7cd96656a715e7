// The touch-controls kit: virtual sticks and touch zones as state machines fed with pointer
// events, and the TouchController component that feeds them from the input service each frame
// (the mouse is finger 0) and draws them in the GUI pass.
//
// Layout is in fractions of the screen (x of the width, y of the height, bottom-left origin; a
// stick's radius is a fraction of the screen height), or, for a control with an anchor, in
// virtual pixels of the reference canvas from that anchor's point of the screen, the safe margin
// in, scaled as the widget kit scales (engine/ui/anchor.hpp): a stick anchored BottomLeft at
// (150, 150) with radius 110 sits in the bottom-left corner on any phone shape. Either is turned
// into pixels for the current screen size on every event, so the controls follow the window.
//
// A finger belongs to the first control (sticks first, then zones, each in the order added) whose
// area it comes down in, and stays with it until it is lifted, wherever it moves; a control holds
// one finger at a time. Frame state: just_pressed and just_released hold for the frame in which
// the change was fed, until the next begin_frame().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/anchor.hpp"
#include "engine/ui/pointer.hpp"

namespace engine::ui {

class Canvas;

class TouchStick {
 public:
  // Where the stick sits and how far the thumb travels: fractions of the screen, or with an
  // anchor virtual pixels from the anchor point (see the header comment).
  Vec2 center{0.15f, 0.25f};
  float radius = 0.12f;
  Anchor anchor = Anchor::None;
  // The area a finger must come down in to take the stick: a square of this many radii each
  // side of the centre.
  float capture_radii = 1.5f;
  // A dynamic stick is centred where the finger comes down.
  bool dynamic = false;
  // Deflections below this (0..1) read as zero.
  float dead_zone = 0.0f;

  bool pressed() const { return finger_ >= 0; }
  // The deflection, x right and y up, length at most 1.
  Vec2 vector() const { return vector_; }
  // Direction of the deflection in degrees clockwise from straight up (right is 90), in
  // [0, 360); 0 when the stick is centred.
  float angle() const;
  float magnitude() const;
  bool just_pressed() const { return just_pressed_; }
  bool just_released() const { return just_released_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);  // disabling lets go of the finger
  bool shown() const { return shown_; }
  void set_shown(bool on) { shown_ = on; }

  // Pixel geometry for a screen of this size.
  Vec2 center_pixels(Vec2 screen) const;
  float radius_pixels(Vec2 screen) const;
  Vec2 thumb_pixels(Vec2 screen) const;

  // Event handling; each returns true when it took the event.
  bool begin(int finger, Vec2 position, Vec2 screen);
  bool move(int finger, Vec2 position, Vec2 screen);
  bool end(int finger);
  void begin_frame();
  void release();

 private:
  void set_vector(Vec2 position, Vec2 screen);
  Vec2 rest_center_pixels(Vec2 screen) const;  // where it sits when not held
  int finger_ = -1;
  Vec2 origin_{0};  // pixels, where a dynamic stick was taken
  Vec2 vector_{0};
  bool enabled_ = true, shown_ = true;
  bool just_pressed_ = false, just_released_ = false;
};

class TouchZone {
 public:
  // Fractions of the screen, bottom-left origin; with an anchor, virtual pixels with x, y the
  // lower-left corner's offset from the anchor point (BottomRight: {-130, 0, 130, 130} is a
  // 130-pixel square in the corner).
  Rect area{0.8f, 0.1f, 0.15f, 0.2f};
  Anchor anchor = Anchor::None;
  std::string name;

  bool pressed() const { return finger_ >= 0; }
  bool just_pressed() const { return just_pressed_; }
  bool just_released() const { return just_released_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);  // disabling lets go of the finger (no release is reported)
  bool shown() const { return shown_; }
  void set_shown(bool on) { shown_ = on; }

  Rect area_pixels(Vec2 screen) const;
  bool begin(int finger, Vec2 position, Vec2 screen);
  bool end(int finger);
  void begin_frame();
  void release();

 private:
  int finger_ = -1;
  bool enabled_ = true, shown_ = true;
  bool just_pressed_ = false, just_released_ = false;
};

class TouchControls {
 public:
  TouchStick& add_stick();
  TouchZone& add_zone(std::string name = {});
  // Null when out of range.
  TouchStick* stick(std::size_t i);
  TouchZone* zone(std::size_t i);
  const TouchStick* stick(std::size_t i) const;
  const TouchZone* zone(std::size_t i) const;
  std::size_t stick_count() const { return sticks_.size(); }
  std::size_t zone_count() const { return zones_.size(); }

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);  // the whole controller; disabling releases everything

  void begin_frame();
  void feed(const PointerEvent& e, Vec2 screen);

 private:
  std::vector<std::unique_ptr<TouchStick>> sticks_;
  std::vector<std::unique_ptr<TouchZone>> zones_;
  bool enabled_ = true;
};

// The controls on a scene object: fed from the input service once per frame (before the first
// read in that frame, whichever component reads first), drawn in the GUI pass.
class TouchController final : public Behaviour {
 public:
  TouchControls& controls();
  TouchStick* stick(std::size_t i) { return controls().stick(i); }
  TouchZone* zone(std::size_t i) { return controls().zone(i); }

  Color base_color{1, 1, 1, 0.25f};
  Color thumb_color{1, 1, 1, 0.6f};
  Color zone_color{1, 1, 1, 0.25f};
  Color zone_pressed_color{1, 1, 1, 0.5f};

  void update() override;
  void on_disable() override;
  void on_enable() override;
  void on_gui() override;
  void draw(Canvas& canvas, Vec2 screen) const;

 private:
  void poll();
  TouchControls controls_;
  std::uint64_t polled_frame_ = ~std::uint64_t{0};
};

}  // namespace engine::ui
