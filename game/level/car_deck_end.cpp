// CarDeck's end of the level: "GameWon" settles the result, "ShowGameOverBack" runs the payout row
// by row, "GameOver" takes the prize back after a wreck; the race results, the counted win and
// the offer. The rules are in level_end.hpp. The payout runs once a level and a "GameOver" after
// it has begun is ignored, so no message sent twice pays or takes twice.
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/level_end.hpp"
#include "game/level/level_setup.hpp"

namespace game {

namespace {

constexpr float kRowStep = 0.5f;  // seconds of game time between results rows
constexpr engine::Vec3 kOfferPanelPlace{-485, 100, 0};

void play(const CarDeck::Audio& audio, const CarDeck::Clip& clip) {
  if (engine::AudioSource* a = audio.get()) a->play_one_shot(clip);
}

// A missing object, or one without an Animator, is skipped, so a scene that lacks the part still
// runs its results.
void pop_object(engine::GameObject* o) {
  if (!o) return;
  if (auto* a = o->get_component<engine::Animator>()) a->play("EarnPopUp");
}

// Gives null when no game service is set up, so the callers test the pointer before they report.
engine::services::GameServices* game_services() { return engine::services::current().game.get(); }

}  // namespace

void CarDeck::pop(const Label& label) {
  if (engine::ui::Label* l = label.get()) pop_object(&l->game_object());
}

// StakesNothing is tested first, so such a level opens no offer whatever video is loaded.
// Otherwise a plain or a rewarded video is enough.
bool CarDeck::offer_ready() const {
  if (StakesNothing) return false;
  const auto& video = engine::services::current().video;
  return video && (video->is_plain_ready() || video->is_ready(engine::services::kRewardedPlacement));
}

// The opening is added to the stored CurAdCount before the panel shows.
void CarDeck::open_offer() {
  engine::Prefs& prefs = engine::prefs();
  prefs.set_int(keys::CurAdCount, level::add_saturating(prefs.get_int(keys::CurAdCount), 1));
  show(OfferPanel, true);
}

// The flag is raised but not lowered here, so a later win without a level-up cannot cancel it.
// RemovePanel and start_menu_or_level_up read it to choose the next scene.
void CarDeck::count_the_win() {
  if (level::count_win(engine::prefs())) GoToLevelUpScene = true;
}

// ---- "GameWon"

void CarDeck::GameWon(int stars) {
  engine::Prefs& prefs = engine::prefs();
  // The rules get a copy of the controller's state and hand back a result, which the steps below
  // apply. The player level and event flag are read before r.writes are stored.
  level::GameWonInput in;
  in.IsRacing = IsRacing;
  in.IsArena = IsArena;
  in.PlayerPos = PlayerPos;
  in.GatesNumber = GatesNumber;
  in.Points = Points;
  in.RequiredPoints = RequiredPoints;
  in.state = CurrentState;
  in.player_level = prefs.get_int(keys::PlayerLevel);
  in.event = level::event_flag(prefs, level::level_mode(IsRacing, IsArena));
  Smashed = true;
  show(WheelyHeader, false);

  const level::GameWonResult r = level::game_won(in);
  PlayerPos = r.PlayerPos;
  // r.Won may be empty, and then Won keeps its value. It is settled before the offer and the
  // payout, which both read it.
  if (r.Won) Won = *r.Won;
  // With nothing at stake these writes are dropped, while the labels and the result below are
  // still shown.
  if (!StakesNothing)
    for (const level::KeyWrite& w : r.writes) prefs.set_int(w.key, w.value);
  for (const std::string& line : r.log) engine::log::debug(line);
  switch (r.result) {
    case level::RaceResultKind::Won:
      WonTheRace();
      break;
    case level::RaceResultKind::Lost:
      LostTheRace();
      break;
    case level::RaceResultKind::PrizeLost:
      LostPrize();
      break;
    case level::RaceResultKind::Unchanged:
      break;
  }
  // This and the next line run after the switch, so where they apply they replace the texts
  // lost_prize_texts has just put on the same labels.
  if (r.show_prize) set_label(PrizeLabel, "$" + std::to_string(CurPrize));
  if (r.double_prize_offer) set_label(OfferLabel, IsArabic ? "ضاعف\nالجائزه" : "Double\nPrize?", IsArabic);
  if (engine::GameObject* panel = OfferPanel.get()) panel->transform().set_local_position(kOfferPanelPlace);

  myvalueconverted = stars;
  show(CurTime, false);
  engine::log::debug("myvalueconverted = " + std::to_string(stars));
  static constexpr const char* kStarSprites[] = {"1Star", "2Stars", "3Stars"};
  // One star picks index 0, "1Star", and three stars index 2, "3Stars". The test keeps the index
  // inside the array; other counts leave the sprite as it is.
  if (stars >= 1 && stars <= 3)
    if (engine::ui::Sprite* s = StarsSprite.get()) s->set_sprite_name(kStarSprites[stars - 1]);

  if (offer_ready()) {
    open_offer();
    start_routine("ChangeOfferText", ChangeOfferText());
  }
}

// ---- race results

void CarDeck::WonTheRace() {
  Smashed = true;
  set_label(RaceResult, IsArabic ? "فزت" : "Won", IsArabic);
  count_the_win();
}

// An empty result_arabic falls back to the English text, even when IsArabic is set. With a
// CurPrize of 500 the prize reads "-500" in red and the offer's reward "$500". No cash moves here.
void CarDeck::lost_prize_texts(std::string_view result, std::string_view result_arabic) {
  Smashed = true;
  const bool arabic = IsArabic && !result_arabic.empty();
  set_label(RaceResult, arabic ? result_arabic : result, arabic);
  if (engine::ui::Label* prize = PrizeLabel.get()) prize->color = engine::Color::red();
  set_label(PrizeLabel, "-" + std::to_string(CurPrize));
  set_label(OfferLabel, "Don't Lose Prize");
  set_label(OfferRewardLabel, "$" + std::to_string(CurPrize));
}

void CarDeck::LostTheRace() { lost_prize_texts("Lost", "خسرت"); }

void CarDeck::LostPrize() {
  lost_prize_texts("Prize Lost", "");
  show(CurTime, false);
}

// Clearing Won makes current_payout and the video reward treat the level as lost.
void CarDeck::GameLost() {
  lost_prize_texts("You Lost", "");
  show(CurTime, false);
  Won = false;
}

void CarDeck::GameDraw() {
  Smashed = true;
  set_label(RaceResult, "A Draw");
}

void CarDeck::SetWinning() {
  engine::prefs().set_bool(keys::WonGame(current_mode(), CurrentState), true);
  Won = true;
  count_the_win();
}

// ---- the payout

void CarDeck::ShowGameOverBack() {
  // The flag is set before the routine starts, so a repeated message cannot start a second one.
  // GameOver tests the same flag.
  if (payout_started_) return;
  payout_started_ = true;
  show(GameOverBack, true);
  start_routine("StartGameWonSequence", StartGameWonSequence());
}

// Changes nothing, so RemovePanel can also call it before the rows are shown. EarnedCash is not an
// input: it only adds up the rows already on screen.
level::Payout CarDeck::current_payout() const {
  level::PayoutInput in;
  in.tally = tally;
  in.EarnedCoins = EarnedCoins;
  in.IsRacing = IsRacing;
  in.IsArena = IsArena;
  in.Won = Won;
  in.Points = Points;
  in.RequiredPoints = RequiredPoints;
  in.CurPrize = CurPrize;
  return level::payout(in);
}

// Reached from StartGameWonSequence and from RemovePanel, whichever comes first; payout_paid_
// makes the later call do nothing.
void CarDeck::pay_payout(const level::Payout& p) {
  if (payout_paid_) return;
  payout_paid_ = true;
  // The stored cash rises by the total the rows will show; a negative race total stops at 0.
  cash = level::add_to_stored_balance(engine::prefs(), keys::MyCash, p.total());
  payout_summed(p.total());  // a won race's video that finished before now is paid here
  // Reported last, so the score includes a video reward that payout_summed may just have added to
  // cash.
  if (auto* services = game_services()) services->report_score("DBScore", cash);
}

engine::Routine CarDeck::StartGameWonSequence() {
  Smashed = true;
  if (IsRacing) silence_crush_sound();

  const level::Payout p = current_payout();
  // The whole total is stored before the first wait, so leaving while the rows are still appearing
  // costs the player nothing.
  pay_payout(p);
  play(MyAudio, starssnd);
  show(Stars, true);

  // Each row waits first: row 0 appears after 0.5 seconds, row 1 after 1 second, and row 10 after
  // 5.5 seconds.
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    co_await engine::wait_seconds(kRowStep);
    show_payout_row(p.rows[i], i);
  }

