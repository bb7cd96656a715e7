#include <string>

#include "engine/audio/source.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/widget.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/text_choice.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/car_deck_event.hpp"
#include "game/level/detail/rig_buttons.hpp"

namespace game::rig_detail {

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::Anchor;
namespace ui = engine::ui;

constexpr Color kOutline{0, 0, 0, 0.8f};
constexpr Color kGold{1, 0.84f, 0.2f, 1};
constexpr Color kDark{0.16f, 0.18f, 0.24f, 1};
constexpr Color kGreen{0.12f, 0.6f, 0.2f, 1};
constexpr Color kRed{0.75f, 0.16f, 0.1f, 1};
constexpr Color kBlue{0.14f, 0.36f, 0.7f, 1};
constexpr Color kOrange{0.85f, 0.45f, 0.08f, 1};

struct Words {
  const char* english;
  const char* arabic;
};

class Builder {
 public:
  Builder(CarDeck& deck, bool is_arabic) : deck_(deck), arabic_(is_arabic) {}

  ui::Label* text(engine::Transform& parent, const std::string& name, Vec2 at, Vec2 size, float font,
                  const Words& words, Color color = Color::white()) const {
    auto* l = ui::add_widget<ui::Label>(parent, name, at);
    l->size = size;
    l->font_size = font;
    l->bold = true;
    l->effect = ui::TextEffect::Outline;
    l->effect_color = kOutline;
    l->effect_size = 2;
    l->color = color;
    l->depth = 1;
    l->set_text(choose_text(arabic_, words.english, words.arabic));
    if (arabic_) l->arabic_form = engine::text::ArabicForm::Default;
    return l;
  }

  ui::Button* button(engine::Transform& parent, const std::string& name, Vec2 at, Vec2 size, Color color,
                     const Words& caption, void (CarDeck::*press)(), float font = 26) const {
    auto* b = ui::add_widget<ui::Button>(parent, name, at);
    b->size = size;
    b->color = color;
    b->pressed_scale = 0.92f;
    b->bind(&deck_, press);
    text(b->transform(), name + " Caption", {0, 0}, size, font, caption);
    return b;
  }

  // A centred question panel with its amount and a yes and a no button.
  engine::GameObject* offer(engine::Transform& parent, const std::string& name, const Words& title,
                            CarDeck::Label& amount, void (CarDeck::*yes)(), void (CarDeck::*no)()) const {
    auto* panel = ui::add_widget<ui::Panel>(parent, name, {0, 30});
    panel->size = {560, 320};
    panel->color = {0.05f, 0.06f, 0.1f, 0.92f};
    panel->raycast_target = true;  // nothing of the level under it takes a tap
    panel->depth = 8;
    engine::Transform& p = panel->transform();
    text(p, name + " Title", {0, 110}, {540, 60}, 40, title, kGold);
    amount = text(p, name + " Amount", {0, 45}, {540, 60}, 44, {"", ""}, Color::red());
    amount->arabic_form.reset();
    text(p, name + " Question", {0, -25}, {540, 50}, 30, {"Keep your cash?", "هل تريد الاحتفاظ بأموالك؟"});
    // Yes first in the reading order: on the left in English, on the right in Arabic.
    const float first = arabic_ ? 120.0f : -120.0f;
    button(p, name + "Yes", {first, -105}, {200, 70}, kGreen, {"Yes", "نعم"}, yes, 32);
    button(p, name + "No", {-first, -105}, {200, 70}, kRed, {"No", "لا"}, no, 32);
    panel->game_object().set_active(false);
    return &panel->game_object();
  }

 private:
  CarDeck& deck_;
  bool arabic_;
};

}  // namespace

