// `CarDeck`: the level controller of the career, race, jam-arena and free-style-arena levels. It
// sits on the player's truck (tag "Player") beside the drive controller and the truck's rule
// script, so every message sent to the truck reaches it. It owns the level's display, the mode
// and the prize at stake, the stunt and smash tallies with the stunt banner and its queue, the end
// of the level and the payout, and (with later work) the race start and the clocks.
//
// The work is split over files of this one class:
//   car_deck.cpp           set-up at creation and right after it, the stake, the finger-down
//   car_deck_scoring.cpp   the play-time messages, the banner and the free-style points
//   car_deck_end.cpp       "GameWon", "ShowGameOverBack" and the payout rows, "GameOver"
//   truck_links.cpp        what reaches into the truck and the physics: the race hold, flying parts
//   car_deck_offers.cpp    the offers, the bought boost, the navigation and camera buttons
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/services/video.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/sprite.hpp"
#include "game/common/part_ref.hpp"
#include "game/level/banner_queue.hpp"
#include "game/level/race_rules.hpp"
#include "game/level/stunt_tally.hpp"
#include "game/truck/cameras/tork_camera.hpp"
#include "game/truck/tork_ai_car_controller.hpp"

namespace engine {
class WheelCollider;
}

namespace game {

class TorkCarControllerV2;

namespace level {
struct Payout;
struct PayoutRow;
// The jam coin chain of the race arenas (`JamCoinControl`, with the level props): shows its next
// coin when the truck collects one.
class CoinChain {
 public:
  virtual ~CoinChain() = default;
  virtual void CollectedCoin() = 0;
};
}  // namespace level

class CarDeck : public engine::Behaviour, public RaceFinishReceiver {
 public:
  using Label = engine::Ref<engine::ui::Label>;
  using Sprite = engine::Ref<engine::ui::Sprite>;
  using Object = engine::Ref<engine::GameObject>;
  using Animator = engine::Ref<engine::Animator>;
  using Audio = engine::Ref<engine::AudioSource>;
  using Clip = engine::AudioClipPtr;

  CarDeck();

  // ---- scene references and values
  Label CarsLeftLabel;  // arena gates remaining
  Label CurTime;        // level clock
  Object RestartButton, CameraButton, MenuButton;
  Object GameOverSprite, GameOverBack;
  Label GameOverCarsDestroyed, GameOverCoinsCollected, GameOverFrontWheely, GameOverBackWheely, GameOverSideWheely,
      GameOverWheelTearing, GameOverAirborne, GameOverBonus;
  Label GameOverTotal;
  Object Stars;
  Sprite StarsSprite;
  Label Cash;            // arenas: free-style points, or the race-arena position
  Object Player;         // the truck object, target of the messages to the truck
  bool Smashed = false;  // the level has ended
  int myvalueconverted = 0;
  Audio MyAudio;  // on this object: level music, countdown and effect sounds
  Clip starssnd;
  Object Camera;  // the follow camera, target of the camera messages
  int cash = 0;   // working copy of `MyCash`
  engine::Transform* PlayerTransform = nullptr;
  float curseconds = 0;  // game time at which the level clock started
  int seconds = 0, secondsconverted = 0, minutes = 0, hours = 0;
  int cars = 0;      // crushable cars of the level
  int carsleft = 0;  // cars crushed so far (counts up)
  Clip AccelerateExplode, Skid;
  std::vector<Object> DashToDisable;  // the driving display, addressed by index
  Object OfferPanel;
  int EarnedCash = 0;
  int EarnedCoins = 0;  // cash reported by "GotCash"
  Object CoinsEffect;
  Object BoostParticles;
  bool Won = false;
  std::vector<Object> WheelsToDisable;
  std::vector<engine::Ref<engine::WheelCollider>> WheelCollidersToDisable;
  std::vector<Object> StuffToFly;
  Object WheelyHeader;  // the stunt banner; up while active
  Label WheelyLabel;
  Animator WheelyAnimator;
  level::StuntTally tally;  // the counters and capped earnings of every stunt and smash row
  Animator GameOverTotalAnim;
  bool GoToLevelUpScene = false;
  int CurPrize = 0;
  // Scene value: a level that stakes no prize and keeps no result (the multiplayer level): no
  // slot prize is read, "GameWon" stores no result or event flag, and no video is offered.
  bool StakesNothing = false;
  int WhichSlot = 0;
  Label PrizeLabel;
  Label FlipsLabel, BackFlipsLabel;
  engine::Ref<engine::ui::ScreenFader> MyScreenFader;
  int CurrentState = 0;
  Clip CashRegisterSound;
  level::BannerQueue banner{level::car_deck_banners()};  // the queue flags, `AirValue`, the timer
  bool CanPurchase = false;
  Object BoostPurchaseButton, BoostOwnedAmount;
  Label BoostAmountLabel;
  int BoostAmount = 0;
  Label RequirementLevel;
  Sprite RequirementColor;
  Clip BoostSound;
  Audio EffectsAudioSource;
  Label LosingAmountLabel, OfferLabel;
  Object RestartOfferPanel, MenuOfferPanel;
  Label RestartOfferAmount, MenuOfferAmount;
  int Geez = 0;
  bool HighQualityDevice = false;
  engine::Ref<engine::Light> MyLight;
  bool IsArabic = false;
  int DifLevel = 0;
  Label RaceResult;
  engine::Ref<TorkCarControllerV2> CarController;
  engine::Ref<Tork_CarControllerV3> AICarController;  // the race opponent's controller
  int CurCar = 0;
  bool IsTutorial = false;
  int AiCurCar = 0;
  Object AICarPos;
  std::vector<Object> AICars;
  engine::Ref<Tork_Camera> RaceCamera;
  bool RaceStarted = false, CountDownStarted = false;
  Label RaceStartCounter;
  Clip RaceCountSound, RaceCountSound2;
  Object MyWheelCam;      // the camera object switched on at the first touch (set in the scene)
  bool IsRacing = false;  // from the scene name
  engine::Ref<engine::ImageEffect> CurBlurEffect;  // the motion blur, on at a race's start
  int CurTutorial = 0;
  int PlayerPos = 0;
  int CurrentClass = 0;
  Label OfferRewardLabel;
  int RacingCarsDifference = 1;
  engine::Vec3 AiLastPos{0};
  bool IsArena = false;  // from the scene name
  parts::PartRef<level::CoinChain> CoinControl;
  int GatesNumber = 0;  // gates still to pass in a race arena
  std::string GatesInArabic;
  std::vector<Object> Gates;
  Clip PassedGateSound, PassedGateEndSound;
  Animator CurTimeAnimator;
  int RequiredPoints = 0;  // free-style points needed to win
  int Points = 0;          // free-style points scored
  Animator PointsAnimator;
  Clip PointsSound;
  engine::Ref<Tork_AICarController> AIPos;  // the opponent's waypoint driver (race arenas)
  int TotalGates = 0;
  Object RedLight, YellowLight, GreenLight;

