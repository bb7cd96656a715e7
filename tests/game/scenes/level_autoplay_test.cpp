// A whole career level played by holding the gas, on each device class: the truck jumps the
// groups and crushes the rows, crosses the finish, grades its stars and the level stores the saved
// cash plus the total its results show. The table runs a few seeded layouts of an easy, a medium
// and a hard state at both qualities; DUNEBRAWL_AUTOPLAY_SEEDS=FIRST-LAST adds the same three
// states at both qualities for every seed of that range (a sweep run by hand: each failure prints
// the truck's last seconds and the groups it passed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/common/keys.hpp"
#include "game/common/tags.hpp"
#include "game/level/car_deck.hpp"
#include "game/scenes/level_scene.hpp"
#include "game/truck/car_new.hpp"
#include "game/truck/tork_car_controller_v2.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

struct Play {
  const char* scene;
  int state, difficulty;
  bool force_hi;
  std::uint32_t seed;
};

std::string play_text(const Play& p) {
  return std::string(p.scene) + (p.force_hi ? "_high_" : "_low_") + "seed" + std::to_string(p.seed);
}
std::string play_name(const testing::TestParamInfo<Play>& info) { return play_text(info.param); }
void PrintTo(const Play& p, std::ostream* os) { *os << play_text(p); }

// An easy, a medium and a hard state, each at both qualities, for every seed given.
std::vector<Play> plays(const std::vector<std::uint32_t>& seeds) {
  std::vector<Play> out;
  for (std::uint32_t seed : seeds)
    for (bool hi : {false, true})
      for (const Play& p :
           {Play{"Scene01", 1, 1, hi, seed}, Play{"Scene4", 4, 2, hi, seed}, Play{"Scene9", 9, 3, hi, seed}})
        out.push_back(p);
  return out;
}

std::vector<Play> sweep_plays() {
  const char* range = std::getenv("DUNEBRAWL_AUTOPLAY_SEEDS");
  unsigned first = 0, last = 0;
  if (!range || std::sscanf(range, "%u-%u", &first, &last) != 2 || last < first) return {};
  std::vector<std::uint32_t> seeds;
  for (unsigned s = first; s <= last; ++s) seeds.push_back(s);
  return plays(seeds);
}

class AutoPlay : public LevelSceneTest, public testing::WithParamInterface<Play> {
 protected:
  // The truck's recent path, a sample every half second, for a failure's message.
  std::string trace() const {
    std::ostringstream o;
    for (const std::string& s : samples_) o << "\n  " << s;
    return o.str();
  }
  static int grounded(const engine::Ref<engine::WheelCollider>& w) { return w.get()->is_grounded() ? 1 : 0; }
  // Samples until the engine, once running, dies (a held gas cannot start it again).
  void sample(double t) {
    const auto* drive = truck->get_component<TorkCarControllerV2>();
    if (died_) return;
    ran_ = ran_ || drive->engineRunning;
    died_ = ran_ && !drive->engineRunning;
    const engine::Vec3 at = truck->transform().position();
    const engine::Vec3 v = truck->get_component<engine::Rigidbody>()->velocity();
    char line[320];
    std::snprintf(line, sizeof line,
                  "t %5.1f  z %6.1f  y %5.2f  vz %5.1f  vy %5.1f  up.y %5.2f  forward.z %5.2f  forward.y %5.2f  engine "
                  "%d rpm %5.0f "
                  "gear %d  wheels %5.0f %5.0f  clutch %.2f  grounded %d%d%d%d  speed %4.1f  crushed %d",
                  t, at.z, at.y, v.z, v.y, truck->transform().up().y, truck->transform().forward().z,
                  truck->transform().forward().y, drive->engineRunning, drive->engineRPM, drive->currentGear,
                  drive->FrontLeftWheelCollider.get()->rpm(), drive->RearLeftWheelCollider.get()->rpm(),
                  drive->clutchInput, grounded(drive->FrontLeftWheelCollider), grounded(drive->FrontRightWheelCollider),
                  grounded(drive->RearLeftWheelCollider), grounded(drive->RearRightWheelCollider), drive->speed,
                  CarNew::carsleft);
    samples_.emplace_back(line);
    if (samples_.size() > 24) samples_.pop_front();
  }
  // The groups as placed: each group's z and its ramps' lips (z, height).
  std::string layout() const {
    std::ostringstream o;
    for (engine::GameObject* g : eng.objects()) {
      if (g->name != "RampGroup") continue;
      o << "\n  group at " << g->transform().position().z << ":";
      for (std::size_t i = 0; i < g->transform().child_count(); ++i) {
        engine::GameObject& c = g->transform().child(i)->game_object();
        auto* col = c.get_component<engine::MeshCollider>();
        if (!col) continue;
        float top = 0;
        for (const engine::Vec3& v : col->shared_mesh()->vertices) top = std::max(top, v.y);
        o << " " << c.name << "@" << c.transform().position().z << "/" << top;
      }
    }
    return o.str();
  }

