/*
 * Shows the screens of the local platform services over the game and takes the clicks on them. A
 * layout pass turns the services' present state into a flat list of items, and the same list is
 * used for finding the clicked button and for drawing. InputGate sits in front of the game's input
 * source and splits pointer events by finger between the game and these screens. In gui_begin the
 * frame's events must be pulled through the gate before they are taken from it, and a click leads
 * to a new layout before drawing. The last part passes rendered frames and the renderer's name to
 * the services that use them.
 */
#include "engine/app/services_screens.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/services/services.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/service_input.hpp"

namespace engine {
namespace {

using services::GameScreen;
using ui::Rect;

// The screens are laid out for a 720-pixel-high window and scaled with its height, within
// limits that keep the text readable on a small window and sane on a large one.
float screen_scale(Vec2 screen) { return std::clamp(screen.y / 720.0f, 0.5f, 3.0f); }

// Black at 60 percent, so the game stays visible but darkened behind a panel.
const Color kDim{0, 0, 0, 0.6f};
const Color kPanel{0.11f, 0.12f, 0.14f, 0.97f};
const Color kRowA{0.16f, 0.17f, 0.2f, 1};
const Color kRowB{0.13f, 0.14f, 0.17f, 1};
const Color kButton{0.25f, 0.42f, 0.7f, 1};
const Color kQuietButton{0.3f, 0.3f, 0.33f, 1};
const Color kText = Color::white();
const Color kGrey{0.7f, 0.72f, 0.75f, 1};

// Appends items to the caller's vector, which must outlive this object. Each item is stamped with
// the value `layer` has when it is added, so set `layer` first.
class Items {
 public:
  explicit Items(std::vector<ScreenItem>& out) : out_(out) {}
  int layer = 0;

  void box(Rect r, Color c) { push(item(ScreenItem::Kind::Box, r, c)); }
  // An `align` of 0 means left, 0.5 centred and 1 right. With `wrap` the text breaks at the
  // rectangle's width and starts at its top; without it, it is one line centred in the height.
  void label(Rect r, std::string text, float size, Color c = kText, float align = 0.5f, bool wrap = false) {
    ScreenItem i = item(ScreenItem::Kind::Label, r, c);
    i.text = std::move(text);
    i.font_size = size;
    i.align = align;
    i.wrap = wrap;
    push(std::move(i));
  }
  // The action runs later, from handle_clicks, when the layout functions have long returned. It
  // must not capture their locals by reference, only objects that outlive the item list.
  void button(Rect r, std::string text, float size, std::string id, std::function<void()> action, Color c = kButton) {
    ScreenItem i = item(ScreenItem::Kind::Button, r, c);
    i.text = std::move(text);
    i.font_size = size;
    i.id = std::move(id);
    i.action = std::move(action);
    push(std::move(i));
  }

