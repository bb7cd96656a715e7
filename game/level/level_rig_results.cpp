// The level rig's results: the panel `GameOverBack` with its title, stars, eleven rows and total,
// shown by the payout; the wreck's `GameOverSprite`; the offer panel. Laid out around the centre
// of the 1280x720 reference canvas, so every phone shape shows all of it. In Arabic the captions
// read from the right and the amounts stand on the left.
#include <array>
#include <cmath>

#include "engine/prefs/prefs.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/widget.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/text_choice.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/detail/rig_parts.hpp"
#include "game/level/level_setup.hpp"

namespace game::rig_detail {

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

constexpr Color kGold{1, 0.84f, 0.2f, 1};
constexpr Color kOutline{0, 0, 0, 0.85f};
constexpr Vec2 kPanelSize{720, 600};
// Past every edge of the widest and the tallest phone at the canvas's smallest scale.
constexpr Vec2 kBackdropSize{4000, 2000};
constexpr float kRowTop = 150;  // the first row's centre above the panel's
constexpr float kRowStep = 34;
constexpr float kColumn = 330;  // captions and amounts this far out from the middle

// One star of five points in a square of `size` pixels, tested on a 4x4 grid per pixel.
void draw_star(engine::Image& img, int left, int size, Color fill) {
  const float c = static_cast<float>(size) * 0.5f;
  const float outer = c * 0.95f, inner = outer * 0.45f;
  Vec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 5 - 3.14159265f / 2;
    const float r = i % 2 ? inner : outer;
    pts[i] = {c + r * std::cos(a), c + 0.05f * c + r * std::sin(a)};
  }
  auto inside = [&](float x, float y) {
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++)
      if ((pts[i].y > y) != (pts[j].y > y) &&
          x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
        in = !in;
    return in;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4))
            ++hits;
      if (!hits) continue;
      std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * img.width + left + x) * 4)];
      p[0] = static_cast<std::uint8_t>(fill.r * 255);
      p[1] = static_cast<std::uint8_t>(fill.g * 255);
      p[2] = static_cast<std::uint8_t>(fill.b * 255);
      p[3] = static_cast<std::uint8_t>(fill.a * 255 * static_cast<float>(hits) / 16);
    }
}

// "1Star", "2Stars", "3Stars": three stars, that many of them gold, the rest dark.
std::shared_ptr<ui::SpriteAtlas> star_atlas() {
  constexpr int kStar = 96, kGap = 8;
  std::vector<std::pair<std::string, engine::Image>> pictures;
  for (int n = 1; n <= 3; ++n) {
    engine::Image img;
    img.width = 3 * kStar + 2 * kGap;
    img.height = kStar;
    img.rgba.assign(static_cast<std::size_t>(img.width * img.height * 4), 0);
    for (int i = 0; i < 3; ++i)
      draw_star(img, i * (kStar + kGap), kStar, i < n ? kGold : Color(0.2f, 0.2f, 0.25f, 0.9f));
    pictures.emplace_back(n == 1 ? "1Star" : std::to_string(n) + "Stars", std::move(img));
  }
  return ui::SpriteAtlas::pack(pictures);
}

ui::Label* text(engine::Transform& parent, const std::string& name, Vec2 at, Vec2 size, float font, ui::TextAlign align,
                std::string_view shown, bool arabic) {
  auto* l = ui::add_widget<ui::Label>(parent, name, at);
  l->size = size;
  l->font_size = font;
  l->alignment = align;
  l->bold = true;
  l->effect = ui::TextEffect::Outline;
  l->effect_color = kOutline;
  l->effect_size = 2;
  l->set_text(shown);
  if (arabic) l->arabic_form = engine::text::ArabicForm::Default;
  return l;
}

// Shows another label's text, colour and pop where it is not: the prize row of the results
// shows the display's `PrizeLabel`, which stays in its corner.
class LabelMirror final : public engine::Behaviour {
 public:
  engine::Ref<ui::Label> source, target;
  void late_update() override {
    const ui::Label* s = source.get();
    ui::Label* t = target.get();
    if (!s || !t) return;
    if (t->text() != s->text()) t->set_text(s->text());
    t->arabic_form = s->arabic_form;
    t->color = s->color;
    t->transform().set_local_scale(s->transform().local_scale());
  }
};

struct Caption {
  const char* english;
  const char* arabic;
};

}  // namespace

