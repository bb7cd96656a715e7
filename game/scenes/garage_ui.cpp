// The garage panel's widgets in "Menu": the truck view (arrows, price, action, owned marker, the
// paint and upgrade buttons with the truck's delivery badge, the wallet), the upgrade view (five
// tabs, header, price, purchase, the delivery countdown, skips, crate and its bar), the two paint
// views (empty until the paint work), the pop-ups and the two gift panels, and the crate template.
#include <string>

#include "engine/ui/builder.hpp"
#include "engine/ui/slider.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/menu/deck_control.hpp"
#include "game/scenes/detail/banner_clearance.hpp"
#include "game/scenes/detail/garage_scene.hpp"
#include "game/scenes/detail/menu_widgets.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using engine::ui::Anchor;
using Atlas = std::shared_ptr<ui::SpriteAtlas>;

// Shared by the price, wallet, tickets, upgrade and paint panels, so a change here shifts the look
// of them all.
constexpr Color kBacking{0, 0, 0, 0.55f};

// Registers the English and Arabic forms of keyed captions. build_garage_ui calls it before it
// makes any widget, so the keys are known when the labels and buttons that name them are created.
void garage_texts() {
  add_text("UpgradeSpeed", "Speed", "السرعه");  // the header before a tab is chosen
  add_text("Paint", "Paint", "الطلاء");
  add_text("TicketsCaption", "Tickets", "التذاكر");
  add_text("Wheels", "Wheels", "التايرات");
  add_text("Upgrade", "Upgrade", "الترقيه");
  add_text("Owned", "Owned", "مملوكه");
  add_text("Purchase", "Purchase", "اشتري");
  add_text("InProgress", "Delivery on its way", "التوصيل في الطريق");
  add_text("WatchToDeliver", "Deliver now", "وصل الان");
  add_text("GeezToDeliver", "Deliver: G5", "وصل: 5 جيز");
  add_text("TapCrate", "Tap the crate!", "اضغط على الصندوق");
  add_text("WorkIsDone", "Work is done!", "تم العمل");
  add_text("FreeGeezTitle", "Welcome! 10 Geez for you", "أهلا! 10 جيز لك");
  add_text("LevelGeezTitle", "New level! 5 Geez for you", "مستوى جديد! 5 جيز لك");
  add_text("Ok", "OK", "حسنا");
  add_text("PaintSoon", "Paint shop", "ورشة الطلاء");
  add_text("WheelsSoon", "Wheel shop", "ورشة التايرات");
}

// The garage's fields mostly hold game objects, since whole widgets are shown and hidden by
// activating their object. The pointer is dereferenced, so it must not be null.
engine::Ref<engine::GameObject> object_of(engine::Behaviour* b) { return &b->game_object(); }

// Adds a sprite from the atlas. It leaves raycast_target at the widget's default, so a caller who
// lays one over a button has to consider whether it may take presses.
ui::Sprite* sprite(engine::Transform& parent, const char* name, Vec2 at, Vec2 size, const Atlas& atlas,
                   const char* sprite_name) {
  ui::Sprite* s = ui::add_widget<ui::Sprite>(parent, name, at);
  s->size = size;
  s->atlas = atlas;
  s->set_sprite_name(sprite_name);
  return s;
}

// Shown for a moment, then hidden again (the "work is done" flash).
class ShowForSeconds : public engine::Behaviour {
 public:
  // How long the object stays visible after it is enabled, in seconds of engine time.
  float seconds = 2;
  // The deadline is set anew at each enabling, so the same object can be flashed again for its
  // full time. For example, enabled at 10.0 with 2 seconds, it hides in the first update after
  // 12.0.
  void on_enable() override { until_ = engine::Time::time() + seconds; }
  void update() override {
    if (engine::Time::time() > until_) game_object().set_active(false);
  }

 private:
  float until_ = 0;
};