  // ---- engine callbacks
  void awake() override;  // set-up at creation
  void start() override;  // set-up right after creation
  void on_enable() override;
  void on_disable() override;
  void update() override;
  void fixed_update() override;  // the rubber band

  // ---- set-up
  void GetSlotPrize();
  // Chooses and tunes the race opponent (`race_draw` makes the draws).
  void SetCars();
  race::Draw race_draw = race::engine_draw();
  race::Clock clock;  // `seconds`, `secondsconverted`, `minutes`, `hours` are mirrored from it

  // ---- stunt messages (ignored once the level has ended)
  void FrontWheely(float Val);
  void BackWheely(float Val);
  void LeftSideWheely(float Val);
  void WheelTearing(float Val);
  void Airborne(int Val);
  void Flip();
  void BackFlip();
  void Spinning();
  void AirSpinning();
  void CarTotalDamage();
  // ---- race judging (handled after the end too)
  void PerfectStartRacing();
  void BadStartRacing();
  void PerfectTakeOff();
  void PerfectLanding();
  void BadTakeOff();
  void BadLanding();
  // ---- smashes, cash and the course
  void SmashedCar(int val);
  void SmashedParts(int val);
  void GotCash(int val);
  void PassedGate();
  void carsCount(int val);
  // ---- boost and display
  void BoostOn();
  void BoostOff();
  void RemoveBoostPurchase();
  void RemoveUI();
  void DisableWheelsFlyStuff();
  // ---- the older truck's end tally
  void ShowCarsDestroyed(int val);
  void ShowCashEarned(int val);
  void ShowTotalTime();
  void ShowBonus(int val);
  // ---- shift and start judging that nothing sends
  void PerfectStart(int val);
  void PerfectShifts(int Val);
  void GoodShifts(float Val);

  // ---- the end of the level (car_deck_end.cpp); the payout and a wreck's loss run once a level
  void GameWon(int stars);
  void ShowGameOverBack();
  void GameOver();
  void WonTheRace();
  void LostTheRace();
  void LostPrize();
  void GameLost();    // bound in a scene; no code calls it
  void GameDraw();    // bound in a scene; no code calls it
  void SetWinning();  // bound in a scene; no code calls it
  engine::Routine StartGameWonSequence();
  engine::Routine HideShowTotal();

  // The first touch of the level (finger and position do not matter).
  void FingerDown();

