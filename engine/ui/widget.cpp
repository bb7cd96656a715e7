/*
 * Places, orders and draws a tree of widgets and hands them pointer and text input. A widget's
 * pose relative to its nearest root, plus the anchor points along its branch, gives a rectangle in
 * virtual pixels, which the root scales onto the screen. The camera flattens the tree into a
 * sorted list and keeps it with each widget's branch; drawing walks the list forwards and hit
 * testing walks it backwards, so what is drawn last is hit first. process() ties a finger to the
 * widget it pressed until the finger is lifted or cancelled.
 */
#include "engine/ui/widget.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine::ui {
namespace {

// The component as a T, or null, as dynamic_cast gives it: the UI asks it of every component up
// each widget's branch every frame, so it takes the cast kept for the component's class.
template <class T>
T* as(Behaviour* c) {
  // The pointer is dereferenced here, so the argument must not be null; only the result may be.
  return detail::component_cast<T>(*c);
}

// The nearest UIRoot on the object or above it, active or not.
UIRoot* root_above(const GameObject& g) {
  for (const Transform* t = &g.transform(); t; t = t->parent())
    for (const auto& c : t->game_object().components())
      if (UIRoot* r = as<UIRoot>(c.get())) return r;
  return nullptr;
}

// Slot in the high half, generation in the low half: slot 3, generation 2 gives
// 0x0000000300000002.
std::uint64_t packed(ObjectRef r) { return static_cast<std::uint64_t>(r.slot) << 32 | r.generation; }

// What the drawing order under `t` depends on, appended to `out`: each object, its active flag,
// its components, and each widget's being drawn and depth. Equal lists give the same order.
void order_source(const Transform& t, std::vector<std::uint64_t>& out) {
  const GameObject& g = t.game_object();
  out.push_back(packed(g.ref()));
  // Bit 0 is the active flag, the component count starts at bit 1 and the child count at bit 32.
  // An active object with 2 components and 3 children gives 5 in the low half and 3 in the high
  // half. The counts mark where each object's entries end, so differently shaped trees do not
  // flatten to the same list.
  out.push_back(static_cast<std::uint64_t>(g.active_self()) | static_cast<std::uint64_t>(g.components().size()) << 1 |
                static_cast<std::uint64_t>(t.child_count()) << 32);
  // gather() stops at an inactive object too, so changes below one leave the list equal and cause
  // no rebuild.
  if (!g.active_self()) return;
  for (const auto& c : g.components()) {
    out.push_back(packed(c->ref()));
    if (const Widget* w = as<Widget>(c.get()))
      out.push_back(static_cast<std::uint64_t>(w->is_active_and_enabled()) |
                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(w->depth)) << 1);
  }
  // Children go in sibling order, since that order settles ties in depth.
  for (const Transform* child : t.children()) order_source(*child, out);
}

// Keys compare element by element and a prefix sorts first. A panel of depth 5 has key {5} and its
// child of depth -1 has {5, -1}, so the child still draws above its panel, and both draw below a
// panel with key {6}.
struct OrderItem {
  std::vector<int> key;  // the depths of the panels above and the widget's own
  std::size_t index;     // hierarchy order
  Widget* widget;
};

void gather(const Transform& t, const std::vector<int>& path, std::vector<OrderItem>& items) {
  const GameObject& g = t.game_object();
  if (!g.active_self()) return;
  // Only a panel on this object lengthens the path for the children. Below a plain widget, or a
  // disabled panel, they keep the path of the panels further up.
  std::vector<int> child_path = path;
  for (const auto& c : g.components()) {
    Widget* w = as<Widget>(c.get());
    // Inside the walk every object is active, so this is the widget's enabled flag (and not
    // being destroyed).
    if (!w || !w->is_active_and_enabled()) continue;
    std::vector<int> key = path;
    key.push_back(w->depth);
    if (as<Panel>(w)) child_path = key;
    // The list's size before the insertion serves as the hierarchy index, as parents are visited
    // before their children.
    items.push_back({std::move(key), items.size(), w});
  }
  for (const Transform* child : t.children()) gather(*child, child_path, items);
}