 private:
  static ScreenItem item(ScreenItem::Kind kind, Rect r, Color c) {
    ScreenItem i;
    i.kind = kind;
    i.rect = r;
    i.color = c;
    return i;
  }
  void push(ScreenItem i) {
    i.layer = layer;
    out_.push_back(std::move(i));
  }
  std::vector<ScreenItem>& out_;
};

// 45 -> "45%", 33.35 -> "33.3%": cut, not rounded, so that 99.96 never reads as a full 100.
std::string percent_text(double percent) {
  // The small addend makes up for binary rounding: 0.29 * 100 is 28.999999999999996, which would
  // be cut to 28.9 without it and now gives 29. It is too small to lift a real 99.96 to the next
  // tenth.
  const double tenths = std::floor(std::clamp(percent, 0.0, 100.0) * 10.0 + 1e-6);
  char buf[32];
  // `tenths` is a whole number here, so the comparison with 0 is exact: 450 prints as "45%" and
  // 333 as "33.3%".
  if (std::fmod(tenths, 10.0) == 0)
    std::snprintf(buf, sizeof buf, "%.0f%%", tenths / 10.0);
  else
    std::snprintf(buf, sizeof buf, "%.1f%%", tenths / 10.0);
  return buf;
}

void overlay(Items& items, const services::OverlayView& view, services::VideoOverlay& video, Vec2 screen) {
  const float s = screen_scale(screen);
  items.layer = kOverlayLayer;
  items.box({0, 0, screen.x, screen.y}, Color(0.02f, 0.02f, 0.03f, 0.94f));
  items.label({0, screen.y * 0.5f - 110 * s, screen.x, 36 * s}, "Video", 26 * s, kGrey);
  items.label({0, screen.y * 0.5f - 70 * s, screen.x, 120 * s}, std::to_string(view.seconds_left), 96 * s);
  const Rect bar{screen.x * 0.2f, screen.y * 0.5f + 80 * s, screen.x * 0.6f, 8 * s};
  items.box(bar, Color(0.25f, 0.25f, 0.28f, 1));
  // The clamp keeps the filled part inside the bar. On a screen 1280 wide the bar is 768 pixels,
  // so a progress of 0.25 fills 192.
  items.box({bar.x, bar.y, bar.width * static_cast<float>(std::clamp(view.progress, 0.0, 1.0)), bar.height}, kGrey);
  // Skip is the overlay's one button, so until the view shows it there is nothing to click.
  if (view.skip_shown) {
    // On a 1280 by 720 screen this runs from x 1080 to 1256, which leaves the same 24 pixels at
    // the right as at the top.
    const Rect skip{screen.x - 200 * s, 24 * s, 176 * s, 56 * s};
    items.button(
        skip, "Skip", 24 * s, "skip", [&video] { video.skip(); }, kQuietButton);
  }
}

// A centred panel over a dimmed screen; returns the panel's rectangle.
Rect panel(Items& items, Vec2 screen, float width, float height) {
  // The layer stays set after the return, so what the caller adds next lands on the panel's layer.
  items.layer = kGameScreenLayer;
  items.box({0, 0, screen.x, screen.y}, kDim);
  const Rect p{(screen.x - width) * 0.5f, (screen.y - height) * 0.5f, width, height};
  items.box(p, kPanel);
  return p;
}

// One line of a list. An empty `right` draws no second label, and `done` turns the text green.
struct Row {
  std::string left, right;
  bool done = false;
};

// The title is placed down from the panel's top and the Close button up from its bottom; the rows
// share what is left between them.
void list_screen(Items& items, Vec2 screen, const std::string& title, const std::vector<Row>& rows,
                 const std::string& empty_text, services::LocalGameScreens& screens) {
  const float s = screen_scale(screen);
  const float width = std::min(screen.x * 0.9f, 640 * s);
  const Rect p = panel(items, screen, width, screen.y * 0.86f);
  const float pad = 20 * s, row_h = 44 * s, title_h = 56 * s, close_h = 52 * s;
  items.label({p.x, p.y + pad, p.width, title_h}, title, 32 * s);
  const float top = p.y + pad + title_h + 8 * s;
  const float bottom = p.y + p.height - pad - close_h - 12 * s;
  // At 1280 by 720 there are 451.2 pixels between top and bottom, which at 44 a row fits 10 rows.
  // The minimum of 1 keeps `fit - 1` below from going negative in a very low window.
  const int fit = std::max(1, static_cast<int>((bottom - top) / row_h));
  std::vector<Row> shown;
  if (rows.empty()) {
    shown.push_back({empty_text, ""});
  } else if (static_cast<int>(rows.size()) <= fit) {
    shown = rows;
  } else {
    // No scrolling on the desktop form: the rows that do not fit are counted in the last one.
    shown.assign(rows.begin(), rows.begin() + (fit - 1));
    // The count is taken before the push: with 25 rows and room for 10, nine are shown and the
    // last line reads "and 16 more".
    shown.push_back({"and " + std::to_string(rows.size() - shown.size()) + " more", ""});
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The box is a little lower than the row's pitch, which leaves a gap between rows.
    const Rect r{p.x + pad, top + static_cast<float>(i) * row_h, p.width - 2 * pad, row_h - 4 * s};
    items.box(r, i % 2 ? kRowB : kRowA);
    const Color c = shown[i].done ? Color(0.55f, 0.9f, 0.55f, 1) : kText;
    items.label({r.x + 12 * s, r.y, r.width * 0.7f, r.height}, shown[i].left, 20 * s, c, 0);
    if (!shown[i].right.empty())
      items.label({r.x + r.width * 0.7f, r.y, r.width * 0.3f - 12 * s, r.height}, shown[i].right, 20 * s, c, 1);
  }
  const Rect close{p.x + (p.width - 200 * s) * 0.5f, p.y + p.height - pad - close_h, 200 * s, close_h};
  items.button(close, "Close", 22 * s, "close", [&screens] { screens.close_screen(); });
}

// Shared by the game services and the game center, as both keep the same kind of screens object.
// Any other screen adds nothing here and is left to the caller.
void game_lists(Items& items, Vec2 screen, services::LocalGameScreens& screens) {
  if (screens.screen() == GameScreen::Achievements) {
    std::vector<Row> rows;
    for (const services::AchievementEntry& a : screens.achievement_list())
      rows.push_back({a.id, percent_text(a.percent), a.unlocked});
    list_screen(items, screen, "Achievements", rows, "No achievements yet", screens);
  } else if (screens.screen() == GameScreen::Leaderboards) {
    std::vector<Row> rows;
    for (const services::ScoreEntry& e : screens.leaderboard_list()) rows.push_back({e.board, std::to_string(e.best)});
    list_screen(items, screen, "Leaderboards", rows, "No scores yet", screens);
  }
}

// A dialog with a title, a message and two buttons: the first sends, the second cancels.
void dialog(Items& items, Vec2 screen, const std::string& title, const std::string& message, const std::string& detail,
            const std::string& send_text, std::function<void(bool)> answer) {
  const float s = screen_scale(screen);
  const Rect p = panel(items, screen, std::min(screen.x * 0.9f, 560 * s), std::min(screen.y * 0.9f, 320 * s));
  const float pad = 24 * s, button_h = 52 * s;
  items.label({p.x + pad, p.y + pad, p.width - 2 * pad, 44 * s}, title, 28 * s);
  items.label({p.x + pad, p.y + pad + 56 * s, p.width - 2 * pad, 120 * s}, message, 20 * s, kText, 0.5f, true);
  if (!detail.empty())
    items.label({p.x + pad, p.y + p.height - pad - button_h - 40 * s, p.width - 2 * pad, 28 * s}, detail, 16 * s,
                kGrey);
  // Three paddings, left, middle and right, come off before halving: a 560 wide panel with padding
  // 24 has two buttons of 244.
  const float bw = (p.width - 3 * pad) * 0.5f, by = p.y + p.height - pad - button_h;
  // Each button holds its own copy of `answer`, so neither depends on this call's parameter.
  items.button({p.x + pad, by, bw, button_h}, send_text, 22 * s, "send", [answer] { answer(true); });
  items.button(
      {p.x + 2 * pad + bw, by, bw, button_h}, "Cancel", 22 * s, "cancel", [answer] { answer(false); }, kQuietButton);
}

// Has no button, so it takes no clicks.
void top_notice(Items& items, Vec2 screen, const std::string& text) {
  const float s = screen_scale(screen);
  items.layer = kGameScreenLayer;
  const Rect r{(screen.x - 320 * s) * 0.5f, 16 * s, 320 * s, 48 * s};
  items.box(r, kPanel);
  items.label(r, text, 20 * s);
}

}  // namespace

// Order matters: handle_clicks searches the list from its end, so what is added later wins a click
// where buttons overlap. The casts give null for a missing service or another implementation,
// which then adds nothing.
std::vector<ScreenItem> layout_services_screens(Vec2 screen, bool sign_in_notice) {
  std::vector<ScreenItem> out;
  Items items(out);
  services::Services& set = services::current();
  if (set.banner) {
    const services::BannerView b = set.banner->banner_view(static_cast<int>(screen.x), static_cast<int>(screen.y));
    if (b.visible) {
      items.layer = kBannerLayer;
      const Rect r{static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.width),
                   static_cast<float>(b.height)};
      items.box(r, Color(0.93f, 0.6f, 0.2f, 1));
      items.label(r, "Dunebrawl", r.height * 0.5f, Color(0.15f, 0.08f, 0.02f, 1));
    }
  }
  if (auto* game = dynamic_cast<services::LocalGameServices*>(set.game.get())) {
    game_lists(items, screen, game->screens());
    if (game->screens().screen() == GameScreen::Invitation && game->pending_invitation()) {
      // The texts are copied into the items, so the finished list does not refer to the
      // invitation.
      const services::Invitation& inv = *game->pending_invitation();
      dialog(items, screen, inv.title, inv.message, inv.deep_link,
             inv.call_to_action.empty() ? "Send" : inv.call_to_action,
             [game](bool send) { game->answer_invitation(send); });
    }
  }
  if (auto* center = dynamic_cast<services::LocalGameCenter*>(set.game_center.get())) {
    game_lists(items, screen, center->screens());
    if (center->screens().screen() == GameScreen::FriendRequest)
      dialog(items, screen, "Friend request", "Send a friend request?", "", "Send",
             [center](bool send) { center->answer_friend_request(send); });
  }
  // Above the lists and their dimming, as the platform's own notice slides over everything.
  if (sign_in_notice) top_notice(items, screen, "Signed in");
  if (auto* video = dynamic_cast<services::LocalVideoAds*>(set.video.get())) {
    const services::OverlayView view = video->overlay().view();
    if (view.visible) overlay(items, view, video->overlay(), screen);
  }
  return out;
}