  // ---- the race (car_deck_race.cpp)
  void StartRaceCounting();  // the race countdown
  engine::Routine CountDown();
  virtual void StartRace();
  void AIFinished() override;                 // the opponent crossed "Finish"
  engine::Routine ChangeCameraToCenimatic();  // the race camera's opening views
  engine::Routine ChangeCameraToFPS();

  // ---- offers, the bought boost, navigation and the camera (car_deck_offers.cpp); the display's
  // buttons are bound to these
  virtual void ShowAds();      // the offer panel's watch button: a rewarded video, paid when it finishes
  virtual void RemovePanel();  // the offer panel's no button
  void RestartOffer();         // the restart offer: takes the prize (at most the cash held) and asks
  void MenuOffer();
  void RestartOfferYes();  // gives back what the offer took, then restarts
  void RestartOfferNo();
  void MenuOfferYes();
  void MenuOfferNo();
  virtual void Menu();
  virtual void Restart();
  void LoadSellect2();
  virtual void GoToMenuAfterTutorial();
  virtual void PurchaseBoost();
  void UsePurchasedBoost();
  void CameraMoveUp();
  void CameraMoveBack();
  void CameraZoom();
  // The rewarded video's result; reaches a level still alive only.
  virtual void HandleShowResult(engine::services::ShowResult result);
  // ---- the scene changes, as timed routines
  engine::Routine ShowMenu();
  engine::Routine ShowLevelUp();
  engine::Routine ShowSellect2();
  engine::Routine ShowSellect();
  engine::Routine ShowRestartLevel();
  engine::Routine ShowSellectTether();
  engine::Routine HeadBacktoMenu();
  engine::Routine ChangeOfferText();
  engine::Routine SetSmashed();
  // The payout's step 0 has summed the level's total: a won race's finished video waiting for it
  // is paid now.
  void payout_summed(int total);

  bool banner_up() const;
  bool free_style_arena() const { return IsArena && !IsRacing; }
  bool race_arena() const { return IsArena && IsRacing; }

 protected:
  // The opponent's body and values for a choice made (`SetCars` and the event-city choice).
  void apply_opponent(const race::Choice& choice);
  // Results row i (0 to 10) of the payout: its text, its amount into `EarnedCash`, its pop and the
  // total's refresh.
  void show_payout_row(const level::PayoutRow& row, std::size_t i);
  // The play display a wreck puts away: the camera buttons, the cars label, the clock, the cash
  // and the stars.
  void hide_play_display();
  // The rewarded video with `HandleShowResult` as its result callback (a level still alive only).
  void show_rewarded_video(engine::services::VideoAds& video);
  // A video's result: its log line, the offer panel put away and, when it played to its end, the
  // coins; true then.
  bool video_finished(engine::services::ShowResult result);
  void show_or_queue(level::BannerKind kind, int air_value = 0, bool english_only = false);
  void show_banner(const std::string& text, bool arabic);
  void score_points(int k);
  void banner_frame();
  void hold_engines_for_race();  // truck_links.cpp
  void clock_frame();            // car_deck_race.cpp
  void rubber_band();
  void throw_stuff_to_fly();  // truck_links.cpp
  void unsubscribe_finger();
  void count_the_win();
  void lost_prize_texts(std::string_view result, std::string_view result_arabic);
  bool offer_ready() const;
  void open_offer();
  void silence_crush_sound();  // truck_links.cpp
  void pop(const Label& label);

  // The payout's sums as the level stands, and their step 0 (the cash stored, the score), once:
  // from the payout, or from the offer's no before it.
  level::Payout current_payout() const;
  virtual void pay_payout(const level::Payout& p);
  bool payout_paid_ = false;

  bool payout_started_ = false;  // "ShowGameOverBack" has paid
  bool lost_ = false;            // "GameOver" has taken the prize

  // A restart or menu offer while its panel is open, and what it took from the cash.
  struct MoneyOffer {
    bool open = false;
    int taken = 0;
  };
  void open_money_offer(const Object& panel, MoneyOffer& offer);
  bool close_money_offer(const Object& panel, MoneyOffer& offer, bool give_back);
  void credit_video(int amount);
  void refresh_total();
  void start_menu_or_level_up();
  MoneyOffer restart_offer_, menu_offer_;
  bool video_started_ = false;  // one rewarded video a level
  bool video_owed_ = false;     // a won race's video finished before the payout summed the total
  std::optional<int> payout_total_;

  bool ai_finished_ = false;  // AIFinished has restarted the clock once
  engine::Ref<engine::Behaviour> gesture_kit_;
  int finger_subscription_ = 0;
};

// Texts of the level set by code, through one place: the logical text on the label, drawn in the
// Arabic display form when `arabic` (the label then shapes it when drawn).
void set_label(const CarDeck::Label& label, std::string_view text, bool arabic = false);
void show(const CarDeck::Label& label, bool on);
void show(const CarDeck::Object& object, bool on);

}  // namespace game
