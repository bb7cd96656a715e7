// The values the engine keeps instead of working them out each time: the cached
// active-in-hierarchy flag, the per-callback component lists the frame walks, the per-class
// lists behind look-ups by type and the transforms' change stamps. Each must read as if it were
// worked out afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;
using testing_support::count;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// The flag as it is defined: this object and every parent switched on.
bool walked_active(const GameObject& g) {
  // Climbs from the object itself to its root and stops at the first one switched off. It asks
  // only active_self, never the cached flag, so it can serve as an independent check. It ends only
  // if the parent chain has no cycle.
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (!t->game_object().active_self()) return false;
  return true;
}

// A → B → C → D and E → F, all with a recorder.
struct Tree {
  // Declared before the engine so that it outlives it: the recorders hold a pointer to this
  // journal and belong to objects the engine owns.
  Journal j;
  Engine e;
  GameObject *a, *b, *c, *d, *e_, *f;
  Tree() {
    a = make("A", nullptr);
    b = make("B", a);
    c = make("C", b);
    d = make("D", c);
    e_ = make("E", nullptr);
    f = make("F", e_);
    // Gets the recorders' first-frame calls out of the way, so that after the clear the journal
    // holds only what a case causes.
    e.step(0.02f);
    j.clear();
  }
  GameObject* make(const char* name, GameObject* parent) {
    GameObject* g = e.create_object(name);
    // The parent is linked before the recorder is added, so building the tree makes no move under
    // a recorder. The false keeps the local pose.
    if (parent) g->transform().set_parent(&parent->transform(), false);
    g->add_component<Recorder>(&j, name);
    return g;
  }
};

// One row of the table: a change to the tree, the flags it must leave and the calls it must make.
// The flags are listed in the order A to F, the same order the test's array uses.
struct FlagCase {
  const char* name;
  std::function<void(Tree&)> act;
  // Expected active_in_hierarchy of A, B, C, D, E, F after the act.
  std::vector<bool> expect;
  Journal calls;  // the enable/disable calls it makes, in order
};

// GoogleTest finds this by name when it prints a parameter; without it a failure would show the
// struct's raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class CachedActiveFlag : public ::testing::TestWithParam<FlagCase> {};

// Runs one act on a fresh tree, then checks each flag twice: against the table, which states the
// expected result, and against the walk, which works it out from the switches. The journal then
// shows that enable and disable calls went to exactly the objects whose flag changed, in order.
TEST_P(CachedActiveFlag, ReadsAsTheWalkAndCallsFollow) {
  const FlagCase& k = GetParam();
  Tree t;
  k.act(t);
  // Must stay in the order of the expect list, which is read by the same index.
  const GameObject* all[] = {t.a, t.b, t.c, t.d, t.e_, t.f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(all[i]->active_in_hierarchy(), k.expect[static_cast<std::size_t>(i)]) << all[i]->name;
    EXPECT_EQ(all[i]->active_in_hierarchy(), walked_active(*all[i])) << all[i]->name;
  }
  // Recorders may log other callbacks too, so only enable and disable entries are compared.
  Journal calls;
  for (const std::string& s : t.j)
    if (s.find(":enable") != std::string::npos || s.find(":disable") != std::string::npos) calls.push_back(s);
  EXPECT_EQ(calls, k.calls);
}