// The banner and the sign-in notice do not count as modal, as neither has anything to press. A new
// screen with buttons in the layout above needs its own test here.
bool services_screen_is_modal() {
  services::Services& set = services::current();
  if (auto* video = dynamic_cast<services::LocalVideoAds*>(set.video.get()); video && video->overlay().playing())
    return true;
  if (auto* game = dynamic_cast<services::LocalGameServices*>(set.game.get());
      game && game->screens().screen() != GameScreen::None)
    return true;
  if (auto* center = dynamic_cast<services::LocalGameCenter*>(set.game_center.get());
      center && center->screens().screen() != GameScreen::None)
    return true;
  return false;
}

// ---- InputGate

ui::InputSource& InputGate::source() { return inner_ ? *inner_ : ui::service_input(); }
std::string InputGate::typed_text() {
  std::string text = source().typed_text();  // taken either way, so it does not wait for later
  return modal && modal() ? std::string() : text;
}
// With no `modal` function set, the gate acts as if no screen were open.
int InputGate::touch_count() { return modal && modal() ? 0 : source().touch_count(); }
Vec2 InputGate::screen_size() { return source().screen_size(); }

// A finger's owner is chosen when it goes down and kept until it lifts, so the release of a press
// that closed a screen does not reach the game. The exception is a game finger that is still down
// when a screen opens: it is taken over.
std::vector<ui::PointerEvent> InputGate::pointer_events() {
  std::vector<ui::PointerEvent> events = source().pointer_events();
  const Engine* engine = Engine::current_or_null();
  const std::uint64_t frame = engine ? engine->time().frame_count : 0;
  // Events kept for the screens pile up over several calls in one frame and are dropped when a new
  // frame starts, taken or not. Without an engine, the frame counts as 0.
  if (frame != seen_frame_) {
    seen_.clear();
    seen_frame_ = frame;
  }
  const bool is_modal = modal && modal();
  std::vector<ui::PointerEvent> to_game;
  to_game.reserve(events.size());
  for (const ui::PointerEvent& e : events) {
    // A finger already down when the gate came in front counts as the game's.
    const auto owner = owners_.try_emplace(e.finger, Owner::Game).first;
    const bool ends = e.phase == ui::PointerPhase::Ended || e.phase == ui::PointerPhase::Canceled;
    if (e.phase == ui::PointerPhase::Began) {
      // A new press sets the owner afresh, even when the finger's earlier release was missed.
      owners_[e.finger] = is_modal ? Owner::Services : Owner::Game;
    } else if (owner->second == Owner::Game && is_modal) {
      // The game held this finger when the screen opened: let go of it without a click.
      owner->second = Owner::Services;
      // The cancel carries the last position passed on, so the game sees no jump. Example: pressed
      // at (100, 200), then moved to (110, 200) with a screen now open: the game gets Canceled at
      // (100, 200), and the finger's later events go to the screens.
      to_game.push_back(
          {e.finger, ui::PointerPhase::Canceled, last_.count(e.finger) ? last_[e.finger] : e.position, e.time});
      // The `continue` skips the common clean-up below, so a finger that lifts in this same event
      // is forgotten here.
      if (ends) {
        owners_.erase(e.finger);
        last_.erase(e.finger);
      }
      continue;
    }
    if (owners_[e.finger] == Owner::Services)
      seen_.push_back(e);
    else
      to_game.push_back(e);
    if (ends) {
      owners_.erase(e.finger);
      last_.erase(e.finger);
    } else {
      last_[e.finger] = e.position;
    }
  }
  return to_game;
}