void add_level_buttons(engine::Engine& engine, engine::Transform& widgets, engine::GameObject& truck, CarDeck& deck) {
  const bool is_arabic = arabic(engine::prefs());
  const Builder b(deck, is_arabic);

  // Top middle, either side of the gates counter: menu and restart, each opening its offer. The
  // event-city controller has neither.
  const bool in_play_offers = dynamic_cast<CarDeckEvent*>(&deck) == nullptr;
  if (in_play_offers) {
    engine::Transform& top = ui::add_anchor_group(widgets, "TopButtons", Anchor::Top)->transform();
    ui::Button* menu = b.button(top, "MenuButton", {-250, 326}, {130, 56}, kDark, {"MENU", "القائمة"},
                                &CarDeck::MenuOffer, 24);
    ui::Button* restart = b.button(top, "RestartButton", {250, 326}, {130, 56}, kDark, {"RESTART", "اعادة"},
                                   &CarDeck::RestartOffer, 24);
    deck.MenuButton = &menu->game_object();
    deck.RestartButton = &restart->game_object();
  }

  // Left, over the steering arrows: the camera buttons.
  engine::Transform& left = ui::add_anchor_group(widgets, "CameraButton", Anchor::BottomLeft)->transform();
  deck.CameraButton = &left.game_object();
  b.button(left, "CameraMoveUp", {-590, -180}, {96, 56}, kBlue, {"CAM +", "كاميرا +"}, &CarDeck::CameraMoveUp, 22);
  b.button(left, "CameraMoveBack", {-484, -180}, {96, 56}, kBlue, {"CAM -", "كاميرا -"}, &CarDeck::CameraMoveBack, 22);
  b.button(left, "CameraZoom", {-378, -180}, {96, 56}, kBlue, {"ZOOM", "تقريب"}, &CarDeck::CameraZoom, 22);

  // Right, over the gas pedal: the boost to buy and the boosts owned.
  engine::Transform& right = ui::add_anchor_group(widgets, "BoostButtons", Anchor::BottomRight)->transform();
  // The event-city controller takes cash only.
  const Words buy_words = in_play_offers ? Words{"BUY BOOST\n$100 / 2 Geez", "شراء تسارع\n$100 / 2 جيز"}
                                         : Words{"BUY BOOST\n$100", "شراء تسارع\n$100"};
  ui::Button* buy = b.button(right, "BoostPurchaseButton", {420, -200}, {150, 80}, kOrange, buy_words,
                             &CarDeck::PurchaseBoost, 20);
  deck.BoostPurchaseButton = &buy->game_object();
  buy->game_object().set_active(false);  // the level's start shows it when the player can pay
  ui::Button* owned = b.button(right, "BoostOwnedAmount", {570, -135}, {140, 80}, kGreen, {"BOOST", "تسارع"},
                               &CarDeck::UsePurchasedBoost, 26);
  owned->transform().find("BoostOwnedAmount Caption")->set_local_position({0, 12, 0});
  deck.BoostAmountLabel = b.text(owned->transform(), "BoostAmountLabel", {0, -20}, {130, 34}, 26, {"0", "0"}, kGold);
  deck.BoostAmountLabel->arabic_form.reset();
  deck.BoostOwnedAmount = &owned->game_object();
  owned->game_object().set_active(false);

  // The restart and menu offers, over everything of the level but the fader.
  if (in_play_offers) {
    deck.RestartOfferPanel = b.offer(widgets, "RestartOfferPanel", {"Restart", "اعادة المرحلة"},
                                     deck.RestartOfferAmount, &CarDeck::RestartOfferYes, &CarDeck::RestartOfferNo);
    deck.MenuOfferPanel = b.offer(widgets, "MenuOfferPanel", {"Main Menu", "القائمة الرئيسية"}, deck.MenuOfferAmount,
                                  &CarDeck::MenuOfferYes, &CarDeck::MenuOfferNo);
  }

  // The coins of a paid video, where the offer panel stood.
  ui::Label* coins = b.text(widgets, "CoinsEffect", {-485, 100}, {300, 120}, 72, {"$ $ $", "$ $ $"}, kGold);
  coins->arabic_form.reset();
  coins->depth = 6;
  deck.CoinsEffect = &coins->game_object();
  coins->game_object().set_active(false);

  if (engine::GameObject* offer = deck.OfferPanel.get()) {
    engine::Transform& o = offer->transform();
    const float first = is_arabic ? 52.0f : -52.0f;  // watch first in the reading order
    b.button(o, "OfferWatch", {first, -135}, {100, 56}, kGreen, {"WATCH", "شاهد"}, &CarDeck::ShowAds, 24);
    b.button(o, "OfferNo", {-first, -135}, {100, 56}, kRed, {"NO", "لا"}, &CarDeck::RemovePanel, 24);
  }

  // The sounds of the buttons; the effects play on a source of their own on the truck.
  engine::GameObject* effects = engine.create_object("EffectsAudio");
  effects->transform().set_parent(&truck.transform(), false);
  auto* source = effects->add_component<engine::AudioSource>();
  source->play_on_awake = false;
  deck.EffectsAudioSource = source;
  deck.BoostSound = sounds::boost();
  deck.AccelerateExplode = sounds::engine_start();
  deck.Skid = sounds::skid_asphalt();
  if (!deck.CashRegisterSound) deck.CashRegisterSound = sounds::cash_register();
}

void add_results_buttons(CarDeck& deck) {
  engine::GameObject* back = deck.GameOverBack.get();
  if (!back) return;
  const Builder b(deck, arabic(engine::prefs()));
  engine::Transform& t = back->transform();
  // A column right of the card, as the offer panel stands left of it.
  b.button(t, "ResultsNext", {485, 90}, {210, 70}, kGreen, {"Next", "التالي"}, &CarDeck::LoadSellect2, 32);
  b.button(t, "ResultsRestart", {485, 0}, {210, 70}, kBlue, {"Restart", "اعادة"}, &CarDeck::Restart, 32);
  b.button(t, "ResultsMenu", {485, -90}, {210, 70}, kDark, {"Menu", "القائمة"}, &CarDeck::Menu, 32);
  // The backdrop takes the taps meant for what it dims (the level's own menu and restart).
  if (auto* backdrop = back->get_component<ui::Panel>()) backdrop->raycast_target = true;
}

}  // namespace game::rig_detail
