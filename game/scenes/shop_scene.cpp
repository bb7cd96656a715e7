/*
 * Builds the power-up shop: six rows, one for each power-up line, with a title, five step buttons
 * and a cost label. The table kLines drives the rows, tying a line to its title and to the five
 * methods its buttons call. build_shop creates the StoreControlDeck component before the widgets,
 * then binds the buttons to it and stores the step sprites, cost labels and message popup in it.
 * Cash, costs and message start as empty texts.
 */
#include <array>
#include <string>

#include "engine/audio/source.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/sprite.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/keys.hpp"
#include "game/garage/store_control_deck.hpp"
#include "game/scenes/detail/menu_widgets.hpp"
#include "game/scenes/detail/older_art.hpp"
#include "game/scenes/detail/older_scenes.hpp"

namespace game::scenes {

namespace {

namespace ui = engine::ui;
using engine::ui::Anchor;

// One row of the shop. press holds the methods for steps 1 to 5 in order, so step k is found at k
// - 1.
struct Line {
  PowerUpLine line;
  const char* title;
  std::array<void (StoreControlDeck::*)(), 5> press;
};

// The order here is the order on screen from top to bottom. It does not decide where the deck
// keeps the widgets, since that goes by the enum value, so rows can be moved freely as long as an
// entry keeps its own title and methods.
const Line kLines[] = {
    {PowerUpLine::CashHow,
     "Coins: how often",
     {&StoreControlDeck::CoinsHowFun01, &StoreControlDeck::CoinsHowFun02, &StoreControlDeck::CoinsHowFun03,
      &StoreControlDeck::CoinsHowFun04, &StoreControlDeck::CoinsHowFun05}},
    {PowerUpLine::CashVal,
     "Coins: value",
     {&StoreControlDeck::CashValFun01, &StoreControlDeck::CashValFun02, &StoreControlDeck::CashValFun03,
      &StoreControlDeck::CashValFun04, &StoreControlDeck::CashValFun05}},
    {PowerUpLine::InvisibleHow,
     "Invisible: how often",
     {&StoreControlDeck::InvisibleHowFun01, &StoreControlDeck::InvisibleHowFun02, &StoreControlDeck::InvisibleHowFun03,
      &StoreControlDeck::InvisibleHowFun04, &StoreControlDeck::InvisibleHowFun05}},
    {PowerUpLine::InvisibleDur,
     "Invisible: how long",
     {&StoreControlDeck::InvisibleDurFun01, &StoreControlDeck::InvisibleDurFun02, &StoreControlDeck::InvisibleDurFun03,
      &StoreControlDeck::InvisibleDurFun04, &StoreControlDeck::InvisibleDurFun05}},
    {PowerUpLine::YieldHow,
     "Yield: how often",
     {&StoreControlDeck::YieldHowFun01, &StoreControlDeck::YieldHowFun02, &StoreControlDeck::YieldHowFun03,
      &StoreControlDeck::YieldHowFun04, &StoreControlDeck::YieldHowFun05}},
    {PowerUpLine::YieldDur,
     "Yield: how long",
     {&StoreControlDeck::YieldDurFun01, &StoreControlDeck::YieldDurFun02, &StoreControlDeck::YieldDurFun03,
      &StoreControlDeck::YieldDurFun04, &StoreControlDeck::YieldDurFun05}},
};

}  // namespace

void build_shop(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.22f, 0.13f, 0.07f, 1};
  cam->add_component<engine::AudioListener>();

  // The shop's object carries the music; the shop stops it unless `HaveMusic` is stored as 1.
  engine::GameObject* shop_object = engine.create_object("StoreControlDeck");
  // Clip and loop are set before the deck component is added, so the source is complete by the
  // time the deck exists.
  auto* music = shop_object->add_component<engine::AudioSource>();
  music->set_clip(sounds::music_menu());
  music->set_loop(true);
  auto* shop = shop_object->add_component<StoreControlDeck>();