// Gives out events only for the frame they were gathered in. The swap empties the store, so a
// second call in the same frame returns nothing and no click counts twice.
std::vector<ui::PointerEvent> InputGate::take_events(std::uint64_t frame) {
  std::vector<ui::PointerEvent> out;
  if (frame == seen_frame_) out.swap(seen_);
  return out;
}

// ---- ServicesScreens

ServicesScreens::ServicesScreens(Engine& engine) {
  ui::install_gui(engine);
  engine.add_system(this);
  install_gate();
  // An engine without a renderer skips this and leaves the services unconnected.
  if (RenderSystem* renderer = engine.get_system<RenderSystem>()) connect_services_to_renderer(*renderer);
}

ServicesScreens::~ServicesScreens() {
  // The gate dies with this object, so the feed gets the inner source back. When another source
  // has been set since, the feed is left alone.
  if (ui::InputFeed::source() == &gate_) ui::InputFeed::set_source(gate_.inner());
}

void ServicesScreens::install_gate() {
  ui::InputSource* current = ui::InputFeed::source();
  // Without this return the gate would become its own inner source, and source() would call itself
  // without end.
  if (current == &gate_) return;
  gate_.set_inner(current);
  ui::InputFeed::set_source(&gate_);
}

// Repeated here because another source may have been set since, which would send input past the
// gate.
void ServicesScreens::frame_begin() { install_gate(); }

