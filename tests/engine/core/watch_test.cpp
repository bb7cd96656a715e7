// Transform watches and the layer's change count: a reader that skips thousands of objects
// because nothing it watches was written must hear of every write that can move one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {

// The call names no engine or transform, so writes left untaken would turn up in a later take.
// Callers therefore also use this just to empty the list.
std::vector<Transform*> taken() {
  std::vector<Transform*> out;
  Transform::take_watched_writes(out);
  return out;
}

// Grand → Parent → Self (watched); Other and its child Leaf stand apart, unwatched.
struct Tree {
  // Declared first so that it exists before the references below are bound to its objects, and is
  // destroyed after them.
  Engine e;
  Transform& grand = e.create_object("Grand")->transform();
  Transform& parent = e.create_object("Parent")->transform();
  Transform& self = e.create_object("Self")->transform();
  Transform& other = e.create_object("Other")->transform();
  Transform& leaf = e.create_object("Leaf")->transform();
  // The links are made before the watch is set, and the list is emptied last, so each case starts
  // with nothing listed whatever the setup itself wrote.
  Tree() {
    parent.set_parent(&grand);
    self.set_parent(&parent);
    leaf.set_parent(&other);
    self.watch();
    taken();
  }
  // Gives back the constructor's watch. The body of a destructor runs before the members are
  // destroyed, so the engine and the transform still exist here.
  ~Tree() { self.unwatch(); }
};

// One row of the table below: act performs the writes on a fresh Tree, and listed names what a
// take must then return.
struct WriteCase {
  const char* name;
  std::function<void(Tree&)> act;
  std::vector<const char*> listed;  // names of the transforms listed, in any order
};

// googletest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WatchedWrites : public ::testing::TestWithParam<WriteCase> {};

// The sizes are compared before the names. Because the names in a row differ, equal sizes with
// every name found leave no room for a duplicate or for an unexpected transform.
TEST_P(WatchedWrites, ListTheWrittenTransformOnce) {
  Tree t;
  GetParam().act(t);
  const std::vector<Transform*> list = taken();
  ASSERT_EQ(list.size(), GetParam().listed.size());
  for (const char* want : GetParam().listed)
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](Transform* x) { return x->game_object().name == want; }))
        << want;
  EXPECT_TRUE(taken().empty()) << "a take empties the list";
}

INSTANTIATE_TEST_SUITE_P(Writes, WatchedWrites,
                         ::testing::Values(WriteCase{"nothing", [](Tree&) {}, {}},
                                           WriteCase{"reads_only",
                                                     [](Tree& t) {
                                                       (void)t.self.position();
                                                       (void)t.grand.local_to_world();
                                                     },
                                                     {}},
                                           WriteCase{"unwatched_tree",
                                                     [](Tree& t) {
                                                       // Leaf is written, but there is no watch on it or
                                                       // below it, so nothing is listed.
                                                       t.leaf.translate({1, 0, 0});
                                                     },
                                                     {}},
                                           WriteCase{"unwatched_root",
                                                     [](Tree& t) {
                                                       // The same at the top of the unwatched tree: a root
                                                       // with children is listed only if one of them, or
                                                       // the root itself, is watched.
                                                       t.other.set_local_scale({2, 2, 2});
                                                     },
                                                     {}},
                                           WriteCase{"own_position_many_times",
                                                     [](Tree& t) {
                                                       // Five writes before one take give a single entry,
                                                       // so the list grows with the number of transforms
                                                       // written and not with the number of writes.
                                                       for (int i = 0; i < 5; ++i)
                                                         t.self.set_local_position({static_cast<float>(i), 0, 0});
                                                     },
                                                     {"Self"}},
                                           WriteCase{"parent_rotation",
                                                     [](Tree& t) {
                                                       // The transform that was written is listed, not the
                                                       // watched one beneath it. A reader has to work out
                                                       // for itself which of its objects hang below Parent.
                                                       t.parent.set_local_euler_angles({0, 30, 0});
                                                     },
                                                     {"Parent"}},
                                           WriteCase{"grandparent_scale",
                                                     [](Tree& t) {
                                                       // The watch reaches up through more than one level:
                                                       // Self is two links below Grand.
                                                       t.grand.set_local_scale({2, 2, 2});
                                                     },
                                                     {"Grand"}},
                                           WriteCase{"own_and_grandparent",
                                                     [](Tree& t) {
                                                       // Writes at two levels of the same chain give two
                                                       // entries; the one for Grand does not swallow the
                                                       // one for Self, although it stands above it.
                                                       t.self.set_position({1, 1, 1});
                                                       t.grand.translate({0, 1, 0});
                                                     },
                                                     {"Self", "Grand"}},
                                           WriteCase{"reparented_under_an_unwatched_tree",
                                                     [](Tree& t) {
                                                       t.self.set_parent(&t.leaf);
                                                       // Drops whatever the change of parent itself listed,
                                                       // so that only the two moves that follow are judged.
                                                       taken();
                                                       t.leaf.translate({0, 0, 1});   // now above the watched one
                                                       t.grand.translate({0, 0, 1});  // no longer above it
                                                     },
                                                     {"Leaf"}},
                                           WriteCase{"parent_of_a_subtree_moved_away",
                                                     [](Tree& t) {
                                                       // Here the watched transform keeps its own parent
                                                       // and an ancestor is moved. The watch has to travel
                                                       // with the whole subtree: Other now stands above
                                                       // Self, and Grand does not.
                                                       t.parent.set_parent(&t.other);
                                                       taken();
                                                       t.grand.translate({0, 0, 1});
                                                       t.other.translate({0, 0, 1});
                                                     },
                                                     {"Other"}},
                                           WriteCase{"unwatched",
                                                     [](Tree& t) {
                                                       t.self.unwatch();
                                                       t.self.translate({1, 0, 0});
                                                       t.grand.translate({1, 0, 0});
                                                       t.self.watch();  // for the tree's own unwatch
                                                       taken();
                                                     },
                                                     {}}),
                         [](const auto& i) { return std::string(i.param.name); });