// The branch of `w` as screen_rect and inherited_alpha walk it.
WidgetChain chain_of(const Widget& w) {
  WidgetChain chain;
  chain.root = root_above(w.game_object());
  // The root's own object is left out of the path, so a widget sitting on it adds no anchor point;
  // the panel walk below does include that object.
  if (chain.root)
    for (const Transform* t = &w.transform(); t && t != &chain.root->transform(); t = t->parent())
      for (const auto& c : t->game_object().components())
        if (const Widget* x = as<Widget>(c.get())) chain.path.push_back(x);
  for (const Transform* t = &w.transform(); t; t = t->parent()) {
    bool at_root = false;
    for (const auto& c : t->game_object().components()) {
      if (const Panel* p = as<Panel>(c.get()))
        chain.panels.push_back(p);
      else if (as<UIRoot>(c.get()))
        at_root = true;
    }
    // Tested after all components of the object, so a panel beside the root counts whichever of
    // the two was added first.
    if (at_root) break;
  }
  return chain;
}

UITouch*& current_touch_slot() {
  static UITouch* t = nullptr;
  return t;
}

// Sets the current touch for the duration of one handler call.
class TouchScope {
 public:
  explicit TouchScope(UITouch* t) : previous_(current_touch_slot()) { current_touch_slot() = t; }
  // Puts back the earlier touch rather than null, so an event processed from inside a handler does
  // not lose the outer handler's current touch.
  ~TouchScope() { current_touch_slot() = previous_; }
  TouchScope(const TouchScope&) = delete;
  TouchScope& operator=(const TouchScope&) = delete;

 private:
  UITouch* previous_;
};

}  // namespace

// ---- Widget

float Widget::inherited_alpha() const {
  // Group alphas multiply: a widget in a 0.5 panel inside another 0.5 panel gets 0.25. With no
  // root above, the walk goes on to the top of the hierarchy.
  float a = 1;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    bool at_root = false;
    for (const auto& c : t->game_object().components()) {
      if (const Panel* p = as<Panel>(c.get()))
        a *= p->group_alpha;
      else if (as<UIRoot>(c.get()))
        at_root = true;
    }
    if (at_root) break;
  }
  return a;
}

Color Widget::final_color() const {
  Color c = color;
  c.a *= inherited_alpha();
  return c;
}

float Widget::inherited_alpha(const DrawContext& ctx) const {
  // The kept chain describes the drawn widget alone, so any other widget asked with this context
  // has to walk its own branch.
  if (ctx.drawn != this || !ctx.chain) return inherited_alpha();
  // The panels in the order the walk above meets them, so the product is the same number.
  float a = 1;
  // The chain keeps panels, not their alphas, so a fading panel shows at once without the order
  // being made again.
  for (const Panel* p : ctx.chain->panels) a *= p->group_alpha;
  return a;
}

Color Widget::final_color(const DrawContext& ctx) const {
  Color c = color;
  c.a *= inherited_alpha(ctx);
  return c;
}

Vec2 Widget::local_position() const {
  const Vec3& p = transform().local_position();
  return {p.x, p.y};
}

// Only x and y are replaced; the transform keeps its z.
void Widget::set_local_position(Vec2 p) {
  const Vec3 old = transform().local_position();
  transform().set_local_position({p.x, p.y, old.z});
}

// Overwrites the pivot and the x, y position, so a different pivot has to be set after this call.
void Widget::anchor_to(Anchor a, Vec2 offset) {
  anchor = a;
  pivot = anchor_fraction(a);
  set_local_position(offset);
}

UIRoot* Widget::root() const { return root_above(game_object()); }

// Fills pose_ as well as returning the place in it. rect_at() and the kept-rectangle check read
// pose_ directly, so this must run before either of them.
const Vec3& Widget::root_local(const UIRoot& r) const {
  // The root is above this widget, so its transform is in the chain changed_since() reads.
  if (!pose_ || pose_->root != r.ref() || transform().changed_since(pose_->stamp))
    pose_ = RootPose{r.ref(), Transform::change_stamp(), r.transform().inverse_transform_point(transform().position()),
                     transform().lossy_scale(), r.transform().lossy_scale()};
  return pose_->local;
}

