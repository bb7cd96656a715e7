/*
 * Builds the level on a repeating timer. awake settles which kind of car row is used, start reads
 * the difficulty and starts the timer, and each step moves ZPos.z forward and places templates
 * there. ZPos, ItemCounter and CarsCounter carry the progress between steps, so start must have
 * set the position before a step runs. finish is the shared way out for career, race and arena: it
 * reports the count, cancels the timer and sets finished_.
 */
#include "game/level/stage_setup.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/level_kind.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/level/level_props.hpp"

namespace game {

namespace {
constexpr char kBuild[] = "GenerateStage";
}

void StageSetup::awake() {
  const engine::Prefs& prefs = engine::prefs();
  NewCars = stage::new_cars(NewCars, autoChoseQualityOnStart, engine::QualitySettings::get_quality_level(),
                            prefs.get_bool(keys::ForceHiQuality));
}

void StageSetup::start() {
  const engine::Prefs& prefs = engine::prefs();
  CurrentState = handoff::SellectControlDeck::CurrentState;
  // The key depends on CurrentState, so the handoff value has to be copied first.
  const std::string key = stage::difficulty_key(IsRace, prefs.get_bool(keys::IsEvent), CurrentState);
  DifLevel = stage::difficulty_of(prefs.get_int(key));
  engine::log::debug("DifLevel: " + std::to_string(DifLevel));
  ZPos = {0, 0, stage::kStartZ};
  IsArena = classify_level(engine().scene_name()).race_arena();
  // The delay is 0, so ZPos, DifLevel and IsArena must be set before this call.
  invoke_repeating(kBuild, 0, stage::kPeriod, [this] { GenerateStage(); });
}

// The table holds pointers to this object's own arrays, so the result is a live reference and not
// a copy. Rows and columns must stay in the numeric order of Group and Tier, and neither index is
// range-checked here.
StageSetup::Templates& StageSetup::ramps(stage::Group group, stage::Tier tier) {
  Templates* table[stage::kGroups][stage::kTiers] = {
      {&SingleEasyRamps, &SingleMedRamps, &SingleHardRamps},
      {&DoubleEasyRamps, &DoubleMedRamps, &DoubleHardRamps},
      {&TripleEasyRamps, &TripleMedRamps, &TripleHardRamps},
      {&QuatreEasyRamps, &QuatreMedRamps, &QuatreHardRamps},
  };
  return *table[static_cast<int>(group)][static_cast<int>(tier)];
}

int StageSetup::draw(int lo, int hi) { return Draw ? Draw(lo, hi) : engine::random::range_inclusive(lo, hi); }

void StageSetup::place(const engine::Template& t, float z) {
  // An unset template places nothing, while the caller's gaps and counters still advance.
  if (!t) return;
  const engine::Vec3 at(0, 0, z);
  if (Instancer)
    Instancer(t, at);
  else
    engine().instantiate(t, at, engine::math::identity());
}

void StageSetup::finish(int count) {
  if (engine::GameObject* player = Player.get()) player->send(msg::carsCount, count);
  cancel_invoke(kBuild);
  finished_ = true;
}

void StageSetup::arena_step() {
  const JamCoinControl* chain = nullptr;
  if (const engine::GameObject* player = Player.get()) chain = player->get_component<JamCoinControl>();
  if (!chain) engine::log::error("StageSetup: the truck has no JamCoinControl; the arena counts no coins");
  CarsCounter = chain ? static_cast<int>(chain->Coins.size()) : 0;
  finish(CarsCounter);
}

void StageSetup::GenerateStage() {
  // The latch also stops a direct call to this public method after the level is done, so the count
  // is not sent twice.
  if (finished_) return;
  if (IsArena) {
    arena_step();
    return;
  }
  // Read before ItemCounter grows below, because gap_before treats the opening group separately.
  const bool first = ItemCounter == 0;
  // A scripted Draw must answer in this order: group roll, array index, row gap. The index draw is
  // skipped when the array is empty or z has reached kEndZ.
  const stage::Group group = stage::group_of_roll(draw(0, stage::kRollMax));
  const stage::Tier tier = stage::tier_of(DifLevel);
  Templates& array = ramps(group, tier);
  ZPos.z += stage::gap_before(group, tier, first, IsRace);
  // An empty array places nothing; the gaps and the counter go on as usual.
  if (ZPos.z < stage::kEndZ && !array.empty())
    place(array[static_cast<std::size_t>(draw(0, static_cast<int>(array.size()) - 1))], ZPos.z);
  ZPos.z += stage::gap_after(group);
  ItemCounter += stage::group_items(group);
  if (!IsRace && ZPos.z < stage::kEndZ) {
    place(NewCars ? CarsNewDeform : CarsOldDeform, ZPos.z);
    ++CarsCounter;
  }
  ZPos.z += static_cast<float>(draw(stage::kRowGapMin, stage::kRowGapMax)) + (IsRace ? stage::kRaceRowGap : 0);
  // A step adds the group's items plus one, on race tracks too, so the limit counts items and not
  // steps. Steps past kEndZ place nothing but still bring the counter to the limit.
  ++ItemCounter;
  if (ItemCounter < stage::kItemsToFinish) return;
  if (IsRace) {
    // Race steps place no car rows, so the number comes from the tagged objects in the scene.
    CarsCounter = static_cast<int>(engine().find_all_with_tag(tag::Cars).size());
    finish(CarsCounter);
  } else {
    // Here CarsCounter holds rows and is converted only for the message: 5 new rows of 32 cars are
    // sent as 160.
    finish(CarsCounter * stage::row_cars(NewCars));
  }
}

}  // namespace game