INSTANTIATE_TEST_SUITE_P(Tree, CachedActiveFlag,
                         ::testing::Values(FlagCase{"root_off",
                                                    [](Tree& t) { t.a->set_active(false); },
                                                    {false, false, false, false, true, true},
                                                    {"A:disable", "B:disable", "C:disable", "D:disable"}},
                                           FlagCase{"root_off_and_on",
                                                    [](Tree& t) {
                                                      // Both passes go from the parent down, so the
                                                      // enables come in the same order as the disables and
                                                      // not reversed.
                                                      t.a->set_active(false);
                                                      t.a->set_active(true);
                                                    },
                                                    {true, true, true, true, true, true},
                                                    {"A:disable", "B:disable", "C:disable", "D:disable", "A:enable",
                                                     "B:enable", "C:enable", "D:enable"}},
                                           FlagCase{"child_off_then_parent_toggles",
                                                    [](Tree& t) {
                                                      // C is off by its own switch when A toggles. Turning
                                                      // A off therefore calls only A and B, and turning it
                                                      // on again leaves C and D off; D's own switch is
                                                      // still on, but its parent holds it back.
                                                      t.c->set_active(false);
                                                      t.a->set_active(false);
                                                      t.a->set_active(true);
                                                    },
                                                    {true, true, false, false, true, true},
                                                    {"C:disable", "D:disable", "A:disable", "B:disable", "A:enable",
                                                     "B:enable"}},
                                           FlagCase{"child_on_under_an_inactive_parent",
                                                    [](Tree& t) {
                                                      // With A off, C's own switch goes off and on without
                                                      // changing any flag in the hierarchy, so neither
                                                      // step makes a call.
                                                      t.a->set_active(false);
                                                      t.c->set_active(false);
                                                      t.c->set_active(true);
                                                    },
                                                    {false, false, false, false, true, true},
                                                    {"A:disable", "B:disable", "C:disable", "D:disable"}},
                                           FlagCase{"moved_under_an_inactive_parent",
                                                    [](Tree& t) {
                                                      // F is inactive only because of E, so the move has
                                                      // to look at F's inherited state and not just its
                                                      // own switch. D follows C out.
                                                      t.e_->set_active(false);
                                                      t.c->transform().set_parent(&t.f->transform());
                                                    },
                                                    {true, true, false, false, false, false},
                                                    {"E:disable", "F:disable", "C:disable", "D:disable"}},
                                           FlagCase{"moved_out_from_under_an_inactive_parent",
                                                    [](Tree& t) {
                                                      // C and D keep their own switches on while B holds
                                                      // them inactive, so moving C under the active F
                                                      // enables both.
                                                      t.b->set_active(false);
                                                      t.c->transform().set_parent(&t.f->transform());
                                                    },
                                                    {true, false, true, true, true, true},
                                                    {"B:disable", "C:disable", "D:disable", "C:enable", "D:enable"}},
                                           FlagCase{"made_a_root",
                                                    [](Tree& t) {
                                                      // Losing the inactive parents enables D alone; A, B
                                                      // and C stay off.
                                                      t.a->set_active(false);
                                                      t.d->transform().set_parent(nullptr);
                                                    },
                                                    {false, false, false, true, true, true},
                                                    {"A:disable", "B:disable", "C:disable", "D:disable", "D:enable"}},
                                           FlagCase{"inactive_self_moved_under_an_active_parent",
                                                    [](Tree& t) {
                                                      // C's own switch is off, so an active parent does
                                                      // not bring it back, and the move makes no calls.
                                                      t.c->set_active(false);
                                                      t.c->transform().set_parent(&t.f->transform());
                                                    },
                                                    {true, true, false, false, true, true},
                                                    {"C:disable", "D:disable"}}),
                         [](const auto& i) { return std::string(i.param.name); });