// Answers the bottom row, to be kept clear of the banner.
ui::Panel* truck_view(engine::Transform& view, CustomiseControlDeck& g, DeckControl& deck, const Atlas& atlas) {
  // Everything of the truck view hangs under this container, so hiding it hides the arrows, price
  // and side buttons together. The row returned at the end is a separate panel inside it, which
  // lets the caller lift the bottom widgets without moving the side column.
  ui::Panel* trucks = add_panel(view, "TrucksContainer", {});
  engine::Transform& t = trucks->transform();
  g.TrucksContainer = &trucks->game_object();

  // Bottom row beside the menu's Back: the arrows around the action button.
  ui::Panel* row = add_panel(t, "ActionRow", {});
  // The arrows mirror each other at -230 and 230. The left one spans -285 to -175 and the action
  // button -140 to 140, which leaves a gap of 35 on each side.
  ui::Button* left = add_button(row->transform(), "LeftArrow", {{-230, 48}, {110, 96}, Anchor::Bottom}, "", atlas,
                                "Blue");
  add_label(left->transform(), "Caption", {{0, 0}, {110, 96}}, 56, "<");
  left->bind(&g, &CustomiseControlDeck::GoLeft);
  g.LeftArrow = object_of(left);
  ui::Button* right = add_button(row->transform(), "RightArrow", {{230, 48}, {110, 96}, Anchor::Bottom}, "", atlas,
                                 "Blue");
  add_label(right->transform(), "Caption", {{0, 0}, {110, 96}}, 56, ">");
  right->bind(&g, &CustomiseControlDeck::GoRight);
  g.RightArrow = object_of(right);
  ui::Button* action = add_button(row->transform(), "Buytruck", {{0, 48}, {280, 96}, Anchor::Bottom}, "", atlas,
                                  "Green");
  action->bind(&g, &CustomiseControlDeck::Buytruck);
  // The action button's caption is a separate label kept in g.buy, so the garage can change its
  // text while the button stays the same. "Set" is only the starting text.
  g.buy = add_label(action->transform(), "buy", {{0, 0}, {270, 90}}, 40, "Set");
  // The menu deck also gets these three buttons in its own list, so both decks refer to the same
  // objects.
  for (ui::Button* b : {left, right, action}) deck.GarageButtons.push_back(object_of(b));

  // The price above the action, with the currency mark and the owned marker.
  ui::Panel* price = add_panel(row->transform(), "Price", {{0, 138}, {360, 64}, Anchor::Bottom}, kBacking);
  // The coin is kept in a field next to the price label because the price starts as "Free", and
  // the two can then be changed separately.
  g.CoinSprite = sprite(price->transform(), "CoinSprite", {-140, 0}, {48, 48}, atlas, "Coin");
  g.curpricegui = add_label(price->transform(), "curpricegui", {{20, 0}, {260, 60}}, 36, "Free", kMenuYellow);
  // The price panel spans 106 to 170 in height (138 plus or minus 32). This marker spans 170 to
  // 214 and so sits directly on top of it. Both are children of the row and move with it when it
  // is lifted.
  ui::Panel* owned = add_panel(row->transform(), "owned", {{0, 192}, {200, 44}, Anchor::Bottom});
  sprite(owned->transform(), "Check", {-70, 0}, {40, 40}, atlas, "Check");
  add_keyed_label(owned->transform(), "Caption", {{20, 0}, {150, 40}}, 26, "Owned");
  g.owned = &owned->game_object();

  // The truck's buttons down the left edge, under the menu's top bar.
  ui::Panel* column = add_anchor_group(t, "TruckButtons", Anchor::Left);
  // One row per side button: widget name, caption key, height, the method it calls and the garage
  // field that receives its object.
  struct Row {
    const char* name;
    const char* key;
    float y;
    void (CustomiseControlDeck::*method)();
    engine::Ref<engine::GameObject> CustomiseControlDeck::*field;
  };
  // The heights are 90 apart and the buttons 76 high, which leaves gaps of 14.
  const Row rows[] = {
      {"CustomiseBodyButton", "Paint", 110, &CustomiseControlDeck::ShowCustomiseBodyContainer,
       &CustomiseControlDeck::CustomiseBodyButton},
      {"CustomiseWheelsButton", "Wheels", 20, &CustomiseControlDeck::ShowCustomiseWheelsContainer,
       &CustomiseControlDeck::CustomiseWheelsButton},
      {"UpgradeButton", "Upgrade", -70, &CustomiseControlDeck::ShowUpgradeContainer,
       &CustomiseControlDeck::UpgradeButton},
  };
  for (const Row& r : rows) {
    ui::Button* b = add_button(column->transform(), r.name, {{-510, r.y}, {230, 76}}, r.key, atlas, "Orange", 32);
    b->bind(&g, r.method);
    g.*r.field = object_of(b);
  }
  // Needs the loop above to have run, because the badge is parented to g.UpgradeButton, which the
  // loop fills. Removing or renaming the upgrade row would leave this reference empty.
  ui::Sprite* badge = sprite(g.UpgradeButton->transform(), "CurCarPendingUpgrades", {105, 30}, {44, 44}, atlas,
                             "Badge");
  g.CurCarPendingLabel = add_label(badge->transform(), "CurCarPendingLabel", {{0, 0}, {44, 44}}, 26, "0");
  g.CurCarPendingUpgrades = object_of(badge);
  // The count label is a child of the badge, so activating the badge is enough to show both.
  badge->game_object().set_active(false);
  return row;
}

