// What another player may send into a race: the opponent replica's two messages reach it, and
// every other message the game knows, sent to the player's truck by name, is dropped.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/services_system.hpp"
#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "game/common/peer_messages.hpp"
#include "truck_rig.hpp"

namespace game::testing_rig {
namespace {

// Stands in for the opponent replica: records the two messages it takes from a peer.
class ReplicaInbox final : public engine::Behaviour {
 public:
  ReplicaInbox() {
    on(msg::drivervalue, &ReplicaInbox::drivervalue);
    on(msg::MyCars, &ReplicaInbox::MyCars);
  }
  std::string state, row;

 private:
  void drivervalue(const std::string& t) { state = t; }
  void MyCars(const std::string& t) { row = t; }
};

class PeerTest : public TruckTest {
 protected:
  void SetUp() override {
    TruckTest::SetUp();
    engine::PeerMessages::global().clear();
    allow_peer_messages();
    eng.add_system(&services);
  }
  void TearDown() override { engine::PeerMessages::global().clear(); }

  engine::services::FakeSet fakes = engine::services::use_fakes();
  engine::ServicesSystem services;
};

TEST_F(PeerTest, OnlyTheReplicaMessagesComeThrough) {
  Rig& r = load("Scene01");
  auto* replica = eng.create_object("CarEnemyMultiPlayer")->add_component<ReplicaInbox>();
  seconds(2.1);
  TorkCarControllerV2& d = *r.drive;
  ASSERT_TRUE(d.engineRunning);

  engine::log::Capture log;
  const std::string_view hostile[] = {msg::KillOrStartEngine,  msg::AddCash,  msg::Detonate,
                                      msg::SetEnableUserInput, msg::GameOver, msg::CarTotalDamage};
  for (std::string_view m : hostile) fakes.multiplayer->inject(r.truck->name, m, "0");
  fakes.multiplayer->inject("CarEnemyMultiPlayer", msg::MyCars, "3");
  fakes.multiplayer->inject("CarEnemyMultiPlayer", msg::drivervalue, "0,2.5,100,0,12,0,1");
  frames(2);

  EXPECT_TRUE(d.engineRunning);
  EXPECT_FALSE(d.Dead);
  EXPECT_TRUE(d.enabled());
  EXPECT_EQ(log.count("Engine Killed"), 0u);
  for (std::string_view m : hostile)
    EXPECT_EQ(log.count("dropped the room message \"" + std::string(m) + "\""), 1u) << m;
  EXPECT_EQ(replica->row, "3");
  EXPECT_EQ(replica->state, "0,2.5,100,0,12,0,1");
}

}  // namespace
}  // namespace game::testing_rig
