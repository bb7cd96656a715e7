// `DeckControl`: the controller of the scene "Menu", the hub of the game. At creation it sets
// gravity, the quality look, the language, the player level and the network check; in its first
// frame it reveals the menu, reads the currencies, writes the first-run truck values and fills
// the garage's stat bars. It serves the main menu's buttons (Play, the garage view, the settings
// panel, the game-service buttons) and shows every short message through one pop-up that hides
// itself after 5 s.
//
// The work is split over files of this one class:
//   deck_control.cpp           creation, first frame, each frame, the pop-up, notifications
//   deck_control_views.cpp     Play and the switches between the menu and garage views
//   deck_control_settings.cpp  the quality look and switches, level buttons, language buttons
//   deck_control_offers.cpp    the rewarded-video offers and the paint part, named for later work
//
// The garage panel is reached only through game/common/menu_garage.hpp: `MyCustomiseController`.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/service.hpp"
#include "engine/services/video.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/slider.hpp"
#include "game/common/menu_garage.hpp"
#include "game/common/part_ref.hpp"

namespace engine::services {
struct ConnectionResult;
}

namespace game {

class DeckControl : public engine::Behaviour, public MenuDeckLink {
 public:
  using Object = engine::Ref<engine::GameObject>;
  using Label = engine::Ref<engine::ui::Label>;
  using Bar = engine::Ref<engine::ui::Slider>;
  using Clip = engine::AudioClipPtr;

  DeckControl();

  // ---- pop-up and wait
  Object internetmessage;   // the pop-up
  Label messagelabel;       // its text
  float timer = 0;          // game time after which the pop-up hides itself
  bool processing = false;  // a video wait is pending; the pop-up stays up
  float timeout = 0;        // game time at which the video wait ends
  bool IsOnline = false;    // the network was reachable when the scene was created
  Label GarageLable;        // the garage's message line

  // ---- buttons and views
  Object play, customise;
  Object leaderboard, achievement, friendrequest;  // hidden offline
  Object WatchMovieButton;
  Label WatchMovieButtonText;
  std::vector<Object> GarageButtons;
  Object MainButtons, TrucksButtons, Sliders;
  Object SettingsPanel, LanaguageSelectionPanel;
  Object DeliveryReadyIndecator;
  Label DeliveryAmountLabel;
  Object CoinsEffect;

  // ---- scene look (the settings use the same fields)
  bool IsHighQuality = false;
  Object HiCheckMark, LowCheckMark;
  Object QualityLevels;                                                     // the six level buttons
  Object Quality01, Quality02, Quality03, Quality04, Quality05, Quality06;  // their check marks
  bool autoChoseQualityOnStart = false;
  Object Ground, Ground01;  // high- and low-quality floor
  Object Light01, Light02;
  engine::Ref<engine::Light> MyDirectionalLight, MySpotLight;  // switched by their objects
  engine::Ref<engine::Renderer> GarageRenderer;
  std::vector<Object> LightFlares;
  engine::Ref<engine::ui::ScreenFader> ScreenFader;  // found in the first frame

  // ---- player values
  int cash = 0;
  int Geez = 0;
  int PlayerLevel = 0;
  Label PlayerLevelLabel, MyCashLabel;
  int CarsCurMat = 0;  // the truck whose stored paint the menu shows
  bool IsArabic = false;
  parts::PartRef<GaragePanelLink> MyCustomiseController;
  engine::Ref<engine::AudioSource> MyAudio;
  Clip click, CashRegisterSND;
  // The garage's five stat bars (inside `Sliders`).
  Bar CarSpeed, CarAccel, CarBrake, CarSuspension, CarWheelSize;

  // ---- the offers' fields
  bool GiveCoins = false;
  int RandFreeCoins = 0;
  bool DoneWatchingMovie = false;
  Object FreeTickets, OneTicketTwoGeez, TicketAnim;
  int AmountOfReadyDelivery = 0;

  // ---- engine moments
  void awake() override;
  void start() override;
  void update() override;
  void on_enable() override;
  void on_disable() override;

  // ---- main menu buttons
  void loadselect();
  void loadcustomise();
  void LoadMenu();
  void ShowAchievements();
  void ShowLeaderBoard();
  void FreindRequest();
  void Achievement();
  void LeaderBoard();
  void FriendRequest();

  // ---- notifications
  void ActionConnectionResultReceived(const engine::services::ConnectionResult& result);
  void playerAuthenticated();
  void HandleActionAppInvitesSent(bool sent);
  void MailProblem();

  // ---- settings panel (deck_control_settings.cpp)
  void ShowSettings();
  void HideSettings();
  void ForceHiQuality();
  void ForceLowQuality();
  void SetQuality01();
  void SetQuality02();
  void SetQuality03();
  void SetQuality04();
  void SetQuality05();
  void SetQuality06();
  void ShowLanguageSelection();
  void SetLanguageEnglish();
  void SetLanguageArabic();

  // ---- offers (deck_control_offers.cpp)
  void FreeCoins();
  void HandleShowResult(engine::services::ShowResult result);
  void FreeTicketWatchAd();
  void BuyOneTicket();
  void moviePlaybackCompletedEvent();
  void ShowFreeTicketsOffer() override;
  void HideFreeTicketsOffer() override;
  void ShowDeliveryReadyIndecator(int count) override;
  void HideDeliveryReadyIndecator() override;
  void DeliverUpgradeNow() override;
  // ---- paint part (deck_control_offers.cpp)
  void SetTruckColorsOnFly(int TruckNumber) override;
  void ShowCustomiseBodyButtons(int SetCurCar) override;
  void ShowCustomiseWheelsButtons(int SetCurCar) override;
  void SetSavedColors() override;
  void SetCarsCurMatOnFly(int SetTo) override;
  void CustomiseBodyNext();
  void CustomiseBodyPrev();
  void CustomiseWheelsNext();
  void CustomiseWheelsPrev();
  void BuyCurBody();
  void BuyCurWheel();
  void HideCustomiseBodyButtons();
  void HideCustomiseWheelsButtons();
  void ShowCustomiseButtons();
  void HideCustomiseButtons();
  void ShowCarsButtons();
  void HideCarsButtons();

  // The pop-up: the text of the menu's language for 5 s, replacing any earlier message.
  void show_message(std::string_view english, std::string_view arabic);
  // A message that has an English form only.
  void show_message(std::string_view english);
  // The six level check marks in button order.
  std::array<Object, 6> quality_marks() const;

 private:
  void apply_quality_look();
  void set_quality(int button);
  void show_check_mark(int button);  // clears all six, shows one (none for 0)
  void end_video_wait();
  void unsubscribe_all();
  engine::Routine ShowGarage();
  engine::Routine ShowMenu();
  engine::Routine SetGarageLabelOff();

  engine::services::Event<const engine::services::ConnectionResult&>::Id connection_sub_ = 0;
  engine::services::Event<>::Id authenticated_sub_ = 0;
  std::vector<engine::services::Event<bool>::Id> invitation_subs_;
  bool subscribed_ = false;
  // The services set the ids belong to: a set made since has ids of its own.
  std::uint64_t subscribed_set_ = 0;
};

// Shows or hides an object held by a scene reference; nothing when it is gone.
void set_shown(const engine::Ref<engine::GameObject>& object, bool shown);

}  // namespace game