// Builds the two badges in the upper right corner: cash and Geez, and the tickets below. The texts
// given here are placeholders; the labels are stored in the garage so that it can write the real
// amounts.
void wallet(engine::Transform& view, CustomiseControlDeck& g, const Atlas& atlas) {
  ui::Panel* w = add_panel(view, "Wallet", {{-190, -36}, {380, 72}, Anchor::TopRight}, kBacking);
  g.mycash = add_label(w->transform(), "mycash", {{-85, 0}, {190, 60}}, 32, "$0", kMenuYellow);
  sprite(w->transform(), "GeezMark", {50, 0}, {40, 40}, atlas, "Geez");
  g.GeezLabel = add_label(w->transform(), "GeezLabel", {{125, 0}, {110, 60}}, 32, "0");
  // The tickets under it, with the countdown to the next one while fewer than two are held.
  ui::Panel* t = add_panel(view, "TicketsBadge", {{-190, -112}, {380, 60}, Anchor::TopRight}, kBacking);
  add_keyed_label(t->transform(), "Caption", {{-95, 0}, {170, 50}}, 26, "TicketsCaption", kMenuYellow);
  g.TicketsLabel = add_label(t->transform(), "TicketsLabel", {{25, 0}, {60, 50}}, 30, "10");
  ui::Label* timer = add_label(t->transform(), "TicketsTimerLabel", {{125, 0}, {110, 50}}, 26, "");
  // Starts hidden and empty. Whoever shows the timer has to set its text too, or the space beside
  // the ticket count stays blank.
  timer->game_object().set_active(false);
  g.TicketsTimerLabel = timer;
}

