/*
 * Fits, enlarges and draws pieces of the older screens, and shows a frame rate. The functions in
 * `older` only compute numbers or text; the components read the screen size or clock, call them
 * and write the results to scene objects. The layout corrections run once at creation or start,
 * while the rotated texture and the frame rate work continuously. Unset references are skipped, so
 * a partly filled scene still gets the rest of its layout.
 */
#include "game/menu/older_layout.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/input_feed.hpp"

namespace game {

namespace older {

// The negative half sizes put the middle of the rectangle at the origin: 1024 x 768 gives {-512,
// -384, 1024, 768}.
engine::ui::Rect fit_inset(int width, int height) {
  // Integer division rounds toward zero: 1081 gives -540.
  return {static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)), static_cast<float>(width),
          static_cast<float>(height)};
}

std::optional<DialRow> dial_row(int width) {
  switch (width) {
    case 2048:
      return DialRow{0.43f, false, 2, 2};
    case 1024:
      return DialRow{0.42f, false, 1, 1};
    case 1136:
      return DialRow{0.41f, true, 1.18f, 1};
    case 960:
      return DialRow{0.41f, true, 1, 1};
    default:
      return std::nullopt;
  }
}

// The index moves only when a frame is handed out. With two frames, calls from 0 return 0, then 1,
// then none, and the index stays at 2. The negative test comes first because the cast would turn
// -1 into a huge number.
std::optional<std::size_t> next_frame(int& index, std::size_t frame_count) {
  if (index < 0 || static_cast<std::size_t>(index) >= frame_count) return std::nullopt;
  return static_cast<std::size_t>(index++);
}

// Position and size grow together, so a centred inset stays centred: {-10, -5, 20, 10} becomes
// {-20, -10, 40, 20}.
engine::ui::Rect doubled(const engine::ui::Rect& r) { return {r.x * 2, r.y * 2, r.width * 2, r.height * 2}; }

std::string fps_text(double frames, double seconds) {
  const double fps = frames / seconds;
  // 60 frames in 1 second give 60 fps and "16.7ms 60.00FPS". The lower bound keeps a rate of 0
  // from causing a division by zero.
  const double ms = 1000.0 / std::max(fps, 0.00001);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1fms %.2fFPS", ms, fps);
  return buf;
}

}  // namespace older

namespace {

engine::Vec2 screen_size() { return engine::ui::InputFeed::screen_size(); }

}  // namespace

void BackGroundFitToScreenOld::start() {
  const engine::Vec2 s = screen_size();
  if (engine::ui::ScreenTexture* t = Myself.get())
    t->pixel_inset = older::fit_inset(static_cast<int>(s.x), static_cast<int>(s.y));
}

void iPadDetectCorrect::awake() {
  const int w = static_cast<int>(screen_size().x), h = static_cast<int>(screen_size().y);
  engine::log::debug("Screen.width = " + std::to_string(w) + "Screen.height = " + std::to_string(h));
  const std::optional<older::DialRow> row = older::dial_row(w);
  if (!row) return;
  engine::log::debug("Screen.width = " + std::to_string(w));
  if (engine::ui::ScreenTexture* frame = HeatometerGUI.get()) {
    engine::Vec3 p = frame->transform().position();
    p.y = row->frame_y;
    frame->transform().set_position(p);
  }
  auto place = [&](engine::TransformRef& dial, float x, float y) {
    engine::Transform* t = dial.get();
    if (!t) return;
    engine::Vec3 p = t->position();
    // The factor scales the configured value, not the current position. At width 1136 a configured
    // x of 0.5 is placed at 0.59; y has factor 1 there and is used as given.
    if (x != 0) p.x = x * row->x_factor;
    if (y != 0) p.y = y * row->y_factor;
    t->set_position(p);
  };
  if (row->hi_res) {
    place(heatometer, HiResheatometerposx, HiResheatometerposy);
    place(speedometer, HiResspeedometerposx, HiResspeedometerposy);
  } else {
    place(heatometer, heatometerposx, heatometerposy);
    place(speedometer, speedometerposx, speedometerposy);
  }
}

void iPhoneHiResDetectCorrect::awake() { Correct(); }

void iPhoneHiResDetectCorrect::Correct() {
  if (screen_size().x <= 500) return;
  if (!Difframes.empty()) {
    for (auto& ref : DifTextures) {
      engine::ui::ScreenTexture* t = ref.get();
      // An empty reference is passed over before next_frame is called, so it uses up no frame and
      // the next texture gets it.
      if (!t) continue;
      const std::optional<std::size_t> frame = older::next_frame(i, Difframes.size());
      if (!frame) continue;  // the frames have run out: this texture is left as it is
      t->texture = Difframes[*frame];
      t->pixel_inset = older::doubled(t->pixel_inset);
    }
  }
  if (sameframe) {
    for (auto& ref : sameTextures) {
      if (engine::ui::ScreenTexture* t = ref.get()) {
        t->texture = sameframe;
        t->pixel_inset = older::doubled(t->pixel_inset);
      }
    }
  }
}

RotatableGuiItem::RotatableGuiItem() { on("UpdateSettings", &RotatableGuiItem::UpdateSettings); }

// Centres the rectangle on the local position: (200, 100) with size 128 x 128 gives a corner of
// (136, 36) and a pivot of (200, 100). Call it after a move or a resize, since on_gui draws from
// these cached values; `angle` is read at each draw and needs no call.
void RotatableGuiItem::UpdateSettings() {
  const engine::Vec3 p = transform().local_position();
  pos = {p.x, p.y};
  rect = {pos.x - size.x / 2, pos.y - size.y / 2, size.x, size.y};
  pivot = rect.center();
}

void RotatableGuiItem::start() { UpdateSettings(); }

void RotatableGuiItem::on_gui() {
  if (!texture) return;
  namespace gui = engine::ui::gui;
  // The GUI matrix is shared state, so it is kept and put back; otherwise whatever is drawn next
  // would be rotated too.
  const engine::ui::Mat3x2 kept = gui::matrix();
  gui::rotate_around_pivot(angle, pivot);
  gui::draw_texture(rect, *texture);
  gui::set_matrix(kept);
}

void ShowFps::start() {
  lastInterval = engine::Time::real_time_since_startup();
  frames = 0;
}

void ShowFps::update() {
  ++frames;
  const double t = engine::Time::real_time_since_startup();
  // The frame that crosses the limit overshoots it, so the rate is taken over the time that really
  // passed: 90 frames in 1.5 seconds give 60 fps.
  if (!(t > lastInterval + updateInterval)) return;
  // The display is made when the first text is due, and again after on_disable has cleared the
  // reference.
  if (!gui) {
    engine::GameObject* display = engine().create_object("FPS Display");
    display->transform().set_position({0, 0, 0});
    auto* text = display->add_component<engine::ui::ScreenText>();
    text->pixel_offset = {5, 55};
    gui = text;
  }
  gui->text = older::fps_text(frames, t - lastInterval);
  frames = 0;
  lastInterval = t;
}

void ShowFps::on_disable() {
  // When the scene or this object is going, the display goes with it; only a plain disable
  // takes it away (at the end of this frame, or at once outside one).
  engine::ui::ScreenText* text = gui.get();
  // The raw pointer is taken first because the reference is emptied here, which lets a later
  // update build a new display.
  gui.reset();
  if (text && !game_object().destroy_marked() && !text->game_object().destroy_marked())
    engine().destroy(&text->game_object());
}

}  // namespace game