  if (auto* services = game_services())
    for (const std::string& id : level::payout_achievements(tally, handoff::SelectModeControl::IsRacing))
      services->report_achievement(id, 100);
}

void CarDeck::show_payout_row(const level::PayoutRow& row, std::size_t i) {
  // The position in this table is the row's index in Payout::rows, so the two orders must change
  // together. Index 9, for example, is the prize and index 10 the bonus.
  const Label* row_labels[11] = {
      &GameOverCarsDestroyed, &GameOverCoinsCollected, &GameOverAirborne, &GameOverFrontWheely, &GameOverBackWheely,
      &GameOverSideWheely,    &GameOverWheelTearing,   &FlipsLabel,       &BackFlipsLabel,      &PrizeLabel,
      &GameOverBonus};
  if (i >= 11) return;
  const Label& label = *row_labels[i];
  // A row without text leaves its label alone, but its amount still joins the total below.
  if (row.text) {
    set_label(label, *row.text);
    show(label, true);
  }
  // Added before HideShowTotal starts, because that routine reads EarnedCash. Rows of 200 and 150
  // bring the total to 200 and then 350.
  EarnedCash = level::add_saturating(EarnedCash, row.amount);
  if (row.pop) pop(label);
  if (row.refresh) start_routine("HideShowTotal", HideShowTotal());
}