// Builds the upgrade panel, hidden at the end. The tabs and Back take the left half; the right
// half stacks the widgets of several states in the same space, and those that belong to a delivery
// or a message start inactive. Code that switches state has to hide the old widgets as well as
// show the new ones.
void upgrade_view(engine::Transform& view, CustomiseControlDeck& g, const Atlas& atlas) {
  ui::Panel* up = add_panel(view, "UpgradeContainer", {{324, 25}, {600, 420}, Anchor::Left}, kBacking);
  engine::Transform& u = up->transform();
  g.UpgradeContainer = &up->game_object();

  // Each tab's key serves three purposes: caption, widget name with "Tab" added, and through its
  // row the method and marker that go with it.
  struct Tab {
    const char* key;
    void (CustomiseControlDeck::*method)();
    engine::Ref<engine::GameObject> CustomiseControlDeck::*marker;
  };
  const Tab tabs[] = {
      {"Speed", &CustomiseControlDeck::SelectSpeedUpgrade, &CustomiseControlDeck::SpeedSelectSprite},
      {"Acceleration", &CustomiseControlDeck::SelectAccelUpgrade, &CustomiseControlDeck::AccelSelectSprite},
      {"Brake", &CustomiseControlDeck::SelectBrakeUpgrade, &CustomiseControlDeck::BrakeSelectSprite},
      {"Suspension", &CustomiseControlDeck::SelectSuspensionUpgrade, &CustomiseControlDeck::SuspensionSelectSprite},
      {"WheelSize", &CustomiseControlDeck::SelectWheelSizeUpgrade, &CustomiseControlDeck::WheelSizeSelectSprite}};
  // Tabs go down in steps of 68: 165, 97, 29, -39 and -107. The next step would be -175, which is
  // where the Back button sits, so a sixth tab would land on it.
  float y = 165;
  for (const Tab& tab : tabs) {
    ui::Button* b = add_button(u, std::string(tab.key) + "Tab", {{-170, y}, {230, 60}}, tab.key, atlas, "Blue", 24);
    b->bind(&g, tab.method);
    ui::Sprite* mark = add_check_mark(*b, atlas);
    // Comparing member pointers finds the speed row, so only its mark starts visible. This agrees
    // with the header below, which starts with the speed text.
    mark->game_object().set_active(tab.marker == &CustomiseControlDeck::SpeedSelectSprite);
    g.*tab.marker = object_of(mark);
    y -= 68;
  }
  g.UpgradeHeader = add_keyed_label(u, "UpgradeHeader", {{120, 165}, {330, 60}}, 36, "UpgradeSpeed", kMenuYellow);
  g.CurUpgradePrice = add_label(u, "CurUpgradePrice", {{120, 110}, {330, 50}}, 28, "");
  // Spans 2 to 78 in height, while the delivery panel made next spans -5 to 95 around the same
  // centre line. The two overlap, so they are alternatives: this one starts visible and the other
  // hidden.
  ui::Button* purchase = add_button(u, "PurchaseUpgradeButton", {{120, 40}, {260, 76}}, "Purchase", atlas, "Green", 34);
  purchase->bind(&g, &CustomiseControlDeck::PurchaseCurUpgrade);
  g.PurchaseUpgradeButton = object_of(purchase);

  // Hiding this panel removes the caption and the countdown together, since both are its children.
  ui::Panel* progress = add_panel(u, "DeliveryInProgressLabel", {{120, 45}, {330, 100}});
  g.DeliveryInProgressLabel = &progress->game_object();
  add_keyed_label(progress->transform(), "Caption", {{0, 28}, {330, 40}}, 24, "InProgress");
  g.DeliveryProgressTime = add_label(progress->transform(), "DeliveryProgressTime", {{0, -18}, {330, 50}}, 40, "",
                                     kMenuYellow);
  progress->game_object().set_active(false);

  ui::Button* video = add_button(u, "ShowAdsButton", {{120, -45}, {300, 60}}, "WatchToDeliver", atlas, "Green", 26);
  video->bind(&g, &CustomiseControlDeck::ShowAd);
  g.ShowAdsButton = object_of(video);
  ui::Button* geez = add_button(u, "DeliverNowGeezButton", {{120, -115}, {300, 60}}, "GeezToDeliver", atlas, "Orange",
                                26);
  geez->bind(&g, &CustomiseControlDeck::DeliverNowGeez);
  g.DeliverNowGeezButton = object_of(geez);
  // Both ways to skip the wait start hidden, in keeping with the hidden delivery panel.
  for (ui::Button* b : {video, geez}) b->game_object().set_active(false);

  // The crate covers -150 to -30 and so overlaps both skip buttons, at -45 and -115. It starts
  // hidden for that reason and should not be shown together with them.
  ui::Button* crate = add_button(u, "DeliveryCrate", {{120, -90}, {120, 120}}, "", atlas, "Crate");
  crate->bind(&g, &CustomiseControlDeck::TapToDeliverMe);
  add_keyed_label(crate->transform(), "Caption", {{0, 78}, {300, 34}}, 24, "TapCrate", kMenuYellow);
  ui::Slider* bar = ui::add_widget<ui::Slider>(crate->transform(), "DeliverTapSlider", {0, -76});
  bar->size = {160, 16};
  bar->color = kMenuYellow;
  // The bar only displays progress. As a raycast target, it could be pressed as a control of its
  // own.
  bar->raycast_target = false;
  g.DeliverTapSlider = bar;
  g.DeliveryCrate = object_of(crate);
  crate->game_object().set_active(false);

  ui::Button* back = add_button(u, "BackFromUpgrade", {{-170, -175}, {230, 60}}, "Back", atlas, "Grey", 30);
  back->bind(&g, &CustomiseControlDeck::BackFromUpgrade);

  ui::Label* done = add_keyed_label(u, "WorkIsDone", {{120, -60}, {320, 50}}, 32, "WorkIsDone",
                                    Color(0.4f, 1, 0.4f, 1));
  // The timer component restarts each time the label is enabled, so the garage only has to
  // activate WorkIsDone; the label hides itself.
  done->game_object().add_component<ShowForSeconds>();
  done->game_object().set_active(false);
  g.WorkIsDone = object_of(done);

  // Over the header and price of the selected kind; long texts take two lines.
  ui::Panel* message = add_panel(u, "UpgradeMessage", {{120, 140}, {350, 110}}, {0, 0, 0, 0.9f});
  // The message covers the header and price, so it needs a greater depth than they have. The
  // nearly opaque backing keeps their texts from showing through.
  message->depth = 30;
  ui::Label* said = add_label(message->transform(), "UpgradeMessageLabel", {{0, 0}, {340, 100}}, 26, "", kMenuYellow);
  said->wrap = true;
  g.UpgradeMessageLabel = said;
  message->game_object().set_active(false);
  // The garage holds the panel to show or hide and the label to fill, as with the other pop-ups.
  g.UpgradeMessage = &message->game_object();
  // The view starts closed. Its children keep their own active states, so on opening, the widgets
  // hidden above remain hidden until they are activated themselves.
  up->game_object().set_active(false);
}