// Scales the size by the widget's scale relative to the root's; a zero root scale counts as a
// ratio of 1 to avoid dividing by it. For size 100 x 40, a centred pivot, pos (0, 0), equal
// scales, an 800 x 600 screen and k = 2, the lower left is (-50, -20) and the result {300, 260,
// 200, 80}.
Rect Widget::rect_at(const UIRoot& r, Vec2 pos, Vec2 screen) const {
  const Vec3& ws = pose_->scale;
  const Vec3& rs = pose_->root_scale;
  const Vec2 sz{size.x * (rs.x != 0 ? ws.x / rs.x : 1), size.y * (rs.y != 0 ? ws.y / rs.y : 1)};
  const Vec2 lower_left = pos - Vec2(sz.x * pivot.x, sz.y * pivot.y);
  const float k = r.scale(screen);
  const Vec2 s = r.to_screen(lower_left, screen);
  return {s.x, s.y, sz.x * k, sz.y * k};
}

// Without a root there is nothing to map onto the screen, and a default Rect comes back. Anchor
// points add up, so an anchored widget under another anchored widget is moved by both.
Rect Widget::screen_rect(Vec2 screen) const {
  const UIRoot* r = root();
  if (!r) return {};
  const Vec3& local = root_local(*r);
  Vec2 pos{local.x, local.y};
  // Anchors of this widget and the widgets above it move the whole branch.
  for (const Transform* t = &transform(); t && t != &r->transform(); t = t->parent())
    for (const auto& c : t->game_object().components())
      if (const Widget* w = as<Widget>(c.get()); w && w->anchor != Anchor::None)
        pos += r->anchor_point(w->anchor, screen);
  return rect_at(*r, pos, screen);
}

Rect Widget::screen_rect(Vec2 screen, const WidgetChain& chain) const {
  if (!chain.root) return {};
  const UIRoot& r = *chain.root;
  const Vec3& local = root_local(r);
  std::optional<WidgetChain::KeptRect>& kept = chain.kept;
  // The pose stamp stands for the local place and both scales; the rest is compared by value. Any
  // new input to the rectangle must be both compared here and stored below, or a stale rectangle
  // is returned. The anchor count is tested before the loop that indexes by it.
  if (kept && kept->pose_stamp == pose_->stamp && kept->screen == screen && kept->size == size &&
      kept->pivot == pivot && kept->virtual_size == r.virtual_size &&
      kept->scale_mode == static_cast<int>(r.scale_mode) && kept->safe_margin == r.safe_margin &&
      kept->anchors.size() == chain.path.size()) {
    bool same = true;
    for (std::size_t i = 0; same && i < chain.path.size(); ++i) same = chain.path[i]->anchor == kept->anchors[i];
    if (same) return kept->rect;
  }
  Vec2 pos{local.x, local.y};
  for (const Widget* w : chain.path)
    if (w->anchor != Anchor::None) pos += r.anchor_point(w->anchor, screen);
  const Rect rect = rect_at(r, pos, screen);
  // Created once and then overwritten, so the anchors vector keeps its storage between refreshes.
  if (!kept) kept.emplace();
  kept->pose_stamp = pose_->stamp;
  kept->screen = screen;
  kept->size = size;
  kept->pivot = pivot;
  kept->virtual_size = r.virtual_size;
  kept->scale_mode = static_cast<int>(r.scale_mode);
  kept->safe_margin = r.safe_margin;
  kept->anchors.clear();
  for (const Widget* w : chain.path) kept->anchors.push_back(w->anchor);
  kept->rect = rect;
  return rect;
}

Rect Widget::gui_rect(const DrawContext& ctx) const {
  const Rect r = ctx.drawn == this && ctx.chain ? screen_rect(ctx.screen, *ctx.chain) : screen_rect(ctx.screen);
  return flip_y(r, ctx.screen.y);
}

// The alpha includes this panel's own group_alpha, and at zero the fill is skipped.
void Panel::draw(const DrawContext& ctx) {
  const Color c = final_color(ctx);
  if (c.a > 0) ctx.canvas.fill_rect(gui_rect(ctx), c);
}

// ---- UIRoot

float UIRoot::scale(Vec2 screen) const {
  // A virtual side of zero or less gives a scale of 1 in the width and height modes. FitWidth with
  // a virtual width of 540 on a 1080-pixel screen gives 2.
  switch (scale_mode) {
    case ScaleMode::FitWidth:
      return virtual_size.x > 0 ? screen.x / virtual_size.x : 1;
    case ScaleMode::FitHeight:
      return virtual_size.y > 0 ? screen.y / virtual_size.y : 1;
    case ScaleMode::Fit:
      break;
  }
  return fit_scale(screen, virtual_size);
}