// Looks for the change from signed out to signed in. While the sign-in lasts the deadline is not
// moved, so the notice goes away by itself; a missing center counts as signed out.
void ServicesScreens::watch_sign_in(double now) {
  services::GameCenter* center = services::current().game_center.get();
  const bool authenticated = center && center->is_authenticated();
  if (center != game_center_seen_) {  // another set of services: its sign-in is news
    game_center_seen_ = center;
    authenticated_seen_ = false;
  }
  if (authenticated && !authenticated_seen_) notice_until_ = now + kSignInNoticeSeconds;
  authenticated_seen_ = authenticated;
}

void ServicesScreens::gui_begin() {
  Engine* engine = attached_engine();
  if (!engine) return;
  // A failure in the services is logged and costs this frame's screens, but does not stop the
  // game's frame.
  try {
    const Vec2 screen = ui::InputFeed::screen_size();
    ui::InputFeed::events();  // makes sure this frame's input went through the gate
    const double now = engine->time().real_time;
    watch_sign_in(now);
    // Laid out before the clicks are handled, since handle_clicks looks for buttons in items_.
    items_ = layout_services_screens(screen, now < notice_until_);
    const std::vector<ui::PointerEvent> events = gate_.take_events(engine->time().frame_count);
    // A click changes what is shown: the next event and the drawing see the new layout.
    handle_clicks(events, screen.y, [&] { items_ = layout_services_screens(screen, now < notice_until_); });
    draw(items_);
  } catch (const std::exception& e) {
    log::error(std::string("services screens: ") + e.what());
  }
}

// A click is a press and a release by one finger on the same button. It reads items_ directly,
// which `relayout` replaces between events.
void ServicesScreens::handle_clicks(const std::vector<ui::PointerEvent>& events, float screen_height,
                                    const std::function<void()>& relayout) {
  for (const ui::PointerEvent& e : events) {
    // Pointer positions count y from the bottom and the layout from the top: on a 720 high screen,
    // y 700 becomes 20.
    const Vec2 p{e.position.x, screen_height - e.position.y};
    if (e.phase == ui::PointerPhase::Began) {
      down_[e.finger] = p;
      continue;
    }
    // Moves do not change the stored point, so it stays where the press began.
    if (e.phase == ui::PointerPhase::Moved || e.phase == ui::PointerPhase::Stationary) continue;
    const auto it = down_.find(e.finger);
    // A finger taken over from the game has no press recorded here, so its release clicks nothing.
    if (it == down_.end()) continue;
    const Vec2 start = it->second;
    down_.erase(it);
    // A canceled press has been forgotten by now and ends without a click.
    if (e.phase != ui::PointerPhase::Ended) continue;
    // The top-most button under the point takes the click, as it is the one seen there.
    for (auto i = items_.rbegin(); i != items_.rend(); ++i) {
      if (i->kind != ScreenItem::Kind::Button || !i->rect.contains(p)) continue;
      // Pressing on one button and letting go on another does nothing, and the search still stops,
      // so a button underneath is not clicked instead.
      if (i->rect.contains(start) && i->action) {
        // Copied, so that the running action does not depend on its item staying in the list.
        const std::function<void()> action = i->action;
        const std::string id = i->id;
        // Caught here so that one failing action skips neither the new layout nor the remaining
        // events.
        try {
          action();
        } catch (const std::exception& ex) {
          log::error("services screens: the " + id + " button threw: " + ex.what());
        }
        relayout();  // `i` is gone from here on
      }
      break;
    }
  }
}