// Builds two panels of the same layout that differ in title, Back method and the field that
// receives them. Both sit in the same place and start hidden, so only one should be open at a
// time.
void paint_views(engine::Transform& view, CustomiseControlDeck& g, const Atlas& atlas) {
  struct View {
    const char* name;
    const char* key;
    void (CustomiseControlDeck::*back)();
    engine::Ref<engine::GameObject> CustomiseControlDeck::*field;
  };
  for (const View& v : {View{"CustomiseBodyContainer", "PaintSoon", &CustomiseControlDeck::BackFromCustomiseBody,
                             &CustomiseControlDeck::CustomiseBodyContainer},
                        View{"CustomiseWheelsContainer", "WheelsSoon", &CustomiseControlDeck::BackFromCustomiseWheels,
                             &CustomiseControlDeck::CustomiseWheelsContainer}}) {
    ui::Panel* p = add_panel(view, v.name, {{260, 0}, {420, 220}, Anchor::Left}, kBacking);
    add_keyed_label(p->transform(), "Caption", {{0, 50}, {400, 60}}, 34, v.key, kMenuYellow);
    ui::Button* back = add_button(p->transform(), "Back", {{0, -50}, {220, 70}}, "Back", atlas, "Grey", 30);
    back->bind(&g, v.back);
    // Storing the panel's object here lets the garage open and close the view as a whole, Back
    // button included.
    g.*v.field = &p->game_object();
    p->game_object().set_active(false);
  }
}

// Builds the message bar under the trucks view and the two gift panels under the top parent. The
// bar disappears with the view, while the gift panels do not depend on the view being active.
void popups(engine::Transform& top, engine::Transform& view, CustomiseControlDeck& g, const Atlas& atlas) {
  // Spans 254 to 326 above the bottom edge, which clears the owned marker's top at 214 by 40 units
  // while the action row is not lifted.
  ui::Panel* message = add_panel(view, "internetmessage", {{0, 290}, {820, 72}, Anchor::Bottom}, {0, 0, 0, 0.8f});
  message->depth = 30;
  g.message = add_label(message->transform(), "message", {{0, 0}, {800, 64}}, 30, "", kMenuYellow);
  g.internetmessage = &message->game_object();
  message->game_object().set_active(false);

  struct Gift {
    const char* name;
    const char* key;
    void (CustomiseControlDeck::*close)();
    engine::Ref<engine::GameObject> CustomiseControlDeck::*field;
  };
  for (const Gift& gift :
       {Gift{"FirstTimeFreeGeez", "FreeGeezTitle", &CustomiseControlDeck::CloseFreeGeezPanel,
             &CustomiseControlDeck::FirstTimeFreeGeez},
        Gift{"FreeGeezPlayerLevelPanel", "LevelGeezTitle", &CustomiseControlDeck::CloseFreeGeezPlayerLevelPanel,
             &CustomiseControlDeck::FreeGeezPlayerLevelPanel}}) {
    ui::Panel* p = add_panel(top, gift.name, {{0, 0}, {640, 280}}, {0.06f, 0.05f, 0.08f, 0.95f});
    // Lower than the message bar's depth of 30, and above widgets left at a smaller depth.
    p->depth = 25;
    sprite(p->transform(), "GeezMark", {0, 70}, {80, 80}, atlas, "Geez");
    add_keyed_label(p->transform(), "Title", {{0, -15}, {600, 84}}, 34, gift.key, kMenuYellow);
    ui::Button* ok = add_button(p->transform(), "Close", {{0, -90}, {220, 70}}, "Ok", atlas, "Green", 32);
    ok->bind(&g, gift.close);
    g.*gift.field = &p->game_object();
    // Both gift panels start hidden in the same centred place; their OK button calls the gift's
    // own close method, so each one is closed separately.
    p->game_object().set_active(false);
  }
}

