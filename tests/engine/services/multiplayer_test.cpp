#include <gtest/gtest.h>

#include <memory>

#include "engine/services/multiplayer.hpp"

using namespace engine::services;

namespace {

// The callback from delivery() points at this object, so an Inbox must stay in place for as long
// as the callback can run.
struct Inbox {
  std::vector<NetMessage> got;
  Delivery delivery() {
    return [this](std::string_view o, std::string_view m, std::string_view t) {
      // The arguments are views, so they are copied into strings that outlive the call.
      got.push_back({std::string(o), std::string(m), std::string(t)});
    };
  }
};

}  // namespace

TEST(FakeMultiplayer, InjectedMessagesReachTheDeliveryCallbackWithObjectAndMessageName) {
  FakeMultiplayer net;
  Inbox inbox;
  net.inject("CarEnemyMultiPlayer", "MyCars", "3");  // no callback set: dropped quietly
  net.set_delivery(inbox.delivery());
  net.inject("CarEnemyMultiPlayer", "MyCars", "3");
  net.inject("CarEnemyMultiPlayer", "drivervalue", "0,2.5,100,0,12,0,1");
  // Three were injected and two arrived, so the early one was not kept for a callback set later.
  ASSERT_EQ(inbox.got.size(), 2u);
  EXPECT_EQ(inbox.got[0], (NetMessage{"CarEnemyMultiPlayer", "MyCars", "3"}));
  EXPECT_EQ(inbox.got[1], (NetMessage{"CarEnemyMultiPlayer", "drivervalue", "0,2.5,100,0,12,0,1"}));
}

TEST(FakeMultiplayer, LeavingTheMultiplayerLevelRunsOnlyTheStepsItsStateNeeds) {
  // The level's exit: leave the lobby if inside it, the room if in one, disconnect if ready.
  auto leave = [](Multiplayer& net) {
    // Each condition is read after the step before it has run. From InRoom, leave_room falls back
    // to a connected state, so the last check still passes and disconnect follows in the same
    // pass.
    if (net.in_lobby()) net.leave_lobby();
    if (net.in_room()) net.leave_room();
    if (net.connected_and_ready()) net.disconnect();
  };
  struct Case {
    NetState from;
    std::vector<std::string> calls;
  } cases[] = {
      {NetState::Disconnected, {}},
      {NetState::ConnectedAndReady, {"disconnect"}},
      {NetState::InLobby, {"leave_lobby", "disconnect"}},
      {NetState::InRoom, {"leave_room", "disconnect"}},
  };
  for (const auto& c : cases) {
    FakeMultiplayer net;
    // Setting the state directly leaves nothing in calls, so the list compared below holds just
    // the steps that leave() took.
    net.set_state(c.from);
    leave(net);
    EXPECT_EQ(net.calls, c.calls) << to_string(c.from);
    EXPECT_EQ(net.state(), NetState::Disconnected);
  }
}

TEST(FakeMultiplayer, RecordsSentMessagesAndCanRefuseAJoin) {
  FakeMultiplayer net;
  EXPECT_FALSE(net.send("o", "m", "t"));
  net.connect();
  net.refuse_join = true;
  // The client is connected here, so the flag alone causes the refusal; clearing it lets the same
  // client join.
  EXPECT_FALSE(net.join_room("Room 1"));
  net.refuse_join = false;
  EXPECT_TRUE(net.join_room("Room 1"));
  EXPECT_TRUE(net.send("CarEnemyMultiPlayer", "drivervalue", "1,2,3,4,5,6,7"));
  // The send refused before connecting is not recorded, which is why one entry is expected and not
  // two.
  ASSERT_EQ(net.sent.size(), 1u);
  EXPECT_EQ(net.sent[0].message, "drivervalue");
}