// Many switches and moves in a seeded order; after each one every object's cached flag matches
// the walk up its parents.
TEST(CachedActiveFlag, MatchesTheWalkThroughAnyMixOfSwitchesMovesAndDestroys) {
  Engine e;
  // The fixed seed makes every run repeat the same sequence, so a failing operation number can be
  // reproduced.
  random::seed(7);
  std::vector<Ref<GameObject>> all;
  for (int i = 0; i < 16; ++i) {
    GameObject* g = e.create_object("G" + std::to_string(i));
    // The parent is picked among objects already made: with i objects in the list, range(0, i)
    // gives 0 to i - 1. The start is therefore one tree rooted at G0, with no cycle.
    if (i > 0) g->transform().set_parent(&all[static_cast<std::size_t>(random::range(0, i))]->transform());
    // Kept as Ref, not as a raw pointer, because get() gives null once the object is destroyed and
    // the loops below rely on that.
    all.emplace_back(g);
  }
  for (int op = 0; op < 400; ++op) {
    // Rebuilt for each operation, since destroying one object takes its children with it.
    std::vector<GameObject*> live;
    for (auto& r : all)
      if (GameObject* g = r.get(); g && !g->destroy_marked()) live.push_back(g);
    if (live.size() < 2) break;
    GameObject* g = live[static_cast<std::size_t>(random::range(0, static_cast<int>(live.size())))];
    // May be the same object as g, or one of its children. The walk needs the tree to stay free of
    // cycles whichever is picked, or it would not end.
    GameObject* other = live[static_cast<std::size_t>(random::range(0, static_cast<int>(live.size())))];
    // Of ten values one makes a root, three move, one destroys and five switch. The destroy also
    // needs op to be a multiple of 5, so about 8 of the 400 operations destroy something and the
    // tree lasts long enough to be useful.
    switch (random::range(0, 10)) {
      case 0:
        g->transform().set_parent(nullptr, random::range(0, 2) == 0);
        break;
      case 1:
      case 2:
      case 3:
        g->transform().set_parent(&other->transform(), random::range(0, 2) == 0);  // refused onto a child
        break;
      case 4:
        if (op % 5 == 0) e.destroy_immediate(g);
        break;
      default:
        g->set_active(!g->active_self());
    }
    for (auto& r : all)
      if (GameObject* h = r.get()) {
        // All survivors are checked, not just the one touched, because one switch or move can
        // change the flags of everything below it. ASSERT stops at the first mismatch, while the
        // operation number still points to its cause.
        ASSERT_EQ(h->active_in_hierarchy(), walked_active(*h)) << h->name << " op " << op;
      }
  }
}

// Logs its update and late_update; may act on the others once, from its next update.
class Walker : public Behaviour {
 public:
  // Walk::add sets this right after adding the component. It must be set before the first update,
  // which uses it unchecked.
  Journal* j = nullptr;
  std::string id;
  std::function<void()> during_update;
  void update() override {
    j->push_back(id + ":update");
    if (!during_update) return;
    // Moved to a local and cleared before the call, so the action runs once even if it leads to
    // another update, and the running function does not live in a component it might destroy. The
    // explicit nullptr is needed because a moved-from std::function has an unspecified value.
    const std::function<void()> act = std::move(during_update);
    during_update = nullptr;
    act();
  }
  void late_update() override { j->push_back(id + ":late"); }
};

// Overrides only fixed_update: it drops out of the update passes, not out of the physics one.
class FixedOnly : public Behaviour {
 public:
  int fixed = 0;
  void fixed_update() override { ++fixed; }
};

// An engine with n walkers, named A, B, C and so on in creation order, with a shared journal.
// Since updates are logged by name, the order of the walk can be read straight from the journal.
struct Walk {
  // Outlives the engine, whose walkers write to it through a pointer.
  Journal j;
  Engine e;
  // Indexed by creation: w[0] is A, w[1] is B. Destroyed walkers stay in the list as dangling
  // pointers, so an index must not be used after its walker is gone.
  std::vector<Walker*> w;
  explicit Walk(int n) {
    for (int i = 0; i < n; ++i) add(std::string(1, static_cast<char>('A' + i)));
  }
  // Creates an object for the walker unless one is given; passing one puts a second component on
  // the same object.
  Walker* add(const std::string& id, GameObject* on = nullptr) {
    Walker* x = (on ? on : e.create_object(id))->add_component<Walker>();
    x->j = &j;
    x->id = id;
    w.push_back(x);
    return x;
  }
  Journal updates() {
    Journal out;
    for (const std::string& s : j)
      if (s.ends_with(":update")) out.push_back(s.substr(0, s.size() - 7));
    return out;
  }
};

