// `StoreControlDeck`: the power-up shop "Shop". Six power-up lines of five steps each, bought in
// order with the shared cash `MyCash`; each bought step stores its value under its own key
// (`keys::PowerUp`) and shows the owned sprite. The screen shows the cash, each line's next cost,
// a pop-up for 5 s after every press, and a bottom banner ad from its creation on.
#pragma once

#include <array>

#include "engine/audio/source.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"
#include "game/garage/shop_rules.hpp"

namespace game {

class StoreControlDeck : public engine::Behaviour {
 public:
  using SpriteRef = engine::Ref<engine::ui::Sprite>;
  using Label = engine::Ref<engine::ui::Label>;

  // The thirty step sprites, by line (shop::kLineOrder) and step; each is named after its key
  // ("CashHow01" .. "YieldDur05").
  std::array<std::array<SpriteRef, shop::kSteps>, shop::kLines> steps;
  Label CostCoinsHow, CostCoinsVal, CostInvisibleHow, CostInvisibleDur, CostYieldHow, CostYieldDur;
  Label messagelabel;  // the pop-up's text
  float timer = 0;     // game time after which the pop-up hides itself
  int cash = 0;
  Label mycash;
  engine::Ref<engine::GameObject> internetmessage;  // the pop-up
  bool HaveMusic = false;
  engine::Ref<engine::AudioSource> MyAudio;  // the object's own, the screen's music

  void awake() override;
  void start() override;
  void update() override;

  void CheckUpgradesValues();
  void loadmenu();  // "Menu" at once, no fade

  void CoinsHowFun01();
  void CoinsHowFun02();
  void CoinsHowFun03();
  void CoinsHowFun04();
  void CoinsHowFun05();
  void CashValFun01();
  void CashValFun02();
  void CashValFun03();
  void CashValFun04();
  void CashValFun05();
  void InvisibleHowFun01();
  void InvisibleHowFun02();
  void InvisibleHowFun03();
  void InvisibleHowFun04();
  void InvisibleHowFun05();
  void InvisibleDurFun01();
  void InvisibleDurFun02();
  void InvisibleDurFun03();
  void InvisibleDurFun04();
  void InvisibleDurFun05();
  void YieldHowFun01();
  void YieldHowFun02();
  void YieldHowFun03();
  void YieldHowFun04();
  void YieldHowFun05();
  void YieldDurFun01();
  void YieldDurFun02();
  void YieldDurFun03();
  void YieldDurFun04();
  void YieldDurFun05();

  // A press of step 1..5 of a line: what the thirty handlers do.
  void buy(PowerUpLine line, int step);
  void show_message(std::string_view text);
  Label& cost_label(PowerUpLine line);
  bool owned_on_screen(PowerUpLine line, int step) const;
};

}  // namespace game