// With scale 2, a 1080 x 1920 screen shows 540 x 960 virtual pixels. A scale that is not positive
// falls back to the virtual size instead of dividing by it.
Vec2 UIRoot::visible_size(Vec2 screen) const {
  const float k = scale(screen);
  return k > 0 ? screen / k : virtual_size;
}

Vec2 UIRoot::anchor_point(Anchor a, Vec2 screen) const { return anchor_offset(a, visible_size(screen), safe_margin); }

Vec2 UIRoot::to_screen(Vec2 ui, Vec2 screen) const { return screen * 0.5f + ui * scale(screen); }

// The inverse of to_screen(), except that a scale that is not positive maps every point to the
// centre.
Vec2 UIRoot::to_ui(Vec2 p, Vec2 screen) const {
  const float k = scale(screen);
  return k > 0 ? (p - screen * 0.5f) / k : Vec2(0);
}

// ---- UICamera

UIRoot* UICamera::root() const { return root_above(game_object()); }

UICamera* UICamera::find() { return find_object_of_type<UICamera>(); }

UITouch* UICamera::current_touch() { return current_touch_slot(); }

// The flag is read only after pointer_up and the "OnPress" false message, so handlers of those can
// still cancel the click.
void cancel_click() {
  if (UITouch* t = current_touch_slot()) t->click_cancelled = true;
}

// Checks in two stages: first the structure version and the depths, then a full walk compared with
// the last one. Only a difference in the second builds a new order.
UICamera::Order UICamera::order() const {
  const std::uint64_t version = engine().structure_version();
  // The version comes first because the loop below follows raw widget pointers, which are good
  // only while the structure is unchanged.
  if (order_ && version == order_version_) {
    // Nothing was added, removed, switched or moved between parents since the last walk; of what
    // the walk reads only the depths can have changed.
    bool same = true;
    for (std::size_t i = 0; same && i < order_->widgets.size(); ++i)
      same = order_->widgets[i]->depth == order_->depths[i];
    if (same) return order_;
  }
  // Recorded even if the walk finds nothing different, so the next call can take the short way
  // again.
  order_version_ = version;
  order_check_.clear();
  const UIRoot* r = root();
  const bool shown = r && r->game_object().active_in_hierarchy();
  if (shown) {
    order_check_.push_back(packed(r->ref()));
    order_source(r->transform(), order_check_);
  }
  // Keeping the old order also keeps the rectangles stored in its chains. Before the first build
  // order_ is null, so even an empty source leads to an order and callers never get null.
  if (order_ && order_check_ == order_source_) return order_;
  // Swapping keeps both buffers' storage for later checks.
  order_source_.swap(order_check_);
  std::vector<OrderItem> items;
  if (shown) gather(r->transform(), {}, items);
  std::stable_sort(items.begin(), items.end(), [](const OrderItem& a, const OrderItem& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.index < b.index;
  });
  // A fresh object instead of a change in place, as a caller may still be walking the old one.
  auto out = std::make_shared<Kept>();
  out->widgets.reserve(items.size());
  out->chains.reserve(items.size());
  for (const OrderItem& i : items) {
    out->widgets.push_back(i.widget);
    out->chains.push_back(chain_of(*i.widget));
    out->depths.push_back(i.widget->depth);
  }
  order_ = std::move(out);
  return order_;
}

std::vector<Widget*> UICamera::ordered_widgets() const { return order()->widgets; }

// Goes from the last drawn to the first, so the first match is the top-most. Widgets that are not
// raycast targets are passed over and block nothing.
Widget* UICamera::hit(Vec2 p, Vec2 screen) const {
  const Order order = this->order();
  const std::vector<Widget*>& widgets = order->widgets;
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    if ((*it)->raycast_target && (*it)->contains(p, screen)) return *it;
  return nullptr;
}

// The selection changes before either notice, so selected() already gives the new widget inside
// focus_changed(). The old widget hears of its loss before the new one of its gain.
void UICamera::select(Widget* w) {
  Widget* old = selected_.get();
  if (old == w) return;
  selected_ = w;
  if (old) old->focus_changed(false);
  if (w) w->focus_changed(true);
}

UITouch* UICamera::touch_for(int finger) {
  for (auto& t : touches_)
    if (t->finger == finger) return t.get();
  return nullptr;
}

void UICamera::end_touch(int finger) {
  std::erase_if(touches_, [finger](const auto& t) { return t->finger == finger; });
}

