/*
 * Builds a test screen that shows the UI widgets together: labels in English and Arabic, buttons,
 * a slider with a progress bar, text fields, touch controls and text in the world. The button
 * faces and the wheel are drawn pixel by pixel and packed into an atlas that the widgets share.
 * `build_ui_test` creates everything and then gives `UITestScreen` pointers to the widgets it
 * drives. From there the buttons call its methods, the slider moves the bar through a callback,
 * and `update` turns the wheel every frame.
 */
#include "game/scenes/detail/ui_test_scene.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/text/arabic.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text_table.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/ui/world_text.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Image;
using engine::Vec2;
namespace ui = engine::ui;

constexpr Color kYellow = Color::yellow();

// Overwrites the pixel without mixing and without a bounds check: x and y must lie inside the
// image and the channels within 0..1, as a larger value would not fit the byte.
void put(Image& img, int x, int y, Color c) {
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  p[0] = static_cast<std::uint8_t>(c.r * 255);
  p[1] = static_cast<std::uint8_t>(c.g * 255);
  p[2] = static_cast<std::uint8_t>(c.b * 255);
  p[3] = static_cast<std::uint8_t>(c.a * 255);
}

Image blank(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  return img;
}

// A rounded button face: a vertical gradient with a darker rim.
Image button_face(Color top, Color bottom) {
  const int w = 96, h = 48, r = 14;
  Image img = blank(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The nearest point of the inner rectangle that is r away from each side; its distance to
      // the pixel gives straight sides and round corners in one test. For pixel (0, 0) that point
      // is (14, 14), d is about 19.8, and the pixel stays clear.
      const int cx = std::clamp(x, r, w - 1 - r), cy = std::clamp(y, r, h - 1 - r);
      const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
      if (d > r) continue;
      const float t = static_cast<float>(y) / (h - 1);
      Color c = Color::lerp(top, bottom, t);
      if (d > r - 2.5f) c = Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1);
      // Fades the outermost pixel: d = 13.5 gives 1 and d = 14 gives 0.5. It has to follow the rim
      // step, which sets alpha back to 1.
      c.a = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
      put(img, x, y, c);
    }
  }
  return img;
}

// A ring for the loading wheel.
Image ring(int size, float thickness, Color c) {
  Image img = blank(size, size);
  const float mid = (size - 1) * 0.5f, outer = size * 0.5f - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x - mid, y - mid);
      const float a = std::clamp(std::min(outer - d, d - (outer - thickness)) + 0.5f, 0.0f, 1.0f);
      if (a > 0) put(img, x, y, {c.r, c.g, c.b, a});
    }
  return img;
}

// Runs the screen: reveals it, ties the slider to the bar and spins the wheel.
class UITestScreen final : public engine::Behaviour {
 public:
  ui::Slider* slider = nullptr;
  ui::ProgressBar* bar = nullptr;
  ui::Sprite* wheel = nullptr;
  ui::Label* status = nullptr;

  void start() override {
    // Without a fader in the scene the screen simply starts visible.
    if (ui::ScreenFader* fader = ui::ScreenFader::find()) fader->fade_out(0.5f);
    // Only later changes reach the bar, so the builder gives slider and bar the same starting
    // value. The callback holds `this`: the screen must live as long as the slider can report
    // changes.
    slider->add_on_change([this](float v) { bar->set_value(v); });
  }
  // A quarter turn per second, starting at 0.3: after 2.8 s the sum reaches 1 and wraps to 0, then
  // repeats every 4 s.
  void update() override { wheel->set_fill_amount(engine::math::repeat(engine::Time::time() * 0.25f + 0.3f, 1.0f)); }
  void Play() {
    ++plays;
    status->set_text("Play pressed " + std::to_string(plays) + "x");
    engine::log::debug("UITest: Play pressed");
  }
  void Garage() { status->set_text("Garage pressed"); }

 private:
  int plays = 0;
};

// The box height follows the font, 88 for size 40. The size is only a starting value, which the
// corner labels replace afterwards.
ui::Label* add_label(engine::Transform& parent, const char* name, Vec2 at, std::string text, float size,
                     Color color = Color::white()) {
  ui::Label* l = ui::add_widget<ui::Label>(parent, name, at);
  l->size = {1100, size * 2.2f};
  l->font_size = size;
  l->color = color;
  l->set_text(text);
  return l;
}

