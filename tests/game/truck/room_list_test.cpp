// The room list's controller on a headless engine with the fake multiplayer client: an entry per
// room refreshed each second, a refused and an accepted join, "New room", and Back's calls in
// order, each with the scene it leads to.
#include "game/truck/room_list.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/scenes.hpp"
#include "game/truck/room_joiner.hpp"

namespace game {
namespace {

// Runs the controller in a scene of its own, with two empty scenes as the places it can lead to.
// Tests check the calls recorded by the fake client and the name of the scene that is loaded after
// a wait.
class RoomListTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    e.set_scene_registry(&registry);
    registry.add(std::string(scene::Scene01Tether), scene::Scene01TetherIndex, [](engine::Engine&) {});
    registry.add(std::string(scene::Sellect), scene::SellectIndex, [](engine::Engine&) {});
    // The deck is created when the scene loads, so the pointer is null until open() has run.
    registry.add(std::string(scene::RoomList), 95, [this](engine::Engine& eng) {
      deck = eng.create_object("RoomListDeck")->add_component<RoomListDeck>();
      // This factory ignores the room it is given and only makes a bare entry. The room names that
      // the tests read therefore have to be filled in by the deck.
      deck->make_entry = [](engine::Engine& en, const engine::services::RoomInfo&, int slot) {
        engine::GameObject* g = en.create_object("Row" + std::to_string(slot));
        return g->add_component<RoomJoiner>();
      };
    });
  }
  void TearDown() override { engine::services::reset(); }
  // The first frame already fills the list, so a test that wants rooms at the start must set
  // room_list before this call.
  void open() {
    ASSERT_TRUE(e.load_scene(std::string(scene::RoomList)));
    e.step(1.0f / 60.0f);
  }
  void seconds(double s) { e.run_for(s, 1.0f / 60.0f); }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    // An entry can refer to an object that no longer exists, so it is tested before use and shows
    // up as "gone" in a failed comparison.
    for (const auto& r : deck->entries) n.push_back(r ? r->RoomName : "gone");
    return n;
  }

  engine::services::FakeSet fakes;
  engine::Engine e;
  engine::SceneRegistry registry;
  RoomListDeck* deck = nullptr;
};

TEST_F(RoomListTest, ConnectsJoinsTheLobbyAndKeepsAnEntryPerRoom) {
  fakes.multiplayer->room_list = {{"Dunebrawl", 1}, {"Sahara", 1}};
  open();
  // Stops the test here if there are fewer than two calls, since the next lines index them.
  ASSERT_GE(fakes.multiplayer->calls.size(), 2u);
  EXPECT_EQ(fakes.multiplayer->calls[0], "connect");
  EXPECT_EQ(fakes.multiplayer->calls[1], "join_lobby");
  EXPECT_EQ(names(), (std::vector<std::string>{"Dunebrawl", "Sahara"}));
  EXPECT_EQ(deck->entries[1]->OpponentName, "Sahara");
  // The new list has one room instead of two, so the count alone tells whether a refresh has
  // happened: not after 0.5 s, but after 1.1 s.
  fakes.multiplayer->room_list = {{"Oasis", 2}};
  seconds(0.5);
  EXPECT_EQ(names().size(), 2u);  // refreshed each second, not each frame
  seconds(0.6);
  EXPECT_EQ(names(), (std::vector<std::string>{"Oasis"}));
}

TEST_F(RoomListTest, ARefusedJoinStaysAndAnAcceptedOneLeavesForTheLevel) {
  fakes.multiplayer->room_list = {{"Sahara", 1}};
  open();
  fakes.multiplayer->refuse_join = true;
  deck->Join(*deck->entries[0].get());
  // An accepted join has changed the scene within this same wait, so staying here shows that the
  // refusal started no delayed change.
  seconds(2);
  EXPECT_EQ(e.scene_name(), scene::RoomList);
  fakes.multiplayer->refuse_join = false;
  deck->Join(*deck->entries[0].get());
  EXPECT_EQ(fakes.multiplayer->calls.back(), "join_room Sahara");
  seconds(2);
  EXPECT_EQ(e.scene_name(), scene::Scene01Tether);
}

TEST_F(RoomListTest, NewRoomJoinsOrOpensDunebrawl) {
  // The room list is left unset: the button asks for its fixed room name without needing an entry
  // for it.
  open();
  deck->NewRoom();
  EXPECT_EQ(fakes.multiplayer->calls.back(), "join_room Dunebrawl");
  seconds(2);
  EXPECT_EQ(e.scene_name(), scene::Scene01Tether);
}

TEST_F(RoomListTest, BackLeavesTheLobbyDisconnectsAndReturnsToTheMap) {
  open();
  // Opening the list has recorded calls of its own, so only those made from here on are compared.
  // The exact match also proves the order and that NewRoom added nothing.
  const std::size_t before = fakes.multiplayer->calls.size();
  deck->Back();
  deck->NewRoom();  // leaving already: no join
  const std::vector<std::string> after(fakes.multiplayer->calls.begin() + static_cast<long>(before),
                                       fakes.multiplayer->calls.end());
  EXPECT_EQ(after, (std::vector<std::string>{"leave_lobby", "disconnect"}));
  seconds(2);
  EXPECT_EQ(e.scene_name(), scene::Sellect);
}

}  // namespace
}  // namespace game
