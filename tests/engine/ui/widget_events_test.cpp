// Where widgets are on the screen for different window sizes, and which widget the pointer's
// events go to: the top one under the finger, clicks cancelled by drags, bound methods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {
namespace {

void tap(UICamera& cam, Vec2 at, Vec2 screen, int finger = 0) {
  cam.process({finger, PointerPhase::Began, at}, screen);
  cam.process({finger, PointerPhase::Ended, at}, screen);
}

class WidgetEvents : public testing::Test {
 protected:
  Engine engine;
  UiRootParts ui = make_ui_root(engine, {1280, 720});
};

struct HitCase {
  const char* name;
  Vec2 screen;
  Vec2 point;            // bottom-left pixels
  const char* expected;  // object name, or "" for nothing
};

class WidgetHits : public testing::TestWithParam<HitCase> {};

// A "Play" button right of and below the centre, and a "Back" button in the top-left corner, on
// the 1280x720 canvas fitted to three phone shapes.
TEST_P(WidgetHits, PointsLandOnTheWidgetDrawnThere) {
  Engine engine;
  UiRootParts ui = make_ui_root(engine);
  Button* play = add_widget<Button>(ui.parent(), "Play", {300, -200});
  play->size = {200, 80};
  Button* back = add_widget<Button>(ui.parent(), "Back");
  back->size = {100, 60};
  back->anchor_to(Anchor::TopLeft);
  const HitCase& c = GetParam();
  Widget* hit = ui.camera->hit(c.point, c.screen);
  EXPECT_EQ(hit ? hit->game_object().name : std::string(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeScreens, WidgetHits,
    testing::Values(
        // 1280x720: one virtual pixel is one screen pixel. Play spans x 840..1040, y 120..200; Back
        // x 24..124, y 636..696, the 24-pixel safe margin in from the corner.
        HitCase{"MidPlayCentre", {1280, 720}, {940, 160}, "Play"},
        HitCase{"MidPlayLowEdgeIn", {1280, 720}, {840, 120}, "Play"},
        HitCase{"MidPlayHighEdgeOut", {1280, 720}, {1040, 160}, ""},
        HitCase{"MidOutsideAbove", {1280, 720}, {940, 205}, ""}, HitCase{"MidBack", {1280, 720}, {30, 690}, "Back"},
        HitCase{"MidMarginIsNotBack", {1280, 720}, {10, 710}, ""},
        // 800x480 (5:3): scaled by the width, 0.625, so the canvas is whole with height to spare.
        // Play spans x 525..650, y 90..140; Back x 15..77.5, y 427.5..465.
        HitCase{"SmallPlayCentre", {800, 480}, {587, 115}, "Play"},
        HitCase{"SmallPlayEdge", {800, 480}, {526, 91}, "Play"}, HitCase{"SmallBelowPlay", {800, 480}, {587, 88}, ""},
        HitCase{"SmallBack", {800, 480}, {20, 460}, "Back"}, HitCase{"SmallMargin", {800, 480}, {10, 470}, ""},
        // 2400x1080 (20:9): scaled by the height, 1.5, with width to spare. Play spans x 1500..1800,
        // y 180..300 around the centre (1200, 540); Back follows the corner: x 36..186, y 954..1044.
        HitCase{"WidePlayCentre", {2400, 1080}, {1650, 240}, "Play"},
        HitCase{"WideWhereMidPlayWas", {2400, 1080}, {940, 160}, ""},
        HitCase{"WideBack", {2400, 1080}, {40, 1040}, "Back"}, HitCase{"WideMargin", {2400, 1080}, {30, 1050}, ""}),
    [](const testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST_F(WidgetEvents, ScreenRectScalesWithTheWindow) {
  Button* b = add_widget<Button>(ui.parent(), "B", {0, 0});
  b->size = {100, 50};
  EXPECT_EQ(b->screen_rect({1280, 720}), Rect(590, 335, 100, 50));
  EXPECT_EQ(b->screen_rect({640, 360}), Rect(295, 167.5f, 50, 25));
  // Fit, the default: a window narrower than the virtual aspect scales by its width; FitHeight
  // would scale by its height and cut the canvas's sides off.
  EXPECT_EQ(b->screen_rect({640, 720}), Rect(295, 347.5f, 50, 25));
  ui.root->scale_mode = ScaleMode::FitHeight;
  EXPECT_EQ(b->screen_rect({640, 720}), Rect(270, 335, 100, 50));
  // Children move with their parents; the pivot picks the rectangle's reference point.
  Button* child = add_widget<Button>(b->transform(), "Child", {10, 20});
  child->size = {10, 10};
  child->pivot = {0, 0};
  ui.root->scale_mode = ScaleMode::FitHeight;
  EXPECT_EQ(child->screen_rect({1280, 720}), Rect(650, 380, 10, 10));
}

TEST_F(WidgetEvents, ClickThroughOverlappingPanelsGoesToTheTopOne) {
  Panel* lower = add_widget<Panel>(ui.parent(), "LowerPanel", {0, 0});
  lower->depth = 1;
  lower->size = {400, 300};
  Panel* upper = add_widget<Panel>(ui.parent(), "UpperPanel", {100, 0});
  upper->depth = 2;
  upper->size = {400, 300};
  // Created first, so hierarchy order alone would put it on top: depth must win.
  Button* below = add_widget<Button>(lower->transform(), "Below", {50, 0});
  below->depth = 50;  // a high depth inside the lower panel does not lift it over the upper one
  below->size = {100, 100};
  Button* above = add_widget<Button>(upper->transform(), "Above", {-50, 0});
  above->size = {100, 100};

  const Vec2 screen{1280, 720};
  const Vec2 overlap = ui.root->to_screen({50, 0}, screen);
  ASSERT_TRUE(below->contains(overlap, screen));
  ASSERT_TRUE(above->contains(overlap, screen));
  tap(*ui.camera, overlap, screen);
  EXPECT_EQ(above->click_count(), 1u);
  EXPECT_EQ(below->click_count(), 0u);

  // The upper panel alone (without a button there) still keeps the click from the lower one.
  above->game_object().set_active(false);
  tap(*ui.camera, overlap, screen);
  EXPECT_EQ(below->click_count(), 0u);
  EXPECT_EQ(ui.camera->hit(overlap, screen), upper);

  // Hidden, it lets the lower panel's button have it.
  upper->hide();
  EXPECT_FALSE(upper->shown());
  tap(*ui.camera, overlap, screen);
  EXPECT_EQ(below->click_count(), 1u);
}

// Records what a button reports, in order.
struct EventLog {
  std::vector<std::string> events;
  void attach(Button& b) {
    b.add_on_pointer_down([this] { events.push_back("down"); });
    b.add_on_pointer_up([this] { events.push_back("up"); });
    b.add_on_press([this](bool p) { events.push_back(p ? "press" : "release"); });
    b.add_on_click([this] { events.push_back("click"); });
    b.add_on_drag([this](Vec2 d) {
      events.push_back("drag " + std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y)));
    });
  }
};

TEST_F(WidgetEvents, ButtonReportsPressDragReleaseAndClick) {
  Button* b = add_widget<Button>(ui.parent(), "B", {0, 0});
  b->size = {200, 200};
  EventLog log;
  log.attach(*b);
  const Vec2 screen{1280, 720}, c{640, 360};
  ui.camera->process({0, PointerPhase::Began, c}, screen);
  EXPECT_TRUE(b->pressed());
  ui.camera->process({0, PointerPhase::Moved, c + Vec2(5, -3)}, screen);
  ui.camera->process({0, PointerPhase::Stationary, c + Vec2(5, -3)}, screen);  // no movement, no drag
  ui.camera->process({0, PointerPhase::Ended, c + Vec2(7, -3)}, screen);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(log.events, (std::vector<std::string>{"press", "down", "drag 5,-3", "drag 2,0", "release", "up", "click"}));
}

TEST_F(WidgetEvents, ReleaseOutsideOrCancelledTouchIsNoClick) {
  Button* b = add_widget<Button>(ui.parent(), "B", {0, 0});
  b->size = {100, 100};
  const Vec2 screen{1280, 720}, c{640, 360};
  ui.camera->process({0, PointerPhase::Began, c}, screen);
  ui.camera->process({0, PointerPhase::Ended, {100, 100}}, screen);
  ui.camera->process({1, PointerPhase::Began, c}, screen);
  ui.camera->process({1, PointerPhase::Canceled, c}, screen);
  EXPECT_EQ(b->click_count(), 0u);
  EXPECT_FALSE(b->pressed());
  b->interactable = false;
  tap(*ui.camera, c, screen);
  EXPECT_EQ(b->click_count(), 0u);
}

// A drag handler as the garage's spin and pan components write it: a component on the dragged
// object that gets "OnDrag" with the delta and tells the kit that this touch is no click.
class DragSpinner final : public Behaviour {
 public:
  DragSpinner() { on("OnDrag", &DragSpinner::OnDrag); }
  void OnDrag(Vec3 delta) {
    cancel_click();
    total += Vec2(delta.x, delta.y);
    ++drags;
  }
  Vec2 total{0};
  int drags = 0;
};

TEST_F(WidgetEvents, DragCancelsTheClickOfTheCurrentTouchOnly) {
  Button* b = add_widget<Button>(ui.parent(), "Truck", {0, 0});
  b->size = {600, 400};
  auto* spinner = b->game_object().add_component<DragSpinner>();
  const Vec2 screen{1280, 720}, c{640, 360};

  ui.camera->process({0, PointerPhase::Began, c}, screen);
  ui.camera->process({0, PointerPhase::Moved, c + Vec2(-20, 4)}, screen);
  ui.camera->process({0, PointerPhase::Ended, c + Vec2(-20, 4)}, screen);
  EXPECT_EQ(spinner->drags, 1);
  EXPECT_EQ(spinner->total, Vec2(-20, 4));  // screen pixels
  EXPECT_EQ(b->click_count(), 0u);

  // The next touch starts clean: a tap clicks.
  tap(*ui.camera, c, screen);
  EXPECT_EQ(b->click_count(), 1u);
  // Outside event handling cancel_click does nothing.
  cancel_click();
  EXPECT_EQ(UICamera::current_touch(), nullptr);
}

TEST_F(WidgetEvents, ADragThatEndsOverAButtonDoesNotPressIt) {
  HitBox* area = add_widget<HitBox>(ui.parent(), "DragArea", {0, 0});
  area->size = {1280, 720};
  area->game_object().add_component<DragSpinner>();
  Button* button = add_widget<Button>(ui.parent(), "GoRight", {300, 0});
  button->size = {100, 100};
  button->depth = 1;
  const Vec2 screen{1280, 720};
  const Vec2 start{100, 360}, over_button = ui.root->to_screen({300, 0}, screen);
  ui.camera->process({0, PointerPhase::Began, start}, screen);
  ui.camera->process({0, PointerPhase::Moved, over_button}, screen);
  ui.camera->process({0, PointerPhase::Ended, over_button}, screen);
  EXPECT_EQ(button->click_count(), 0u);
  EXPECT_FALSE(button->pressed());
}

TEST_F(WidgetEvents, AFingerThatComesDownAgainWithoutAnEndReleasesWhatItHeld) {
  Button* b = add_widget<Button>(ui.parent(), "Gas", {0, 0});
  const Vec2 screen{1280, 720};
  ui.camera->process({0, PointerPhase::Began, {640, 360}}, screen);
  ui.camera->process({0, PointerPhase::Began, {10, 10}}, screen);  // its end was lost
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(b->click_count(), 0u);
}

TEST_F(WidgetEvents, TwoFingersPressTwoButtonsAtOnce) {
  Button* gas = add_widget<Button>(ui.parent(), "Gas", {400, -200});
  Button* brake = add_widget<Button>(ui.parent(), "Brake", {-400, -200});
  const Vec2 screen{1280, 720};
  ui.camera->process({0, PointerPhase::Began, ui.root->to_screen({400, -200}, screen)}, screen);
  ui.camera->process({1, PointerPhase::Began, ui.root->to_screen({-400, -200}, screen)}, screen);
  EXPECT_TRUE(gas->pressed());
  EXPECT_TRUE(brake->pressed());
  ui.camera->process({0, PointerPhase::Ended, ui.root->to_screen({400, -200}, screen)}, screen);
  EXPECT_FALSE(gas->pressed());
  EXPECT_TRUE(brake->pressed());
}

class Menu final : public Behaviour {
 public:
  void loadselect() { ++calls; }
  int calls = 0;
};

TEST_F(WidgetEvents, ClickCallsTheBoundMethodWhileItsComponentLives) {
  Button* b = add_widget<Button>(ui.parent(), "Continue", {0, 0});
  Menu* menu = engine.create_object("Deck")->add_component<Menu>();
  b->bind(menu, &Menu::loadselect);
  const Vec2 screen{1280, 720}, c{640, 360};
  tap(*ui.camera, c, screen);
  EXPECT_EQ(menu->calls, 1);
  engine.destroy_immediate(&menu->game_object());
  tap(*ui.camera, c, screen);  // the bound component is gone: nothing is called, nothing breaks
  EXPECT_EQ(b->click_count(), 2u);
}

TEST_F(WidgetEvents, ComponentsOnTheWidgetGetPressAndClickMessages) {
  class Listener final : public Behaviour {
   public:
    Listener() {
      on("OnPress", &Listener::OnPress);
      on("OnClick", &Listener::OnClick);
    }
    void OnPress(bool p) { log += p ? "P" : "R"; }
    void OnClick() { log += "C"; }
    std::string log;
  };
  Button* b = add_widget<Button>(ui.parent(), "B", {0, 0});
  auto* l = b->game_object().add_component<Listener>();
  tap(*ui.camera, {640, 360}, {1280, 720});
  EXPECT_EQ(l->log, "PRC");
}

TEST_F(WidgetEvents, AClickThatDestroysItsButtonIsSafe) {
  Button* b = add_widget<Button>(ui.parent(), "Close", {0, 0});
  b->add_on_pointer_up([&] { engine.destroy_immediate(&b->game_object()); });
  tap(*ui.camera, {640, 360}, {1280, 720});
  EXPECT_EQ(ui.camera->hit({640, 360}, {1280, 720}), nullptr);
}

}  // namespace
}  // namespace engine::ui