void add_results_panel(engine::Engine& engine, engine::Transform& widgets, CarDeck& deck) {
  const bool is_arabic = arabic(engine::prefs());
  const bool arena = level::scene_sets(engine.scene_name()).IsArena;
  auto say = [&](const Caption& c) { return choose_text(is_arabic, c.english, c.arabic); };
  // In Arabic the captions stand on the right, read from there, and the amounts on the left.
  const float side = is_arabic ? -1.0f : 1.0f;
  const ui::TextAlign caption_align = is_arabic ? ui::TextAlign::Right : ui::TextAlign::Left;
  const ui::TextAlign amount_align = is_arabic ? ui::TextAlign::Left : ui::TextAlign::Right;

  // The background dims the whole screen, whatever its shape (the follow view ends with the end
  // music); the card with the rows sits in its middle.
  auto* back = ui::add_widget<ui::Panel>(widgets, "GameOverBack", {0, 0});
  back->size = kBackdropSize;
  back->color = {0.02f, 0.03f, 0.06f, 0.55f};
  back->depth = 5;
  back->raycast_target = false;
  deck.GameOverBack = &back->game_object();
  auto* panel = ui::add_widget<ui::Panel>(back->transform(), "ResultsCard", {0, 0});
  panel->size = kPanelSize;
  panel->color = {0.05f, 0.06f, 0.1f, 0.9f};
  panel->raycast_target = false;
  engine::Transform& p = panel->transform();

  deck.RaceResult = text(p, "RaceResult", {0, 256}, {680, 56}, 44, ui::TextAlign::Center,
                         say({"Level Complete", "اكتملت المرحله"}), is_arabic);
  deck.RaceResult->color = kGold;

  engine::GameObject* stars = engine.create_object("Stars");
  stars->transform().set_parent(&p, false);
  stars->transform().set_local_position({0, 194, 0});
  auto* sprite = ui::add_widget<ui::Sprite>(stars->transform(), "StarsSprite");
  sprite->size = {228, 72};
  sprite->atlas = star_atlas();
  sprite->set_sprite_name("1Star");
  deck.Stars = stars;
  deck.StarsSprite = sprite;
  stars->set_active(false);

  const std::array<Caption, 11> captions = {{
      {"Cars Destroyed", "السيارات المحطمه"},
      {"Coins", "العملات"},
      {"Airborne", "القفزات"},
      {"Front Wheelie", "ترفيع امامي"},
      {"Back Wheelie", "ترفيع خلفي"},
      {"Side Wheelie", "ترفيع جانبي"},
      {"Wheel Tearing", "تمزيق التايرات"},
      arena ? Caption{"Donuts", "دوران"} : Caption{"Flips", "دورات اماميه"},
      arena ? Caption{"Air Spins", "دوران هوائ"} : Caption{"Back Flips", "دورات خلفيه"},
      {"Prize", "الجائزه"},
      {"Bonus", "المكافأه"},
  }};
  CarDeck::Label* amounts[11] = {&deck.GameOverCarsDestroyed, &deck.GameOverCoinsCollected,
                                 &deck.GameOverAirborne,      &deck.GameOverFrontWheely,
                                 &deck.GameOverBackWheely,    &deck.GameOverSideWheely,
                                 &deck.GameOverWheelTearing,  &deck.FlipsLabel,
                                 &deck.BackFlipsLabel,        nullptr,
                                 &deck.GameOverBonus};
  const char* names[11] = {"GameOverCarsDestroyed", "GameOverCoinsCollected",
                           "GameOverAirborne",      "GameOverFrontWheely",
                           "GameOverBackWheely",    "GameOverSideWheely",
                           "GameOverWheelTearing",  "FlipsLabel",
                           "BackFlipsLabel",        "PrizeRow",
                           "GameOverBonus"};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const float y = kRowTop - kRowStep * static_cast<float>(i);
    text(p, names[i] + std::string(" Caption"), {-side * kColumn, y}, {360, 32}, 24, caption_align, say(captions[i]),
         is_arabic)
        ->pivot = {is_arabic ? 1.0f : 0.0f, 0.5f};
    ui::Label* amount = text(p, names[i], {side * kColumn, y}, {300, 32}, 26, amount_align, "", false);
    amount->pivot = {is_arabic ? 0.0f : 1.0f, 0.5f};
    amount->color = kGold;
    if (amounts[i]) {
      *amounts[i] = amount;
    } else {
      auto* mirror = back->game_object().add_component<LabelMirror>();
      mirror->source = deck.PrizeLabel;
      mirror->target = amount;
    }
    // Rows 1 to 7 and the bonus are shown by their row; the flip rows only get their text.
    const bool shown_by_row = i < 7 || i == 10;
    if (shown_by_row) amount->game_object().set_active(false);
    if (i == 7 || i == 8) animate(amount->game_object(), "EarnPopUp", pop_clip("EarnPopUp", 0.3f, 1, 1.3f));
  }

  const float total_y = kRowTop - kRowStep * 11 - 26;
  text(p, "GameOverTotal Caption", {-side * kColumn, total_y}, {360, 50}, 36, caption_align, say({"Total", "المجموع"}),
       is_arabic)
      ->pivot = {is_arabic ? 1.0f : 0.0f, 0.5f};
  ui::Label* total = text(p, "GameOverTotal", {side * kColumn, total_y}, {300, 50}, 40, amount_align, "$0", false);
  total->pivot = {is_arabic ? 0.0f : 1.0f, 0.5f};
  total->color = kGold;
  animate(total->game_object(), "EarnPopUp", pop_clip("EarnPopUp", 0.3f, 1, 1.35f));
  deck.GameOverTotal = total;
  back->game_object().set_active(false);

  // The wreck's banner, across the middle.
  ui::Label* over = text(widgets, "GameOverSprite", {0, 120}, {900, 110}, 84, ui::TextAlign::Center,
                         say({"Wrecked!", "تحطمت!"}), is_arabic);
  over->color = Color::red();
  over->effect_size = 3;
  deck.GameOverSprite = &over->game_object();
  over->game_object().set_active(false);

  // The offer, left of the results; its buttons come with the offers.
  auto* offer = ui::add_widget<ui::Panel>(widgets, "OfferPanel", {-485, 100});
  offer->size = {220, 200};
  offer->color = {0.1f, 0.25f, 0.12f, 0.85f};
  offer->depth = 5;
  deck.OfferLabel = text(offer->transform(), "OfferLabel", {0, 40}, {210, 100}, 30, ui::TextAlign::Center, "", false);
  deck.OfferRewardLabel = text(offer->transform(), "OfferRewardLabel", {0, -55}, {210, 50}, 34, ui::TextAlign::Center,
                               "", false);
  deck.OfferRewardLabel->color = kGold;
  deck.OfferPanel = &offer->game_object();
  offer->game_object().set_active(false);

  deck.CashRegisterSound = sounds::cash_register();
  deck.starssnd = sounds::score_count();
}

}  // namespace game::rig_detail
