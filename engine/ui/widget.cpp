#include "engine/ui/widget.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine::ui {
namespace {

UITouch*& current_touch_slot() {
  static UITouch* t = nullptr;
  return t;
}

// Sets the current touch for the duration of one handler call.
class TouchScope {
 public:
  explicit TouchScope(UITouch* t) : previous_(current_touch_slot()) { current_touch_slot() = t; }
  ~TouchScope() { current_touch_slot() = previous_; }
  TouchScope(const TouchScope&) = delete;
  TouchScope& operator=(const TouchScope&) = delete;

 private:
  UITouch* previous_;
};

}  // namespace

// ---- Widget

float Widget::inherited_alpha() const {
  float a = 1;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const Panel* p : t->game_object().get_components<Panel>()) a *= p->group_alpha;
    if (t->game_object().get_component<UIRoot>()) break;
  }
  return a;
}

Color Widget::final_color() const {
  Color c = color;
  c.a *= inherited_alpha();
  return c;
}

Vec2 Widget::local_position() const {
  const Vec3& p = transform().local_position();
  return {p.x, p.y};
}

void Widget::set_local_position(Vec2 p) {
  const Vec3 old = transform().local_position();
  transform().set_local_position({p.x, p.y, old.z});
}

void Widget::anchor_to(Anchor a, Vec2 offset) {
  anchor = a;
  pivot = anchor_fraction(a);
  set_local_position(offset);
}

UIRoot* Widget::root() const { return game_object().get_component_in_parent<UIRoot>(true); }

Rect Widget::screen_rect(Vec2 screen) const {
  const UIRoot* r = root();
  if (!r) return {};
  const Vec3 local = r->transform().inverse_transform_point(transform().position());
  Vec2 pos{local.x, local.y};
  // Anchors of this widget and the widgets above it move the whole branch.
  for (const Transform* t = &transform(); t && t != &r->transform(); t = t->parent())
    for (const Widget* w : t->game_object().get_components<Widget>())
      if (w->anchor != Anchor::None) pos += r->anchor_point(w->anchor, screen);
  const Vec3 ws = transform().lossy_scale();
  const Vec3 rs = r->transform().lossy_scale();
  const Vec2 sz{size.x * (rs.x != 0 ? ws.x / rs.x : 1), size.y * (rs.y != 0 ? ws.y / rs.y : 1)};
  const Vec2 lower_left = pos - Vec2(sz.x * pivot.x, sz.y * pivot.y);
  const float k = r->scale(screen);
  const Vec2 s = r->to_screen(lower_left, screen);
  return {s.x, s.y, sz.x * k, sz.y * k};
}

Rect Widget::gui_rect(const DrawContext& ctx) const { return flip_y(screen_rect(ctx.screen), ctx.screen.y); }

void Panel::draw(const DrawContext& ctx) {
  const Color c = final_color();
  if (c.a > 0) ctx.canvas.fill_rect(gui_rect(ctx), c);
}

// ---- UIRoot