// Began creates the touch, the other phases look it up, and Ended or Canceled removes it. Events
// of a finger with no touch are dropped.
void UICamera::process(const PointerEvent& e, Vec2 screen) {
  switch (e.phase) {
    case PointerPhase::Began: {
      // A finger that comes down again without having been lifted lost its end: cancel it first,
      // so the widget it pressed is released.
      if (UITouch* old = touch_for(e.finger)) process({e.finger, PointerPhase::Canceled, old->last, e.time}, screen);
      // Each touch is allocated on its own, so this reference stays good if the vector grows while
      // a handler runs.
      auto& t = *touches_.emplace_back(std::make_unique<UITouch>());
      t.finger = e.finger;
      t.start = t.position = t.last = e.position;
      Widget* w = hit(e.position, screen);
      t.pressed = w;
      // Pressing empty space or a widget that is not selectable clears the focus.
      select(w && w->selectable() ? w : nullptr);
      // The touch stays listed without a widget, so dragging it onto one later presses and clicks
      // nothing.
      if (!w) return;
      TouchScope scope(&t);
      // pointer_down() may destroy the object, so it is held by a Ref and tested before the
      // message is sent.
      Ref<GameObject> object(&w->game_object());
      w->pointer_down({e.position, {0, 0}, screen});
      if (object) object->send("OnPress", true);
      return;
    }
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
    case PointerPhase::Ended:
    case PointerPhase::Canceled: {
      UITouch* t = touch_for(e.finger);
      if (!t) return;
      t->position = e.position;
      // Measured from the finger's last event, not its start: from (100, 50) to (104, 47) the drag
      // is (4, -3).
      const Vec2 delta = e.position - t->last;
      t->last = e.position;
      // An Ended event that also moved gives its drag before the release; a cancelled one gives
      // none.
      if (Widget* w = t->pressed.get(); w && (delta.x != 0 || delta.y != 0) && e.phase != PointerPhase::Canceled) {
        TouchScope scope(t);
        Ref<GameObject> object(&w->game_object());
        w->drag({e.position, delta, screen});
        if (object) object->send("OnDrag", Vec3(delta.x, delta.y, 0));
      }
      if (e.phase == PointerPhase::Moved || e.phase == PointerPhase::Stationary) return;
      // Read again because the drag handlers may have destroyed the widget.
      if (Widget* w = t->pressed.get()) {
        TouchScope scope(t);
        Ref<Widget> alive(w);
        Ref<GameObject> object(&w->game_object());
        w->pointer_up({e.position, {0, 0}, screen});
        if (object) object->send("OnPress", false);
        // Worked out after the release handlers, so a cancel, a destroyed widget or something
        // newly covering the point prevents the click.
        const bool click = e.phase == PointerPhase::Ended && !t->click_cancelled && alive &&
                           hit(e.position, screen) == alive.get();
        if (click) {
          alive->click();
          if (object) object->send("OnClick");
        }
      }
      // Removed last, since the handlers above reach this touch through current_touch().
      end_touch(e.finger);
      return;
    }
  }
}

void UICamera::update() {
  const Vec2 screen = InputFeed::screen_size();
  // Pointer events go before text, so a press that moves the focus sends this frame's text to the
  // newly selected widget.
  for (const PointerEvent& e : InputFeed::events()) process(e, screen);
  // A selected widget that is hidden gets no text but stays selected.
  if (Widget* w = selected_.get(); w && w->visible()) {
    const std::string& text = InputFeed::typed_text();
    if (!text.empty()) w->receive_text(text);
  }
}

void UICamera::draw(Canvas& canvas, Vec2 screen) {
  const UIRoot* r = root();
  if (!r) return;
  DrawContext ctx{canvas, *r, screen, r->scale(screen)};
  // Holding the pointer keeps this list and its chains alive if a draw() call causes a new order
  // to be made.
  const Order order = this->order();
  for (std::size_t i = 0; i < order->widgets.size(); ++i) {
    Widget* w = order->widgets[i];
    // Set together for each widget, because gui_rect() and the alpha functions use the chain only
    // when drawn is the widget asking.
    ctx.drawn = w;
    ctx.chain = &order->chains[i];
    w->draw(ctx);
  }
}

void UICamera::on_gui() { draw(Canvas::current(), InputFeed::screen_size()); }

}  // namespace engine::ui
