// Room messages in the frame loop: only the names the game allows from a peer reach the named
// object; every other one is dropped with one log line that quotes it escaped.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/services_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/peer_messages.hpp"
#include "engine/services/services.hpp"

using namespace engine;

namespace {

struct Replica : Behaviour {
  std::string last;
  int stops = 0;
  Replica() {
    on("peerstate", &Replica::peerstate);
    on("Stop", &Replica::Stop);
  }
  void peerstate(const std::string& text) { last = text; }
  void Stop() { ++stops; }
};

class RoomDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    PeerMessages::global().clear();
    PeerMessages::global().allow("peerstate");
    e.add_system(&system);
    replica = e.create_object("Opponent")->add_component<Replica>();
  }
  void TearDown() override { PeerMessages::global().clear(); }

  services::FakeSet fakes = services::use_fakes();
  Engine e;
  ServicesSystem system;
  Replica* replica = nullptr;
};

}  // namespace

TEST_F(RoomDelivery, AnAllowedMessageReachesTheNamedObject) {
  log::Capture log;
  fakes.multiplayer->inject("Opponent", "peerstate", "1.5,2,3");
  fakes.multiplayer->inject("NoSuchObject", "peerstate", "ignored");
  e.step(0.02f);
  EXPECT_EQ(replica->last, "1.5,2,3");
  EXPECT_EQ(log.count("multiplayer"), 0u);
}

TEST_F(RoomDelivery, OtherNamesAreDroppedWithOneEscapedLineEach) {
  struct Case {
    std::string message, quoted;
  };
  const Case cases[] = {
      {"Stop", "\"Stop\""},            // the object answers it, but not from a peer
      {"PeerState", "\"PeerState\""},  // names are exact
      {"peerstate ", "\"peerstate \""},
      {"", "\"\""},
      {"\x1b]0;owned\x07", "\"\\x1b]0;owned\\x07\""},  // a terminal title sequence
  };
  for (const Case& c : cases) {
    log::Capture log;
    fakes.multiplayer->inject("Opponent", c.message, "x");
    EXPECT_EQ(log.lines().size(), 1u) << c.quoted;
    EXPECT_EQ(log.count("dropped the room message " + c.quoted), 1u) << c.quoted;
    EXPECT_EQ(log.count("\x1b"), 0u);
  }
  EXPECT_EQ(replica->stops, 0);
  EXPECT_EQ(replica->last, "");
}
