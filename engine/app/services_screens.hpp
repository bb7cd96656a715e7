// The screens the platform services draw on the desktop, in the frame's GUI pass: the video
// overlay (countdown and skip button), the bottom banner, the game-services lists (achievements,
// boards) and dialogs (invitation, friend request) of both platforms' forms, and the second
// platform's sign-in notice. Each frame they are laid out afresh from what the services expose
// (services::current(): the overlay's view, banner_view, the open screen and its lists), so they
// show exactly the services' state and keep none of their own.
//
// Drawing goes through the UI's canvas on layers above the screen fader: a native ad or
// platform dialog sits above the game's picture, fades included. Buttons are fed from the UI's
// pointer feed: the system puts an InputGate in front of the feed's source, sees every pointer
// event first, and while a modal screen (the overlay, a list, a dialog) is open hands the game
// none of them (nor typed text, and no fingers are counted), so nothing under the screen is
// pressed; a finger the game held when the screen opened gets a Canceled, which releases its
// widget without a click. The banner and the notice are not modal and take no touches. Buttons
// click when a finger lifts inside the one it came down in.
//
// The gate wraps the source the feed had when the system was made, or at the start of a later
// frame that finds the gate displaced (a test's ScriptedInput included), and puts it back when
// the system goes. One case it cannot see: an InputSourceScope opened while the gate is in
// place puts the gate back when it closes, still wrapping the scope's source; open such scopes
// before the system is made, or keep their source alive as long as the system.
//
// The system also plugs the renderer into the services when there is one (the window): the
// screen capture's frame grabber reads the finished frame back, and the quality detector gets the
// GL renderer's name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/capture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_feed.hpp"

namespace engine {

class RenderSystem;

// One thing a services screen draws, in top-left screen pixels (the immediate GUI's space).
struct ScreenItem {
  enum class Kind { Box, Label, Button };
  Kind kind = Kind::Box;
  ui::Rect rect;                 // top-left pixels, y down
  Color color = Color::white();  // the fill (boxes, buttons) or the text colour (labels)
  std::string text;
  float font_size = 18;  // pixels
  float align = 0.5f;    // labels: 0 left, 0.5 centre, 1 right
  bool wrap = false;     // labels: wrap at the rectangle's width
  int layer = 0;
  std::string id;                // buttons: "skip", "close", "send", "cancel"
  std::function<void()> action;  // buttons: what a click does
};

// Where each kind of screen draws: above the fader, the banner lowest and the video on top.
inline constexpr int kBannerLayer = ui::Canvas::kFaderLayer + 10;
inline constexpr int kGameScreenLayer = ui::Canvas::kFaderLayer + 20;
inline constexpr int kOverlayLayer = ui::Canvas::kFaderLayer + 30;

inline constexpr double kSignInNoticeSeconds = 3.0;  // real time

// What the services draw on a screen of `screen` pixels this frame, bottom to top (a later
// button wins a click over an earlier one under the same point). Reads services::current().
std::vector<ScreenItem> layout_services_screens(Vec2 screen, bool sign_in_notice);
// True while a screen that takes all pointer input is open (overlay, list or dialog).
bool services_screen_is_modal();

// The pointer feed's source as the game sees it: every event of the real source (`inner`, the
// input service when null) is kept for the services' buttons; the game gets them unless a modal
// screen is open (see the header comment).
class InputGate final : public ui::InputSource {
 public:
  std::vector<ui::PointerEvent> pointer_events() override;
  std::string typed_text() override;
  int touch_count() override;
  Vec2 screen_size() override;

  void set_inner(ui::InputSource* inner) { inner_ = inner; }
  ui::InputSource* inner() const { return inner_; }
  // Whether a modal screen is open right now; by default services_screen_is_modal().
  std::function<bool()> modal = services_screen_is_modal;

  // Every event gathered in frame `frame` of the engine (earlier frames' are dropped).
  std::vector<ui::PointerEvent> take_events(std::uint64_t frame);

 private:
  enum class Owner { Game, Services };
  ui::InputSource& source();
  ui::InputSource* inner_ = nullptr;
  std::unordered_map<int, Owner> owners_;  // fingers down, by who got their Began
  std::unordered_map<int, Vec2> last_;     // their last position (a Canceled is sent there)
  std::vector<ui::PointerEvent> seen_;
  std::uint64_t seen_frame_ = 0;
};

// The engine system that draws the screens in the GUI pass and runs their buttons. It adds
// itself (and the UI's GUI system it draws through) to `engine`; made outside the engine's
// callbacks, as the runner makes its systems.
class ServicesScreens final : public EngineSystem {
 public:
  explicit ServicesScreens(Engine& engine);
  ~ServicesScreens() override;

  void frame_begin() override;  // the gate goes in front of the feed's source again if displaced
  void gui_begin() override;    // clicks of the frame, then the drawing

  // What was drawn in the last GUI pass (for tests and tools).
  const std::vector<ScreenItem>& items() const { return items_; }
  InputGate& gate() { return gate_; }

 private:
  void install_gate();
  void watch_sign_in(double now);
  void handle_clicks(const std::vector<ui::PointerEvent>& events, float screen_height,
                     const std::function<void()>& relayout);
  void draw(const std::vector<ScreenItem>& items);

  InputGate gate_;
  std::vector<ScreenItem> items_;
  std::unordered_map<int, Vec2> down_;      // fingers down on the services' screens: where (top-left)
  const void* game_center_seen_ = nullptr;  // only compared, never followed
  bool authenticated_seen_ = false;
  double notice_until_ = -1;  // real time the sign-in notice shows until
};

// A read-back of the current renderer's finished frame as the capture service takes it; nullopt
// without a renderer or on a device that keeps no pixels.
std::optional<services::RgbImage> grab_rendered_frame();
// Hands the renderer to the current services: the capture's grabber and the quality detector's
// renderer name (local forms only; the fakes are scripted by their tests).
void connect_services_to_renderer(RenderSystem& renderer);

}  // namespace engine