TEST(LocalMultiplayer, StateMovesThroughLobbyAndRoom) {
  LocalMultiplayer net(std::make_shared<LoopbackHub>());
  EXPECT_EQ(net.state(), NetState::Disconnected);
  EXPECT_FALSE(net.connected_and_ready());
  // Neither a lobby nor a room can be joined before connect().
  EXPECT_FALSE(net.join_lobby());
  EXPECT_FALSE(net.join_room("Dunes"));
  EXPECT_TRUE(net.connect());
  EXPECT_TRUE(net.connected_and_ready());
  EXPECT_TRUE(net.join_lobby());
  EXPECT_TRUE(net.in_lobby());
  // Joining from the lobby moves the client out of it, with no leave_lobby needed.
  EXPECT_TRUE(net.join_room("Dunes"));
  EXPECT_TRUE(net.in_room());
  EXPECT_FALSE(net.in_lobby());
  // This stays true inside a room, so it is a wider test than comparing state() with
  // ConnectedAndReady.
  EXPECT_TRUE(net.connected_and_ready());
  EXPECT_FALSE(net.join_room("Other"));  // leave first
  net.leave_room();
  EXPECT_EQ(net.state(), NetState::ConnectedAndReady);
  // Joined again so that disconnect() is tried from inside a room, without leave_room first.
  net.join_room("Dunes");
  net.disconnect();
  EXPECT_EQ(net.state(), NetState::Disconnected);
  EXPECT_TRUE(net.rooms().empty());
}

TEST(LocalMultiplayer, RefusesInvalidRoomNames) {
  // A client given no hub can still connect and join a room.
  LocalMultiplayer net(nullptr);
  net.connect();
  // The bad names are an empty one, one of 65 bytes and one with a line break. A refusal must
  // leave the client out of any room, or the valid join below would fail too.
  for (std::string name : {std::string(), std::string(65, 'r'), std::string("a\nb")}) {
    EXPECT_FALSE(net.join_room(name));
  }
  EXPECT_TRUE(net.join_room("\xd8\xba\xd8\xb1\xd9\x81\xd8\xa9 1"));  // Arabic is fine
}

TEST(LocalMultiplayer, AMessageReachesTheOtherMembersOfTheRoomOnTheirUpdate) {
  auto hub = std::make_shared<LoopbackHub>();
  LocalMultiplayer a(hub), b(hub), c(hub);
  Inbox ia, ib, ic;
  a.set_delivery(ia.delivery());
  b.set_delivery(ib.delivery());
  c.set_delivery(ic.delivery());
  for (auto* n : {&a, &b, &c}) n->connect();
  a.join_room("Dunes");
  b.join_room("Dunes");
  c.join_room("Canyon");
  ASSERT_EQ(b.rooms().size(), 2u);
  // Dunes was created first yet is listed second, after Canyon, so the list does not follow the
  // order of creation.
  EXPECT_EQ(b.rooms()[1].name, "Dunes");
  EXPECT_EQ(b.rooms()[1].players, 2);

  EXPECT_TRUE(a.send("CarEnemyMultiPlayer", "MyCars", "7"));
  EXPECT_TRUE(ib.got.empty());  // delivered on the receiver's update
  // All three are updated, so the empty inboxes of a and c show that nothing was meant for them,
  // not that they never looked.
  for (auto* n : {&a, &b, &c}) n->update(0);
  EXPECT_TRUE(ia.got.empty());  // not back to the sender
  EXPECT_TRUE(ic.got.empty());  // nor into another room
  ASSERT_EQ(ib.got.size(), 1u);
  EXPECT_EQ(ib.got[0], (NetMessage{"CarEnemyMultiPlayer", "MyCars", "7"}));

  // Sent while b is still a member, so the message is waiting when b leaves; leaving discards it.
  a.send("CarEnemyMultiPlayer", "drivervalue", "0,1,2,3,4,5,6");
  b.leave_room();
  b.update(0);
  EXPECT_EQ(ib.got.size(), 1u);  // left before it was read
  EXPECT_FALSE(b.send("x", "y", "z"));
}

TEST(LocalMultiplayer, AClientThatGoesAwayLeavesItsRoom) {
  auto hub = std::make_shared<LoopbackHub>();
  LocalMultiplayer a(hub);
  a.connect();
  a.join_room("Dunes");
  {
    // This client is destroyed at the end of the block without leave_room or disconnect, so its
    // destructor has to take it out of the hub.
    LocalMultiplayer b(hub);
    b.connect();
    b.join_room("Dunes");
    EXPECT_EQ(a.rooms()[0].players, 2);
  }
  EXPECT_EQ(a.rooms()[0].players, 1);
  EXPECT_TRUE(a.send("o", "m", "t"));  // no one to receive it, no harm
}
