// The retained widget kit's frame: the UI root that maps a virtual resolution onto the window,
// the widget base every visible piece derives from, panels, and the UI camera that draws the
// widgets and hands them pointer events.
//
// Space: a widget's local position (its Transform's, in virtual pixels, y up) is relative to its
// parent; the UI root sits at the centre of the screen. By default the whole virtual area fits in
// the window (the smaller of the two ratios, engine/ui/anchor.hpp), so a layout around the centre
// is never cut off; an anchored widget is placed relative to an edge or corner of the area the
// window shows instead, the root's safe margin in from it, so it sits in its corner on any shape.
//
// Order: widgets draw by depth, a panel's children above the panel and grouped with it (so a
// panel with a higher depth covers all of a lower panel), ties in hierarchy order. The pointer
// goes to the top-most widget under it that is a raycast target; the others under it get nothing,
// so a click on an overlapping panel never reaches what lies below.
//
// Events, in screen pixels: pointer down and up, drag (the movement since the last event of the
// finger that pressed) and click (up over the widget that got the down, unless the click of that
// touch was cancelled). Widgets get them as virtual calls; every component on the widget's object
// also gets them as messages: "OnPress" (bool), "OnDrag" (Vec3 delta, z 0), "OnClick".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/anchor.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer.hpp"

namespace engine::ui {

class UIRoot;
class UICamera;
class Widget;
class Panel;

// What a camera keeps of a drawn widget's branch while the widgets under its root stay as they
// are: the nearest root, every widget from the widget's object up to the root's (for the anchors,
// in the order screen_rect adds them) and the panels up to the root's object (for the alpha).
struct WidgetChain {
  const UIRoot* root = nullptr;
  std::vector<const Widget*> path;
  std::vector<const Panel*> panels;
  // The rectangle last worked out along this branch and all it was worked out from: the widget's
  // kept pose (by its stamp), the screen, its size and pivot, the anchors on the path and the
  // root's settings. Equal inputs give the same rectangle, so an unmoved widget reads it back.
  struct KeptRect {
    std::uint64_t pose_stamp = 0;
    Vec2 screen{0}, size{0}, pivot{0}, virtual_size{0};
    int scale_mode = -1;
    float safe_margin = 0;
    std::vector<Anchor> anchors;
    Rect rect;
  };
  mutable std::optional<KeptRect> kept;
};

// A pointer event as a widget gets it; positions in bottom-left screen pixels.
struct PointerInfo {
  Vec2 position{0};
  Vec2 delta{0};   // drags: the movement since the finger's last event
  Vec2 screen{0};  // the screen size the event was measured on
};

// What a widget needs to draw itself.
struct DrawContext {
  Canvas& canvas;
  const UIRoot& root;
  Vec2 screen;  // pixels
  float scale;  // screen pixels per virtual pixel
  // Set by the camera for the widget it is drawing: that widget's kept branch, so its rectangle
  // and alpha are worked out without searching the branch's components.
  const Widget* drawn = nullptr;
  const WidgetChain* chain = nullptr;
};

class Widget : public Behaviour {
 public:
  Vec2 size{100, 40};      // virtual pixels
  Vec2 pivot{0.5f, 0.5f};  // the point of the rectangle at the local position, 0..1 from bottom-left
  int depth = 0;
  Color color = Color::white();
  Anchor anchor = Anchor::None;
  bool raycast_target = false;  // takes pointer events (and blocks what lies below)

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }
  // The colour with the alpha of the panels above multiplied in.
  Color final_color() const;
  // The product of the group alphas of the panels this widget is in (itself included).
  float inherited_alpha() const;
  // The same while drawing: from the camera's kept branch when `ctx` is this widget's.
  Color final_color(const DrawContext& ctx) const;
  float inherited_alpha(const DrawContext& ctx) const;
  Vec2 local_position() const;
  void set_local_position(Vec2 p);
  // Anchors the widget with the anchor's own point as its pivot, `offset` (virtual pixels) from
  // the anchor point: anchor_to(Anchor::TopRight) puts its top-right corner in the screen's,
  // the safe margin in; a negative x offset then moves it left, away from the edge.
  void anchor_to(Anchor a, Vec2 offset = {0, 0});

  // The root this widget lives under (its nearest UIRoot ancestor), or null.
  UIRoot* root() const;
  // In screen pixels, bottom-left origin.
  Rect screen_rect(Vec2 screen) const;
  // The same under a known root with the widgets of the branch given (a camera's kept chain).
  Rect screen_rect(Vec2 screen, const WidgetChain& chain) const;
  bool contains(Vec2 screen_point, Vec2 screen) const { return screen_rect(screen).contains(screen_point); }
  bool visible() const { return is_active_and_enabled(); }

  virtual void draw(const DrawContext& /*ctx*/) {}

  // Pointer events (see the header comment).
  virtual void pointer_down(const PointerInfo& /*p*/) {}
  virtual void pointer_up(const PointerInfo& /*p*/) {}
  virtual void drag(const PointerInfo& /*p*/) {}
  virtual void click() {}
  // A selectable widget takes the focus when pressed and then gets the typed text.
  virtual bool selectable() const { return false; }
  // Typed text, '\b' for backspace and '\n' for return.
  virtual void receive_text(const std::string& /*utf8*/) {}
  virtual void focus_changed(bool /*focused*/) {}