TEST(FrameWalk, DestroyDuringTheWalkSkipsTheGoneAndKeepsTheOrder) {
  // In each case B acts during its own update, after A has been walked and before C and D. What is
  // destroyed at once and lies ahead of B is missing from the same frame; what lies behind it has
  // already updated and is missing only from the next one. A deferred destroy still lets C update
  // this frame.
  struct Case {
    const char* name;
    std::function<void(Walk&)> arm;  // sets what B does during its update
    Journal first, second;           // updates in the frame it happens and in the next
  };
  const Case cases[] = {
      {"a_later_component_at_once",
       [](Walk& k) { k.w[1]->during_update = [&k] { k.e.destroy_immediate(k.w[2]); }; },
       {"A", "B", "D"},
       {"A", "B", "D"}},
      {"a_later_object_at_once",
       [](Walk& k) { k.w[1]->during_update = [&k] { k.e.destroy_immediate(&k.w[3]->game_object()); }; },
       {"A", "B", "C"},
       {"A", "B", "C"}},
      {"an_earlier_one_at_once",
       [](Walk& k) { k.w[1]->during_update = [&k] { k.e.destroy_immediate(k.w[0]); }; },
       {"A", "B", "C", "D"},
       {"B", "C", "D"}},
      {"deferred_to_the_frame_end",
       [](Walk& k) { k.w[1]->during_update = [&k] { k.e.destroy(&k.w[2]->game_object()); }; },
       {"A", "B", "C", "D"},
       {"A", "B", "D"}},
      {"a_component_added",
       [](Walk& k) { k.w[1]->during_update = [&k] { k.add("E"); }; },
       {"A", "B", "C", "D"},  // E starts before its first frame, the next one
       {"A", "B", "C", "D", "E"}},
      {"a_component_added_where_one_went",
       [](Walk& k) {
         // A leaves a free place and E arrives in the same update. E must go to the end and not
         // into A's place, or it would update before B.
         k.w[1]->during_update = [&k] {
           k.e.destroy_immediate(k.w[0]);
           k.add("E");
         };
       },
       {"A", "B", "C", "D"},
       {"B", "C", "D", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk k(4);
    // Gets the first frame over before the action is armed, so the action falls in a frame where
    // all four walkers are already running.
    k.e.step(0.02f);
    k.j.clear();
    // The action captures this walk by reference, which is fine as it runs in the very next step,
    // while k is still in scope.
    c.arm(k);
    k.e.step(0.02f);
    EXPECT_EQ(k.updates(), c.first);
    k.j.clear();
    k.e.step(0.02f);
    EXPECT_EQ(k.updates(), c.second);
  }
}

// FixedOnly shares an object with the walker C, so if leaving one pass took it out of another, or
// took its neighbour along, the counts would show it. Each 0.02 s frame here gives one fixed
// update, so five frames count 5.
TEST(FrameWalk, ACallbackLeftToTheBaseDropsOutOfThatPassOnly) {
  Walk k(2);
  GameObject* g = k.e.create_object("Fixed");
  auto* fixed = g->add_component<FixedOnly>();
  k.add("C", g);  // a walker on the same object
  k.e.run_frames(5, 0.02f);
  EXPECT_EQ(fixed->fixed, 5);
  EXPECT_EQ(count(k.j, "C:update"), 5);
  EXPECT_EQ(count(k.j, "C:late"), 5);
  // Switched off and on again after it dropped out: fixed_update still comes, update never did.
  fixed->set_enabled(false);
  k.e.run_frames(2, 0.02f);
  // Still 5: the two frames while it was disabled added nothing. The two after enabling it bring
  // it to 7.
  EXPECT_EQ(fixed->fixed, 5);
  fixed->set_enabled(true);
  k.e.run_frames(2, 0.02f);
  EXPECT_EQ(fixed->fixed, 7);
  // Destroying it once it left some lists and not others leaves the rest walking.
  k.e.destroy_immediate(fixed);
  k.j.clear();
  k.e.run_frames(2, 0.02f);
  // Two frames of the three walkers in creation order.
  EXPECT_EQ(k.updates(), (Journal{"A", "B", "C", "A", "B", "C"}));
}

TEST(FrameWalk, InactiveAndDisabledWaitAndComeBackInTheirPlace) {
  Walk k(4);
  k.e.step(0.02f);
  // Two ways of leaving the walk: B through its object being inactive, C through its component
  // being disabled. Both must return to their place between A and D and not to the end.
  k.w[1]->game_object().set_active(false);
  k.w[2]->set_enabled(false);
  k.j.clear();
  k.e.step(0.02f);
  EXPECT_EQ(k.updates(), (Journal{"A", "D"}));
  k.w[1]->game_object().set_active(true);
  k.w[2]->set_enabled(true);
  k.j.clear();
  k.e.step(0.02f);
  EXPECT_EQ(k.updates(), (Journal{"A", "B", "C", "D"}));
}

TEST(FrameWalk, FindObjectsOfTypeSkipsTheDestroyedAndKeepsCreationOrder) {
  Walk k(5);
  // Two ways to go: B loses only its component, D its whole object. Neither may turn up in the
  // look-up, and the others keep their order.
  k.e.destroy_immediate(k.w[1]);
  k.e.destroy(&k.w[3]->game_object());  // outside a frame: at once
  std::vector<std::string> ids;
  for (Walker* x : k.e.find_objects_of_type<Walker>()) ids.push_back(x->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"A", "C", "E"}));
  // After a frame has run, a new walker must still come last and not fill a place that B or D
  // left.
  k.e.step(0.02f);
  k.add("F");
  ids.clear();
  for (Walker* x : k.e.find_objects_of_type<Walker>()) ids.push_back(x->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"A", "C", "E", "F"}));
}