engine::Routine CarDeck::HideShowTotal() {
  play(MyAudio, CashRegisterSound);
  set_label(GameOverTotal, "$" + std::to_string(EarnedCash));
  if (engine::Animator* a = GameOverTotalAnim.get()) a->play("EarnPopUp");
  // Nothing follows the wait, but the co_await is what makes this function a coroutine.
  co_await engine::wait_seconds(0.01f);
}

// ---- "GameOver": a wreck or a time-out

void CarDeck::GameOver() {
  // lost_ also tells RemovePanel to pay nothing after a wreck, so the prize taken below is not
  // followed by a payout.
  if (lost_ || payout_started_) return;
  lost_ = true;
  Smashed = true;
  // Stopped before the cash-register clip plays on the same source further down; stopping later
  // could cut that clip short.
  if (engine::AudioSource* a = MyAudio.get()) a->stop();
  show(GameOverSprite, true);
  show(BoostPurchaseButton, false);
  show(BoostOwnedAmount, false);
  Won = false;

  // This starts from the cash member, not from the stored value, and the result then overwrites
  // MyCash.
  cash = level::storable_balance(level::cash_after_lost_prize(cash, CurPrize));
  play(MyAudio, CashRegisterSound);
  engine::prefs().set_int(keys::MyCash, cash);
  BoostOff();
  // The offer panel keeps the texts the prize look-up gave it.
  if (offer_ready()) open_offer();
}

}  // namespace game