 protected:
  // This widget's rectangle in top-left screen pixels (what the canvas takes).
  Rect gui_rect(const DrawContext& ctx) const;

 private:
  // The widget's place relative to root `r` (virtual pixels), kept by change stamps (pose_).
  const Vec3& root_local(const UIRoot& r) const;
  // The rectangle of a widget whose pivot sits at `pos` (virtual pixels, anchors added).
  Rect rect_at(const UIRoot& r, Vec2 pos, Vec2 screen) const;
  // Where this widget sits relative to its root, kept while the root is the same and no
  // transform from the widget up (the root's among them) has been written since `stamp`
  // (Transform::changed_since).
  struct RootPose {
    ObjectRef root;
    std::uint64_t stamp = 0;
    Vec3 local{0}, scale{1}, root_scale{1};
  };
  mutable std::optional<RootPose> pose_;
};

// A group of widgets that shows and hides together, with an optional background.
class Panel : public Widget {
 public:
  Panel() {
    raycast_target = true;
    color = Color::clear();  // no background unless given one
    size = {0, 0};
  }
  // Multiplies the alpha of the panel's background and of every widget under it.
  float group_alpha = 1;
  void show() { game_object().set_active(true); }
  void hide() { game_object().set_active(false); }
  bool shown() const { return game_object().active_in_hierarchy(); }
  void draw(const DrawContext& ctx) override;
};

// An invisible widget that only takes pointer events: a drag area, a full-screen catcher.
class HitBox : public Widget {
 public:
  HitBox() { raycast_target = true; }
};

enum class ScaleMode {
  Fit,        // the whole virtual area fits inside the window (the smaller ratio)
  FitHeight,  // the virtual height fills the window's height
  FitWidth,   // the virtual width fills the window's width
};

class UIRoot final : public Behaviour {
 public:
  Vec2 virtual_size = kReferenceCanvas;
  ScaleMode scale_mode = ScaleMode::Fit;
  float safe_margin = kSafeMargin;  // virtual pixels between an anchored edge and the screen's

  float scale(Vec2 screen) const;        // screen pixels per virtual pixel
  Vec2 visible_size(Vec2 screen) const;  // the virtual area the window shows
  // In virtual pixels from the centre, the safe margin in from the edges the anchor names.
  Vec2 anchor_point(Anchor a, Vec2 screen) const;
  // Virtual pixels (from the centre, y up) to bottom-left screen pixels, and back.
  Vec2 to_screen(Vec2 ui, Vec2 screen) const;
  Vec2 to_ui(Vec2 screen_point, Vec2 screen) const;
};

// One finger's course through the UI.
struct UITouch {
  int finger = 0;
  Ref<Widget> pressed;  // the widget that got pointer down
  Vec2 start{0}, position{0}, last{0};
  bool click_cancelled = false;
};

class UICamera final : public Behaviour {
 public:
  void update() override;
  void on_gui() override;

  // Feeds one event (the frame loop feeds the input service's; tests call this directly).
  void process(const PointerEvent& e, Vec2 screen);
  // Draws every visible widget under this camera's root, in order.
  void draw(Canvas& canvas, Vec2 screen);

  // The top-most raycast target under a point, or null.
  Widget* hit(Vec2 screen_point, Vec2 screen) const;
  // Every visible widget under the root, in drawing order. The order is kept and made again only
  // when what it depends on changed: the objects under the root, their active flags, which
  // components they hold, and each widget's enabled flag and depth.
  std::vector<Widget*> ordered_widgets() const;

  // The touch whose event is being handed out right now, or null outside event handling.
  static UITouch* current_touch();
  // The widget whose text input has focus (an input field), or null.
  Widget* selected() const { return selected_.get(); }
  void select(Widget* w);

  UIRoot* root() const;
  // The camera of the scene's first UI root, or null.
  static UICamera* find();

 private:
  // The drawing order and each widget's kept branch, made together.
  struct Kept {
    std::vector<Widget*> widgets;
    std::vector<WidgetChain> chains;
    std::vector<int> depths;  // each widget's depth when the order was made
  };
  using Order = std::shared_ptr<const Kept>;
  // The kept order, checked first (callers hold the pointer, so a rebuild while they walk it
  // leaves their copy whole).
  Order order() const;
  UITouch* touch_for(int finger);
  void end_touch(int finger);
  std::vector<std::unique_ptr<UITouch>> touches_;
  Ref<Widget> selected_;
  // What the kept order was made from (see order()), and a buffer the check fills.
  mutable std::vector<std::uint64_t> order_source_, order_check_;
  mutable Order order_;
  // The engine's structure_version() when order_source_ was last found equal: while it reads the
  // same and no drawn widget's depth changed, the tree is as it was and the walk is skipped.
  mutable std::uint64_t order_version_ = 0;
};

// Tells the UI that the current touch is not a click: releasing it presses nothing. For drag
// handlers (a drag that ends over a button must not press it). Nothing outside event handling.
void cancel_click();

}  // namespace engine::ui