// The caption is a child named "Caption", the name the builder later looks up to change its text
// or form. It copies the button's size once, so a button resized afterwards must have its caption
// resized too.
ui::Button* add_button(engine::Transform& parent, const char* name, Vec2 at, const std::string& caption,
                       const std::shared_ptr<ui::SpriteAtlas>& atlas, const char* face) {
  ui::Button* b = ui::add_widget<ui::Button>(parent, name, at);
  b->size = {220, 76};
  b->atlas = atlas;
  b->sprite_name = face;
  ui::Label* l = ui::add_widget<ui::Label>(b->transform(), "Caption", {0, 0});
  l->size = b->size;
  l->font_size = 30;
  l->set_text(caption);
  return b;
}

}  // namespace

void build_ui_test(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.10f, 0.12f, 0.18f, 1};

  // The key for the garage button's caption, with its English and Arabic text.
  ui::TextTable::shared().add("Garage", "Garage", "المرآب");

  // The names here must match the `face` strings passed to `add_button` and the wheel's sprite
  // name.
  auto atlas = ui::SpriteAtlas::pack({
      {"ButtonGreen", button_face({0.35f, 0.75f, 0.30f, 1}, {0.15f, 0.45f, 0.12f, 1})},
      {"ButtonOrange", button_face({1.0f, 0.65f, 0.20f, 1}, {0.75f, 0.35f, 0.05f, 1})},
      {"Wheel", ring(96, 14, kYellow)},
  });

  // The whole test screen stays in view on any window shape; the corner pieces follow the corners.
  ui::UiRootParts root = ui::make_ui_root(engine);
  // Widgets placed under `top` are anchored to the screen corners, while those under the panel's
  // transform `p` are placed relative to the panel.
  engine::Transform& top = root.parent();

  ui::Panel* panel = ui::add_widget<ui::Panel>(top, "Panel", {0, 0});
  panel->size = {1240, 690};
  panel->color = {0, 0, 0, 0.35f};
  engine::Transform& p = panel->transform();

  add_label(p, "EnglishLabel", {0, 300}, "Dunebrawl widget test: Smash 25 cars!", 40, kYellow);
  // Set in the display form, as the game's screens set Arabic: Arabic-Indic digits, no marks.
  ui::Label* arabic = add_label(p, "ArabicLabel", {0, 225}, "مرحبا بكم في اللعبة 2024", 44);
  arabic->arabic_form = engine::text::ArabicForm::Default;
  // Logical text mixed with a Latin word and a number, shaped by HarfBuzz as it stands.
  add_label(p, "MixedLabel", {0, 155}, "اشتر شاحنة Bison بسعر 500 دولار", 36, {0.75f, 0.9f, 1, 1});

  // Created ahead of the buttons because `bind` needs its pointer; its own fields are filled in
  // near the end of the build.
  UITestScreen* screen = engine.create_object("UITestScreen")->add_component<UITestScreen>();

  ui::Button* play = add_button(p, "PlayButton", {-380, 60}, "Play", atlas, "ButtonGreen");
  play->bind(screen, &UITestScreen::Play);
  ui::Button* garage = add_button(p, "GarageButton", {-130, 60}, "", atlas, "ButtonOrange");
  // The button was made with an empty caption, and the text comes from the table by key. The
  // result of `find` is used unchecked, so the child's name must stay "Caption".
  garage->transform().find("Caption")->game_object().get_component<ui::Label>()->set_key("Garage");
  garage->bind(screen, &UITestScreen::Garage);
  ui::Button* arabic_button = add_button(p, "ArabicButton", {120, 60}, "العب", atlas, "ButtonGreen");
  arabic_button->transform().find("Caption")->game_object().get_component<ui::Label>()->arabic_form =
      engine::text::ArabicForm::Default;

  ui::Sprite* wheel = ui::add_widget<ui::Sprite>(p, "LoadingWheel", {390, 60});
  wheel->size = {96, 96};
  wheel->atlas = atlas;
  wheel->set_sprite_name("Wheel");
  wheel->fill_method = ui::FillMethod::Radial360;

  ui::Slider* slider = ui::add_widget<ui::Slider>(p, "Slider", {-250, -50});
  slider->size = {420, 26};
  slider->color = kYellow;
  // The same value as the bar below, so the two agree before the slider is first moved.
  slider->set_value(0.35f);
  ui::ProgressBar* bar = ui::add_widget<ui::ProgressBar>(p, "ProgressBar", {250, -50});
  bar->size = {420, 26};
  bar->color = {0.3f, 0.8f, 0.35f, 1};
  bar->set_value(0.35f);

  ui::InputField* name = ui::add_widget<ui::InputField>(p, "NameField", {-250, -130});
  name->size = {420, 52};
  name->placeholder = "User name";
  name->set_text("Sam");
  ui::InputField* pass = ui::add_widget<ui::InputField>(p, "PasswordField", {250, -130});
  pass->size = {420, 52};
  pass->password = true;
  pass->set_text("secret");

  ui::Label* status = add_label(p, "Status", {0, -210}, "Press a button", 26);

  // Readable over anything: bold with an outline, bold with a shadow, on a backing, in the corners.
  ui::Button* back = add_button(top, "BackButton", {0, 0}, "Back", atlas, "ButtonOrange");
  back->anchor_to(ui::Anchor::TopLeft);
  back->size = {160, 64};
  back->pressed_scale = 0.92f;
  // The caption sits at the button's pivot, its corner now: it takes the same pivot to cover it.
  ui::Label* back_caption = back->transform().find("Caption")->game_object().get_component<ui::Label>();
  back_caption->size = back->size;
  back_caption->pivot = back->pivot;
  ui::Label* corner_cash = add_label(top, "CornerCash", {0, 0}, "$1250", 40, kYellow);
  corner_cash->anchor_to(ui::Anchor::TopRight);
  // Replaces the 1100 wide box from `add_label`, so that the right-aligned text and its backing
  // take only the corner.
  corner_cash->size = {260, 60};
  corner_cash->alignment = ui::TextAlign::Right;
  corner_cash->bold = true;
  corner_cash->effect = ui::TextEffect::Outline;
  corner_cash->backing = {0.05f, 0.06f, 0.09f, 0.55f};
  ui::Label* shadow = add_label(top, "CornerShadow", {0, 0}, "صعب", 36);
  shadow->anchor_to(ui::Anchor::BottomRight, {-150, 0});
  shadow->size = {200, 56};
  shadow->alignment = ui::TextAlign::Right;
  shadow->arabic_form = engine::text::ArabicForm::Default;
  shadow->bold = true;
  shadow->effect = ui::TextEffect::Shadow;

  // Completes the screen object. All four links have to be in place before its first `start` and
  // `update`, which use them directly.
  screen->slider = slider;
  screen->bar = bar;
  screen->wheel = wheel;
  screen->status = status;

  auto* touch = engine.create_object("TouchController")->add_component<ui::TouchController>();
  ui::TouchStick& stick = touch->controls().add_stick();
  stick.anchor = ui::Anchor::BottomLeft;
  // With a radius of 80 the stick keeps 10 units clear of the left and bottom edges.
  stick.center = {90, 90};
  stick.radius = 80;
  ui::TouchZone& zone = touch->controls().add_zone("Boost");
  zone.anchor = ui::Anchor::BottomRight;
  zone.area = {-120, 0, 120, 120};

  // Placed in the scene itself and not under the UI root, so it is positioned in world units and
  // seen through the main camera.
  engine::GameObject* cash = engine.create_object("CashLabel");
  cash->transform().set_position({3.4f, -2.1f, 6});  // in front of the main camera, lower right
  auto* cash_text = cash->add_component<ui::WorldText>();
  cash_text->text = "$25";
  cash_text->character_size = 0.45f;
  cash_text->color = kYellow;

  // `UITestScreen::start` searches for this fader, so it must exist by then for the screen to fade
  // in.
  ui::make_screen_fader(engine);
}

}  // namespace game::scenes