// A small family for look-ups by type: Lamp and Torch are both Lights, Torch also a Burner (an
// interface that is no component), Rock is neither.
struct Burner {
  // The virtual destructor makes Burner polymorphic, which the dynamic_cast from Burner to
  // Behaviour below requires.
  virtual ~Burner() = default;
};
// A shared base that is never added itself, so a look-up for it has to combine the instances of
// Lamp and Torch in creation order.
class LightBase : public Behaviour {};
class Lamp final : public LightBase {};
class Torch final : public LightBase, public Burner {};
class Rock final : public Behaviour {};

// Creates lamps, torches and rocks interleaved, then asks by base class, by interface and by exact
// class. A result grouped by class, with both lamps before the torches, would fail the order
// checks.
TEST(LookupByType, CreationOrderAcrossClassesWithoutTheGoneOrTheInactive) {
  Engine e;
  std::vector<std::string> made;
  // Kind 0 adds a Lamp, 1 a Torch and 2 a Rock; the object's name is what the checks compare.
  auto add = [&](const char* name, int kind) {
    GameObject* g = e.create_object(name);
    if (kind == 0) g->add_component<Lamp>();
    if (kind == 1) g->add_component<Torch>();
    if (kind == 2) g->add_component<Rock>();
    return g;
  };
  add("lamp1", 0);
  add("rock1", 2);
  GameObject* torch1 = add("torch1", 1);
  add("lamp2", 0);
  GameObject* off = add("torch_off", 1);
  off->set_active(false);
  GameObject* gone = add("lamp_gone", 0);
  add("torch2", 1);
  e.destroy_immediate(gone);
  auto names = [](auto list) {
    std::vector<std::string> out;
    // Casts sideways to Behaviour because the list may hold Burner pointers, which have no
    // game_object.
    for (auto* c : list) out.push_back(dynamic_cast<Behaviour*>(c)->game_object().name);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(e.find_objects_of_type<LightBase>()), (V{"lamp1", "torch1", "lamp2", "torch2"}));
  // With true the inactive torch_off is included, in its place between lamp2 and torch2; the
  // destroyed lamp stays out either way.
  EXPECT_EQ(names(e.find_objects_of_type<LightBase>(true)), (V{"lamp1", "torch1", "lamp2", "torch_off", "torch2"}));
  EXPECT_EQ(names(e.find_objects_of_type<Burner>()), (V{"torch1", "torch2"}));
  EXPECT_EQ(names(e.find_objects_of_type<Rock>()), (V{"rock1"}));
  // The expected pointer is the Burner part of the Torch, since that is what a look-up by
  // interface returns.
  EXPECT_EQ(e.find_object_of_type<Burner>(), dynamic_cast<Burner*>(torch1->get_component<Torch>()));
  // The earliest match across classes, and after it goes, the next one in creation order.
  EXPECT_EQ(e.find_object_of_type<LightBase>()->game_object().name, "lamp1");
  e.destroy_immediate(e.find("lamp1"));
  EXPECT_EQ(e.find_object_of_type<LightBase>()->game_object().name, "torch1");
  // With lamp1 destroyed and torch1 inactive, the first active match is a Lamp again, so the
  // search has to move between classes in both directions.
  torch1->set_active(false);
  EXPECT_EQ(e.find_object_of_type<LightBase>()->game_object().name, "lamp2");
  EXPECT_EQ(e.find_object_of_type<LightBase>(true)->game_object().name, "torch1");  // inactive, asked for
  // Holes closed at a frame's end keep the order; a class emptied and filled again is found.
  e.step(0.02f);
  // rock1 is the only Rock, so its class is now left with no instance at all.
  e.destroy_immediate(e.find("rock1"));
  EXPECT_EQ(e.find_object_of_type<Rock>(), nullptr);
  add("rock2", 2);
  EXPECT_EQ(names(e.find_objects_of_type<Rock>()), (V{"rock2"}));
  // lamp1 is destroyed, and torch1 and torch_off are inactive, which leaves two.
  EXPECT_EQ(names(e.find_objects_of_type<LightBase>()), (V{"lamp2", "torch2"}));
}