// watched_here() counts the watches set on the transform itself, and watched_at_or_below() adds
// those of its whole subtree. The second number has to be kept right along the chain of parents
// whenever a watch is set or dropped or a subtree changes its parent.
TEST(Watches, CountEveryWatchAtEachParentAndFollowNewParents) {
  Tree t;
  EXPECT_EQ(t.self.watched_here(), 1u);
  EXPECT_EQ(t.grand.watched_at_or_below(), 1u);
  EXPECT_EQ(t.grand.watched_here(), 0u);
  t.self.watch();  // a second reader of the same transform
  t.leaf.watch();
  EXPECT_EQ(t.self.watched_here(), 2u);
  EXPECT_EQ(t.parent.watched_at_or_below(), 2u);
  EXPECT_EQ(t.other.watched_at_or_below(), 1u);
  // Parent brings the 2 watches of Self along. Grand drops from 2 to 0, Leaf goes from its own 1
  // to 3, and Other above it rises from 1 to 3 as well.
  t.parent.set_parent(&t.leaf);  // Other → Leaf → Parent → Self
  EXPECT_EQ(t.grand.watched_at_or_below(), 0u);
  EXPECT_EQ(t.leaf.watched_at_or_below(), 3u);
  EXPECT_EQ(t.other.watched_at_or_below(), 3u);
  t.self.unwatch();
  t.leaf.unwatch();
  // Were the extra call counted, the total at Other would fall below the one watch that Self still
  // has, or wrap around if the count is unsigned.
  t.leaf.unwatch();  // one too many: ignored
  EXPECT_EQ(t.other.watched_at_or_below(), 1u);
  EXPECT_EQ(t.self.watched_here(), 1u);
  // Leaving for no parent takes the remaining watch away from the old chain, while Parent keeps it
  // in its own total. Self still holds that one watch for the destructor of Tree to drop.
  t.parent.set_parent(nullptr);
  EXPECT_EQ(t.other.watched_at_or_below(), 0u);
  EXPECT_EQ(t.parent.watched_at_or_below(), 1u);
}

// The list holds plain pointers, so an object destroyed between its write and the take has to be
// removed from it, or the reader would be handed a dangling pointer. Both objects are listed
// first, which shows that only the destroyed one goes.
TEST(Watches, ADestroyedListedTransformLeavesTheList) {
  Engine e;
  GameObject* a = e.create_object("A");
  GameObject* b = e.create_object("B");
  a->transform().watch();
  b->transform().watch();
  taken();
  a->transform().translate({1, 0, 0});
  b->transform().translate({1, 0, 0});
  a->transform().unwatch();  // as a reader does when the object goes
  e.destroy_immediate(a);
  e.run_frames(1);
  const std::vector<Transform*> list = taken();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front(), &b->transform());
  b->transform().unwatch();
}

TEST(ObjectLayer, CountsOnlyAssignmentsOfANewValue) {
  Engine e;
  GameObject* a = e.create_object("A");
  GameObject* b = e.create_object("B");
  // The counter is static and may already have moved, so the checks look at the difference from
  // this value.
  const std::uint64_t before = ObjectLayer::change_count();
  a->layer = 0;  // as it was
  EXPECT_EQ(ObjectLayer::change_count(), before);
  a->layer = 9;
  EXPECT_EQ(ObjectLayer::change_count(), before + 1);
  // Assigning one layer to another has to go through the same counting as assigning a number. A
  // plain copy of the member would change b without any reader hearing of it.
  b->layer = a->layer;  // copied from another object: a change of b's
  EXPECT_EQ(ObjectLayer::change_count(), before + 2);
  EXPECT_EQ(b->layer, 9);
  // The layer also has to serve as a plain integer in shifts and masks: 1 << 9 is 512, and 9 & 31
  // is 9.
  EXPECT_EQ(1u << b->layer, 512u);
  EXPECT_EQ(b->layer & 31, 9);
  // Assigning an object's layer to itself brings no new value, so the count stays where it was.
  b->layer = b->layer;
  EXPECT_EQ(ObjectLayer::change_count(), before + 2);
}

}  // namespace