float UIRoot::scale(Vec2 screen) const {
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

Vec2 UIRoot::visible_size(Vec2 screen) const {
  const float k = scale(screen);
  return k > 0 ? screen / k : virtual_size;
}

Vec2 UIRoot::anchor_point(Anchor a, Vec2 screen) const { return anchor_offset(a, visible_size(screen), safe_margin); }

Vec2 UIRoot::to_screen(Vec2 ui, Vec2 screen) const { return screen * 0.5f + ui * scale(screen); }

Vec2 UIRoot::to_ui(Vec2 p, Vec2 screen) const {
  const float k = scale(screen);
  return k > 0 ? (p - screen * 0.5f) / k : Vec2(0);
}

// ---- UICamera

UIRoot* UICamera::root() const { return game_object().get_component_in_parent<UIRoot>(true); }

UICamera* UICamera::find() { return find_object_of_type<UICamera>(); }

UITouch* UICamera::current_touch() { return current_touch_slot(); }

void cancel_click() {
  if (UITouch* t = current_touch_slot()) t->click_cancelled = true;
}

std::vector<Widget*> UICamera::ordered_widgets() const {
  struct Item {
    std::vector<int> key;
    std::size_t index;
    Widget* widget;
  };
  std::vector<Item> items;
  const UIRoot* r = root();
  if (!r || !r->game_object().active_in_hierarchy()) return {};
  std::function<void(const Transform&, const std::vector<int>&)> walk = [&](const Transform& t,
                                                                            const std::vector<int>& path) {
    const GameObject& g = t.game_object();
    if (!g.active_self()) return;
    std::vector<int> child_path = path;
    for (Widget* w : g.get_components<Widget>()) {
      if (!w->enabled()) continue;
      std::vector<int> key = path;
      key.push_back(w->depth);
      items.push_back({key, items.size(), w});
      if (dynamic_cast<Panel*>(w)) child_path = key;
    }
    for (const Transform* c : t.children()) walk(*c, child_path);
  };
  walk(r->transform(), {});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.index < b.index;
  });
  std::vector<Widget*> out;
  out.reserve(items.size());
  for (const Item& i : items) out.push_back(i.widget);
  return out;
}

Widget* UICamera::hit(Vec2 p, Vec2 screen) const {
  const std::vector<Widget*> order = ordered_widgets();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->raycast_target && (*it)->contains(p, screen)) return *it;
  return nullptr;
}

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

void UICamera::process(const PointerEvent& e, Vec2 screen) {
  switch (e.phase) {
    case PointerPhase::Began: {
      // A finger that comes down again without having been lifted lost its end: cancel it first,
      // so the widget it pressed is released.
      if (UITouch* old = touch_for(e.finger)) process({e.finger, PointerPhase::Canceled, old->last, e.time}, screen);
      auto& t = *touches_.emplace_back(std::make_unique<UITouch>());
      t.finger = e.finger;
      t.start = t.position = t.last = e.position;
      Widget* w = hit(e.position, screen);
      t.pressed = w;
      select(w && w->selectable() ? w : nullptr);
      if (!w) return;
      TouchScope scope(&t);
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
      const Vec2 delta = e.position - t->last;
      t->last = e.position;
      if (Widget* w = t->pressed.get(); w && (delta.x != 0 || delta.y != 0) && e.phase != PointerPhase::Canceled) {
        TouchScope scope(t);
        Ref<GameObject> object(&w->game_object());
        w->drag({e.position, delta, screen});
        if (object) object->send("OnDrag", Vec3(delta.x, delta.y, 0));
      }
      if (e.phase == PointerPhase::Moved || e.phase == PointerPhase::Stationary) return;
      if (Widget* w = t->pressed.get()) {
        TouchScope scope(t);
        Ref<Widget> alive(w);
        Ref<GameObject> object(&w->game_object());
        w->pointer_up({e.position, {0, 0}, screen});
        if (object) object->send("OnPress", false);
        const bool click = e.phase == PointerPhase::Ended && !t->click_cancelled && alive &&
                           hit(e.position, screen) == alive.get();
        if (click) {
          alive->click();
          if (object) object->send("OnClick");
        }
      }
      end_touch(e.finger);
      return;
    }
  }
}

void UICamera::update() {
  const Vec2 screen = InputFeed::screen_size();
  for (const PointerEvent& e : InputFeed::events()) process(e, screen);
  if (Widget* w = selected_.get(); w && w->visible()) {
    const std::string& text = InputFeed::typed_text();
    if (!text.empty()) w->receive_text(text);
  }
}

void UICamera::draw(Canvas& canvas, Vec2 screen) {
  const UIRoot* r = root();
  if (!r) return;
  DrawContext ctx{canvas, *r, screen, r->scale(screen)};
  for (Widget* w : ordered_widgets()) w->draw(ctx);
}

void UICamera::on_gui() { draw(Canvas::current(), InputFeed::screen_size()); }

}  // namespace engine::ui