// Two ways to one interface: a Burner asked of a Twin is ambiguous, so no cast finds it.
struct LeftBurner : Burner {};
// Neither this nor LeftBurner inherits Burner virtually, so a Twin contains two separate Burner
// parts.
struct RightBurner : Burner {};
class Twin final : public Behaviour, public LeftBurner, public RightBurner {};

// What each look-up must give: what a cast of every component gives, in order.
template <class T>
std::vector<T*> cast_all(const GameObject& g) {
  // dynamic_cast gives null for an unrelated class and for an ambiguous base alike, so a Twin adds
  // nothing when T is Burner.
  std::vector<T*> out;
  for (const auto& c : g.components())
    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// The answer for a class is kept per asked type: asked again and again, and on objects whose
// classes come in other orders (some added ready made, as templates do), it stays the cast's.
TEST(LookupByType, OnAnObjectEachAnswerIsTheCastsFirstAndAgain) {
  // Compares each look-up with a plain cast over the same components. A and B hold Torch, Lamp and
  // Twin in different orders, so an answer kept by position and not by class would be wrong on one
  // of them; C has only a Rock and must give empty answers.
  Engine e;
  GameObject* a = e.create_object("A");
  a->add_component<Rock>();
  a->add_component(std::make_unique<Torch>());
  a->add_component<Lamp>();
  a->add_component<Twin>();
  GameObject* b = e.create_object("B");
  b->add_component<Twin>();
  b->add_component(std::make_unique<Lamp>());
  b->add_component<Torch>();
  GameObject* c = e.create_object("C");
  c->add_component<Rock>();
  // The first round can work an answer out and the later ones can reuse it; all three must agree
  // with the casts.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (GameObject* g : {a, b, c}) {
      SCOPED_TRACE(g->name);
      EXPECT_EQ(g->get_components<LightBase>(), cast_all<LightBase>(*g));
      EXPECT_EQ(g->get_components<Burner>(), cast_all<Burner>(*g));  // the Torch's, none of the Twin's
      EXPECT_EQ(g->get_components<Torch>(), cast_all<Torch>(*g));
      EXPECT_EQ(g->get_components<Rock>(), cast_all<Rock>(*g));
      EXPECT_EQ(g->get_components<Behaviour>(), cast_all<Behaviour>(*g));
      const auto burners = cast_all<Burner>(*g);
      // The single look-up must give the first of the list, or null where there is none, as on C.
      EXPECT_EQ(g->get_component<Burner>(), burners.empty() ? nullptr : burners.front());
      const auto lights = cast_all<LightBase>(*g);
      EXPECT_EQ(g->get_component<LightBase>(), lights.empty() ? nullptr : lights.front());
    }
  }
  // The Burner part of a Torch is not where the Torch starts: the look-up gives the part.
  Burner* part = a->get_component<Burner>();
  ASSERT_NE(part, nullptr);
  // Burner is the Torch's second base, so its part starts at another address. Both sides are cast
  // to void because comparing the typed pointers would convert one to the other and hide the
  // difference.
  EXPECT_NE(static_cast<void*>(part), static_cast<void*>(a->get_component<Torch>()));
  // static_cast applies the same shift, so the pointers must now be equal. A look-up that merely
  // reinterpreted the component's address would fail here.
  EXPECT_EQ(part, static_cast<Burner*>(a->get_component<Torch>()));
  EXPECT_EQ(c->get_component<Burner>(), nullptr);
  // The two Torches on A and B; the two Twins do not count.
  EXPECT_EQ(e.find_objects_of_type<Burner>().size(), 2u);
}