// The items are in screen pixels, so they are drawn under an identity matrix. The canvas is
// shared, which is why its matrix and layer are put back at the end.
void ServicesScreens::draw(const std::vector<ScreenItem>& items) {
  ui::Canvas& canvas = ui::Canvas::current();
  const ui::Mat3x2 matrix = canvas.matrix;
  const int layer = canvas.layer;
  canvas.matrix = ui::Mat3x2(1.0f);
  text::TextService& text = text::TextService::shared();
  auto draw_text = [&](const ScreenItem& i, float align, bool wrap) {
    if (i.text.empty()) return;
    auto layout = text.layout(i.text, i.font_size, wrap ? i.rect.width : 0);
    const float y = wrap ? i.rect.y : i.rect.y + (i.rect.height - layout->height) * 0.5f;
    // A button's own colour fills its box, so its text takes the common text colour.
    canvas.draw_text(text, *layout, {i.rect.x, y}, 1.0f, i.kind == ScreenItem::Kind::Button ? kText : i.color, align,
                     i.rect.width);
  };
  for (const ScreenItem& i : items) {
    canvas.layer = i.layer;
    switch (i.kind) {
      case ScreenItem::Kind::Box:
        canvas.fill_rect(i.rect, i.color);
        break;
      case ScreenItem::Kind::Label:
        draw_text(i, i.align, i.wrap);
        break;
      case ScreenItem::Kind::Button: {
        bool pressed = false;
        // Tests where the press began, not where the finger is now, so the button stays lit while
        // the finger slides off.
        for (const auto& [finger, p] : down_) pressed = pressed || i.rect.contains(p);
        const Color c = pressed ? Color(i.color.r * 1.3f, i.color.g * 1.3f, i.color.b * 1.3f, i.color.a) : i.color;
        canvas.fill_rect(i.rect, c);
        draw_text(i, 0.5f, false);
        break;
      }
    }
  }
  canvas.layer = layer;
  canvas.matrix = matrix;
}

// ---- the renderer's part

std::optional<services::RgbImage> grab_rendered_frame() {
  RenderSystem* renderer = RenderSystem::current();
  Image frame;
  if (!renderer || !renderer->read_screen(frame)) return std::nullopt;
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  // A negative size turns into a huge count in the casts above, so the sizes are tested before
  // `pixels` is relied on. The last test keeps the copy loop inside the buffer.
  if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() < pixels * 4) return std::nullopt;
  services::RgbImage out;
  out.width = frame.width;
  out.height = frame.height;
  out.rgb.resize(pixels * 3);
  // Drops every fourth byte, the alpha: a 2 by 1 frame goes from 8 bytes to 6.
  for (std::size_t i = 0; i < pixels; ++i) {
    out.rgb[i * 3 + 0] = frame.rgba[i * 4 + 0];
    out.rgb[i * 3 + 1] = frame.rgba[i * 4 + 1];
    out.rgb[i * 3 + 2] = frame.rgba[i * 4 + 2];
  }
  return out;
}

// Works on the services current at the time of the call, so a set put in place later needs another
// call. Services of another implementation are skipped.
void connect_services_to_renderer(RenderSystem& renderer) {
  services::Services& set = services::current();
  // The grabber looks the renderer up each time, so it never outlives the window's renderer.
  if (auto* capture = dynamic_cast<services::LocalScreenCapture*>(set.capture.get()))
    capture->set_grabber(grab_rendered_frame);
  if (auto* quality = dynamic_cast<services::LocalQualityDetector*>(set.quality.get()))
    quality->set_renderer(renderer.device().renderer_name());
}

}  // namespace engine