// The opened crate: planks flying apart, gone after a second.
class CratePieces : public engine::Behaviour {
 public:
  // Moves each child by its own speed and destroys the whole object after a second. The child's
  // index decides direction and speed, so the order in which the planks were added shapes the
  // motion.
  void update() override {
    const float dt = engine::Time::delta_time();
    age_ += dt;
    for (std::size_t i = 0; i < transform().child_count(); ++i) {
      engine::Transform* c = transform().child(i);
      // Even children fly left and odd ones right.
      const float dir = i % 2 == 0 ? -1.0f : 1.0f;
      engine::Vec3 p = c->local_position();
      // Sideways speed grows with the index: the four planks move at -260, 338, -416 and 494 units
      // per second. The vertical speed starts near 180 and falls by 520 per second, so the planks
      // rise for about 0.35 seconds and then drop, all at the same rate.
      p += engine::Vec3(dir * 260 * dt * (1 + 0.3f * static_cast<float>(i)), (180 - 520 * age_) * dt, 0);
      c->set_local_position(p);
    }
    // Destroys the root together with its planks, so whoever created the pieces need not remove
    // them and should not keep using them later.
    if (age_ > 1) game_object().engine().destroy(&game_object());
  }

 private:
  float age_ = 0;
};

}  // namespace

// Builds the garage's widgets and connects them to both decks. Texts come first, then the views,
// then the references copied from the menu deck, whose bars and TicketAnim must therefore be set
// before this call.
void build_garage_ui(engine::Transform& top, engine::Transform& trucks_view, CustomiseControlDeck& g, DeckControl& deck,
                     const Atlas& atlas, BannerClearance& clearance) {
  garage_texts();
  // Registers the returned action row to be lifted clear of the banner. The arrows, action button,
  // price and owned marker move together as its children.
  clearance.lifted.push_back(truck_view(trucks_view, g, deck, atlas));
  wallet(trucks_view, g, atlas);
  upgrade_view(trucks_view, g, atlas);
  paint_views(trucks_view, g, atlas);
  popups(top, trucks_view, g, atlas);
  // The garage takes over the menu deck's references instead of making bars of its own, so both
  // decks work on the same widgets.
  g.CarSpeed = deck.CarSpeed;
  g.CarAccel = deck.CarAccel;
  g.CarBrake = deck.CarBrake;
  g.CarSuspension = deck.CarSuspension;
  g.CarWheelSize = deck.CarWheelSize;
  // Has to follow upgrade_view, which fills UpgradeContainer; before that call there would be no
  // object to take the transform from.
  g.UiCameraParent = g.UpgradeContainer->transform();
  g.TicketAnim = deck.TicketAnim;
  // The function is called later, long after this one has returned. Capturing the shared atlas
  // pointer by value keeps the atlas alive until then, where a captured reference would dangle.
  g.BrokenCrate = [atlas](engine::Engine& engine) {
    engine::GameObject* root = engine.create_object("BrokenCrate");
    for (int i = 0; i < 4; ++i) {
      // The index gives a two by two grid: planks 0 to 3 start at (-20, -20), (20, -20), (-20, 20)
      // and (20, 20). At 60 units wide they overlap by 20 and look like one crate before they
      // part.
      ui::Sprite* plank = ui::add_widget<ui::Sprite>(
          root->transform(), "Plank", {static_cast<float>(i % 2) * 40 - 20, static_cast<float>(i / 2) * 40 - 20});
      plank->size = {60, 60};
      plank->atlas = atlas;
      plank->set_sprite_name("Crate");
    }
    root->add_component<CratePieces>();
    // The root has no parent yet, so placing it in the interface is left to the caller.
    return root;
  };
}

}  // namespace game::scenes