// ---------------------------------------------------------------- change stamps

struct StampCase {
  const char* name;
  std::function<void(Transform& grand, Transform& parent, Transform& self, Transform& other)> act;
  bool self_changed;
};

// Lets GoogleTest print a row by its name and not as raw bytes.
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class ChangeStamps : public ::testing::TestWithParam<StampCase> {};

// Takes the shared stamp, runs the act and asks self whether it changed since. Changes to self or
// to a parent above it count; reads and writes to an unrelated transform do not.
TEST_P(ChangeStamps, TellWhetherThePoseOrAParentWasWritten) {
  Engine e;
  Transform& grand = e.create_object("Grand")->transform();
  Transform& parent = e.create_object("Parent")->transform();
  Transform& self = e.create_object("Self")->transform();
  Transform& other = e.create_object("Other")->transform();
  parent.set_parent(&grand);
  self.set_parent(&parent);
  // Written before the stamp is taken, so it must not count as a change.
  self.set_local_position({1, 2, 3});
  const std::uint64_t seen = Transform::change_stamp();
  EXPECT_FALSE(self.changed_since(seen));
  GetParam().act(grand, parent, self, other);
  EXPECT_EQ(self.changed_since(seen), GetParam().self_changed);
  // A stamp taken after the act covers it, so the same write is not reported twice.
  EXPECT_FALSE(self.changed_since(Transform::change_stamp()));  // a fresh look sees nothing new
}