 private:
  std::deque<std::string> samples_;
  bool ran_ = false, died_ = false;
};

TEST_P(AutoPlay, GasHeldReachesTheFinishGradesAndStoresThePayout) {
  const Play p = GetParam();
  handoff::SellectControlDeck::CurrentState = p.state;
  engine::prefs().set_int(keys::DifLevel(Mode::Career, p.state), p.difficulty);
  engine::prefs().set_int(keys::MyCash, 1000);
  load(p.scene, p.seed, p.force_hi);
  hold_gas();
  auto* rules = truck->get_component<CarNew>();
  auto* deck = truck->get_component<CarDeck>();
  ASSERT_NE(rules, nullptr);
  ASSERT_NE(deck, nullptr);
  // Runs until the level ends; a truck that gains no metre in 10 s has stalled.
  double t = 0, moved_at = 0;
  float best_z = truck->transform().position().z;
  while (!rules->ended() && t < 120 && t - moved_at < 10) {
    seconds(0.1);
    t += 0.1;
    sample(t);
    const float z = truck->transform().position().z;
    if (z > best_z + 1) best_z = z, moved_at = t;
  }
  ASSERT_TRUE(rules->ended()) << "stalled" << trace() << layout();
  // The finish, not a wreck.
  ASSERT_GE(truck->transform().position().z, level_scene::kFinishZ - 3) << "wrecked" << trace() << layout();
  EXPECT_EQ(rules->cars, builder->CarsCounter * (p.force_hi ? 32 : 24));
  EXPECT_GT(CarNew::carsleft, rules->cars / 2);  // most of every row crushed
  seconds(2.1);
  EXPECT_TRUE(rules->RaceDone);
  EXPECT_GE(rules->myvalueconverted, 1);
  EXPECT_LE(rules->myvalueconverted, 3);
  seconds(8);
  ASSERT_TRUE(deck->GameOverBonus->game_object().active_self());
  EXPECT_EQ(deck->GameOverTotal->text(), "$" + std::to_string(deck->EarnedCash));
  EXPECT_GT(deck->EarnedCash, 0);
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 1000 + deck->EarnedCash);
}

// A few seeded layouts of each state; a sweep by hand (above) runs many more.
INSTANTIATE_TEST_SUITE_P(Levels, AutoPlay, testing::ValuesIn(plays({1, 3, 4})), play_name);
// Layouts that once failed: the truck landed on its rear wheels on a kicker's upper slope or nosed
// into a row and kept pitching until it stood on its nose or its tail, and the engine stalled (or,
// at the hazard, it reached the kicker balanced on its rear wheels and wrecked; or it climbed the
// kicker slowly, left it at 9 m/s and came down in the bed).
INSTANTIATE_TEST_SUITE_P(Once, AutoPlay,
                         testing::Values(Play{"Scene4", 4, 2, false, 2}, Play{"Scene4", 4, 2, false, 6},
                                         Play{"Scene4", 4, 2, false, 12}, Play{"Scene4", 4, 2, false, 20},
                                         Play{"Scene9", 9, 3, false, 18}, Play{"Scene9", 9, 3, false, 20},
                                         Play{"Scene9", 9, 3, true, 20}),
                         play_name);
INSTANTIATE_TEST_SUITE_P(Sweep, AutoPlay, testing::ValuesIn(sweep_plays()), play_name);

}  // namespace
}  // namespace game::scenes::testing_levels