  const auto atlas = menu_atlas();
  const auto faces = older_art::shop_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();

  // The shop's texts are English only.
  add_label(top, "Title", {{0, -50}, {500, 80}, Anchor::Top}, 40, "POWER-UP SHOP", kMenuYellow);
  shop->mycash = add_label(top, "mycash", {{-190, -50}, {360, 60}, Anchor::TopRight}, 30, "");

  ui::Panel* board = add_panel(top, "Lines", {{0, -5}, {1180, 490}}, {0, 0, 0, 0.35f});
  // The board is just a backing, so it is taken out of touch handling and leaves the taps to the
  // buttons on it.
  board->raycast_target = false;
  // Rows start at 200 and go down by 82: 200, 118, 36, -46, -128 and -210. The last one's buttons
  // end at -243, just inside the board's half height of 245, so a seventh row needs a smaller step
  // or a taller board.
  float y = 200;
  for (const Line& l : kLines) {
    add_label(board->transform(), std::string("Title") + std::string(keys::power_up_word(l.line)),
              {{-420, y}, {320, 60}}, 26, l.title)
        ->alignment = ui::TextAlign::Left;
    // k counts from 1 because it is shown to the player and goes into the key; the arrays take k -
    // 1. The centres run from -175 for step 1 to 225 for step 5, and buttons 84 wide leave gaps of
    // 16. The fifth ends at 267, close to the cost box that starts at 270.
    for (int k = 1; k <= 5; ++k) {
      const std::string key = keys::PowerUp(l.line, k);
      ui::Button* b = ui::add_widget<ui::Button>(board->transform(), key + "Button", {-175 + (k - 1) * 100.0f, y});
      b->size = {84, 66};
      b->color = engine::Color::clear();  // the face is the step sprite over it
      b->pressed_scale = 0.92f;
      b->bind(shop, l.press[k - 1]);
      // The face is a child of the button, so it moves with it, and it is smaller, 66 by 66
      // against 84 by 66, which makes the area to tap wider than the picture.
      ui::Sprite* s = ui::add_widget<ui::Sprite>(b->transform(), key, {0, 0});
      s->size = {66, 66};
      s->atlas = faces;
      s->set_sprite_name("StoreUpgradeNo");
      // The first index is the numeric value of the enum, so the values in PowerUpLine must stay
      // within the size of steps. The deck can then reach a sprite by line and step.
      shop->steps[static_cast<std::size_t>(l.line)][k - 1] = s;
      add_label(s->transform(), "Step", {{-21, 19}, {26, 28}}, 18,
                std::to_string(k));  // in the corner, clear of the tick
    }
    ui::Label* cost = add_label(board->transform(), std::string("Cost") + std::string(keys::power_up_word(l.line)),
                                {{420, y}, {300, 60}}, 28, "", kMenuYellow);
    // cost_label gives back a place to assign to, so this stores the label in the deck under its
    // line.
    shop->cost_label(l.line) = cost;
    y -= 82;
  }

  // Back in the top corner: the banner ad runs along the bottom from the shop's first frame.
  ui::Button* back = add_button(top, "Back", {{100, -45}, {200, 84}, Anchor::TopLeft}, "", atlas, "Grey");
  back->bind(shop, &StoreControlDeck::loadmenu);
  add_label(back->transform(), "Caption", {{0, 0}, {200, 84}}, 34, "Back");

  // Built last and left inactive, in the middle of the screen over the rows. The deck gets the
  // label to write the message and the object to show or hide the whole popup.
  ui::Panel* popup = add_panel(top, "internetmessage", {{0, 0}, {760, 150}}, {0, 0, 0, 0.85f});
  shop->messagelabel = add_label(popup->transform(), "messagelabel", {{0, 0}, {720, 110}}, 36, "", kMenuYellow);
  shop->internetmessage = &popup->game_object();
  popup->game_object().set_active(false);
}

}  // namespace game::scenes