// The world matrices and rotation a transform keeps: after any write of the table, each reads as
// the product of the locals from the root down, whatever was kept before the write.
TEST_P(ChangeStamps, KeptWorldPoseFollowsTheWrites) {
  Engine e;
  Transform& grand = e.create_object("Grand")->transform();
  Transform& parent = e.create_object("Parent")->transform();
  Transform& self = e.create_object("Self")->transform();
  Transform& other = e.create_object("Other")->transform();
  // Each level gets a pose of its own, so leaving one out or multiplying in the wrong order
  // changes the result.
  grand.set_local_position({3, 0, -2});
  grand.set_local_rotation(math::euler(0, 40, 0));
  grand.set_local_scale({2, 2, 2});
  parent.set_parent(&grand, false);
  parent.set_local_position({0, 1, 4});
  parent.set_local_rotation(math::euler(15, 0, 30));
  self.set_parent(&parent, false);
  self.set_local_position({1, 2, 3});
  self.set_local_scale({1, 0.5f, 1});
  // Kept now, at every level.
  for (Transform* t : {&grand, &parent, &self}) {
    (void)t->local_to_world();
    (void)t->world_to_local();
    (void)t->rotation();
  }
  GetParam().act(grand, parent, self, other);
  Mat4 world(1.0f);
  Quat rotation(1, 0, 0, 0);
  std::vector<const Transform*> chain;
  // Inserting at the front while climbing puts the root first, which the product below needs. The
  // chain is read after the act, so it follows a changed parent.
  for (const Transform* t = &self; t; t = t->parent()) chain.insert(chain.begin(), t);
  for (const Transform* t : chain) {
    // Each local matrix is multiplied on the right, so a point passes through self first and the
    // root last.
    world = world * math::trs(t->local_position(), t->local_rotation(), t->local_scale());
    // Rotation is built from the local rotations alone, so scale has no part in it. Normalising at
    // each level keeps rounding from adding up.
    rotation = math::normalize(rotation * t->local_rotation());
  }
  // self is read only now, after the act, so these are the values a caller would get.
  const Mat4 kept = self.local_to_world(), inverse = self.world_to_local();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(kept[c][r], world[c][r], 1e-4f) << c << "," << r;
  // A matrix times its inverse is the identity: ones where column equals row and zeros elsewhere.
  // This catches an inverse that was kept while the matrix was renewed.
  const Mat4 product = kept * inverse;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-4f);
  // The fourth column holds the translation.
  const Vec3 at = Vec3(world[3]);
  EXPECT_NEAR(glm::distance(self.position(), at), 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; only
  // its size is compared.
  EXPECT_NEAR(std::abs(glm::dot(self.rotation(), rotation)), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(self.transform_point({1, 1, 1}), Vec3(world * Vec4(1, 1, 1, 1))), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Writes, ChangeStamps,
                         ::testing::Values(StampCase{"nothing", [](Transform&, Transform&, Transform&, Transform&) {},
                                                     false},
                                           StampCase{"reads_only",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       (void)s.position();
                                                       (void)s.local_to_world();
                                                       (void)s.transform_point({1, 0, 0});
                                                     },
                                                     false},
                                           StampCase{"another_transform",
                                                     [](Transform&, Transform&, Transform&, Transform& o) {
                                                       // other is no parent of self, so its write must
                                                       // leave self unchanged even though all transforms
                                                       // share one stamp.
                                                       o.translate({1, 0, 0});
                                                     },
                                                     false},
                                           StampCase{"local_position",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       s.set_local_position({0, 0, 1});
                                                     },
                                                     true},
                                           StampCase{"local_rotation",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       s.set_local_euler_angles({0, 30, 0});
                                                     },
                                                     true},
                                           StampCase{"local_scale",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       s.set_local_scale({2, 2, 2});
                                                     },
                                                     true},
                                           StampCase{"world_position",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       // A world write on a child: in the pose test the
                                                       // parents are turned and scaled, so the local
                                                       // position has to be worked out for the rebuilt
                                                       // product to match.
                                                       s.set_position({5, 0, 0});
                                                     },
                                                     true},
                                           StampCase{"world_rotation",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       s.set_rotation(math::euler({10, 0, 0}));
                                                     },
                                                     true},
                                           StampCase{"translate",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       s.translate({0, 1, 0});
                                                     },
                                                     true},
                                           StampCase{"rotate_around",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       s.rotate_around({0, 0, 0}, {0, 1, 0}, 45);
                                                     },
                                                     true},
                                           StampCase{"look_at",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       s.look_at(Vec3{9, 9, 9});
                                                     },
                                                     true},
                                           StampCase{"parent_moved",
                                                     [](Transform&, Transform& p, Transform&, Transform&) {
                                                       // Nothing on self is written; the change has to be
                                                       // found in its parent.
                                                       p.set_local_position({0, 1, 0});
                                                     },
                                                     true},
                                           StampCase{"grandparent_turned",
                                                     [](Transform& g, Transform&, Transform&, Transform&) {
                                                       // Two levels up, so looking only at the direct
                                                       // parent would miss it.
                                                       g.rotate({0, 90, 0});
                                                     },
                                                     true},
                                           StampCase{"grandparent_scaled",
                                                     [](Transform& g, Transform&, Transform&, Transform&) {
                                                       g.set_local_scale({3, 3, 3});
                                                     },
                                                     true},
                                           StampCase{"reparented_keeping_local",
                                                     [](Transform&, Transform&, Transform& s, Transform& o) {
                                                       // The local values stay as they were, but they now
                                                       // count from another parent, so both the stamp and
                                                       // the kept matrices must notice.
                                                       s.set_parent(&o, false);
                                                     },
                                                     true},
                                           StampCase{"made_a_root",
                                                     [](Transform&, Transform&, Transform& s, Transform&) {
                                                       s.set_parent(nullptr);
                                                     },
                                                     true},
                                           StampCase{"parent_made_a_root_keeping_local",
                                                     [](Transform&, Transform& p, Transform&, Transform&) {
                                                       // Here self keeps its parent and its local values;
                                                       // what changes is the link above the parent, which
                                                       // takes grand out of the chain.
                                                       p.set_parent(nullptr, false);
                                                     },
                                                     true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
