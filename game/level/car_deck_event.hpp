// `CarDeckEvent`: the level controller of the event-city races ("ARace01" to "ARace03",
// "ANature01" to "ANature03"). It is a variant of `CarDeck` and sits where `CarDeck` would, on the
// player's truck, so the level rig, the opponent and the race builder take it as one: what it does
// not change works as `CarDeck` does (the finger-down start, the countdown, the race camera's
// opening, the smash, boost and camera buttons, the stunt tally and its banner queue, the results
// total).
//
// What differs: the city and truck class chosen on the event screens in place of the state and
// mode word (keys `DifLevel{c}{k}`, `CurrentSlot{c}{k}`, `Slot{n}Prize{c}{k}`); the opponent from
// the event-city choice; a clock without a limit; the player's cash and the crushed cars shown
// during play; wheelies and flips ignored in races; English texts only; no rubber band, gates or
// restart and menu offers; the finish settles the race ("RemoveUI"), every finished level counts
// as a win, the payout reports "DBXScore" and the "DB..." achievements, and scenes load at once.
//
//   car_deck_event.cpp       set-up, the opponent, the clock and the play-time messages
//   car_deck_event_end.cpp   the finish, the wreck, the payout, the offer and the navigation
#pragma once

#include "game/level/car_deck.hpp"
#include "game/level/level_end.hpp"

namespace game {

class CarDeckEvent : public CarDeck {
 public:
  CarDeckEvent();

  void awake() override;
  void start() override;
  void update() override;
  void fixed_update() override {}  // no rubber band

  void GetSlotPrize();
  void SetCars();
  void CalcTime();
  void StartRace() override;

  // ---- play-time messages that differ from `CarDeck`'s
  void FrontWheely(float Val);
  void BackWheely(float Val);
  void Flip();
  void BackFlip();
  void WheelTearing(int Val);
  void GotCash(int val);
  void PurchaseBoost() override;

  // ---- the end of the level (car_deck_event_end.cpp)
  void RemoveUI();
  void GameWon(int stars);
  void ShowGameOverBack();
  void DisableWheelsFlyStuff();
  void GameOver();
  void SetWinning();
  void GameLost();
  void GameDraw();
  void AIFinished() override;
  engine::Routine StartGameWonSequence();

  void ShowAds() override;
  void HandleShowResult(engine::services::ShowResult result) override;
  void RemovePanel() override;
  void Menu() override;
  void Restart() override;
  void GoToMenuAfterTutorial() override;
  engine::Routine HeadBacktoMenu();

 private:
  // The payout's step 0 with this controller's cash: the earnings but the coins (already in it),
  // the bonus and a won prize added and stored, the score reported.
  void pay_payout(const level::Payout& p) override;
  void credit(int amount);
  void open_offer_if_ready();

  bool finished_ = false;    // "RemoveUI" has settled the level
  bool video_paid_ = false;  // a finished video has paid (or will at step 0): one reward a level
};

}  // namespace game
