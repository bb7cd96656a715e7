/*
 * Checks how a message sent by name finds its handler. A component registers methods with on() and
 * drops them with off(); send() calls the matching ones on an active object's components, and
 * broadcast() goes down to its active descendants too. The value sent is converted to the
 * handler's parameter type, and one that does not fit arrives as that type's zero, empty or null
 * value instead of stopping the call.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {

// One handler of each argument kind; records what it got.
struct Receiver : Behaviour {
  // These starting values differ from a converted zero, so a handler that was not called can be
  // told from one that received 0. The bool cannot do this, which is why the table test sends it a
  // true first.
  int i = -99;
  float f = -99;
  bool b = false;
  std::string s = "unset";
  Vec3 v{-1};
  GameObject* obj = nullptr;
  int calls = 0;
  Receiver() {
    on("Int", &Receiver::Int);
    on("Float", &Receiver::Float);
    on("Bool", &Receiver::Bool);
    on("Text", &Receiver::Text);
    on("Vec", &Receiver::Vec);
    on("Obj", &Receiver::Obj);
    on("None", &Receiver::None);
  }
  void Int(int x) { i = x, ++calls; }
  void Float(float x) { f = x, ++calls; }
  void Bool(bool x) { b = x, ++calls; }
  void Text(const std::string& x) { s = x, ++calls; }
  void Vec(Vec3 x) { v = x, ++calls; }
  void Obj(GameObject* x) { obj = x, ++calls; }
  void None() { ++calls; }
};

}  // namespace

TEST(Messages, ConversionTable) {
  Engine e;
  GameObject* g = e.create_object("G");
  auto* r = g->add_component<Receiver>();

  struct IntCase {
    Value sent;
    int got;
  };
  // Fractions are cut toward zero, so -2.9 gives -2 and not -3. Text is not parsed, and a float
  // beyond the range of int gives 0.
  for (const IntCase& c :
       {IntCase{Value(7), 7}, IntCase{Value(2.9f), 2}, IntCase{Value(-2.9f), -2}, IntCase{Value(), 0},
        IntCase{Value(true), 1}, IntCase{Value(std::string("5")), 0}, IntCase{Value(1e20f), 0}}) {
    g->send("Int", c.sent);
    EXPECT_EQ(r->i, c.got) << "variant index " << c.sent.index();
  }
  struct FloatCase {
    Value sent;
    float got;
  };
  for (const FloatCase& c : {FloatCase{Value(3), 3.0f}, FloatCase{Value(1.25f), 1.25f}, FloatCase{Value(), 0.0f},
                             FloatCase{Value(Vec3(1)), 0.0f}}) {
    g->send("Float", c.sent);
    EXPECT_EQ(r->f, c.got) << "variant index " << c.sent.index();
  }
  g->send("Bool", 1);
  EXPECT_TRUE(r->b);
  // Sending without an argument acts like sending an empty value, so the flag set just before goes
  // back to false.
  g->send("Bool");
  EXPECT_FALSE(r->b);
  g->send("Text", std::string("drivervalue"));
  EXPECT_EQ(r->s, "drivervalue");
  g->send("Text", 4);
  EXPECT_EQ(r->s, "");
  g->send("Vec", Vec3(1, 2, 3));
  EXPECT_EQ(r->v, Vec3(1, 2, 3));
  g->send("Vec");
  EXPECT_EQ(r->v, Vec3(0));
  // An object travels as a reference and reaches the handler as a plain pointer.
  g->send("Obj", g->ref());
  EXPECT_EQ(r->obj, g);
  g->send("Obj", 5);
  EXPECT_EQ(r->obj, nullptr);
  const int before = r->calls;
  g->send("None", 12.5f);  // an extra argument is dropped
  EXPECT_EQ(r->calls, before + 1);
}

TEST(Messages, EveryComponentWithTheHandlerReceivesOthersAreSilent) {
  Engine e;
  GameObject* g = e.create_object("Truck");
  auto* a = g->add_component<Receiver>();
  auto* b = g->add_component<Receiver>();
  struct Deaf : Behaviour {};
  g->add_component<Deaf>();
  g->send("Int", 3);
  EXPECT_EQ(a->i, 3);
  EXPECT_EQ(b->i, 3);
  g->send("NoSuchMessage", 1);  // no receiver: nothing happens
  send(nullptr, "Int", 1);      // no target either
  b->set_enabled(false);
  g->send("Int", 4);
  EXPECT_EQ(b->i, 4);  // disabled components still hear messages
  g->set_active(false);
  g->send("Int", 5);
  EXPECT_EQ(a->i, 4);  // inactive objects do not
}

TEST(Messages, BroadcastReachesActiveDescendants) {
  Engine e;
  GameObject* root = e.create_object("Root");
  GameObject* on = e.create_object("On");
  GameObject* off = e.create_object("Off");
  on->transform().set_parent(&root->transform());
  off->transform().set_parent(&root->transform());
  auto* r_on = on->add_component<Receiver>();
  auto* r_off = off->add_component<Receiver>();
  off->set_active(false);
  root->broadcast("Int", 9);
  EXPECT_EQ(r_on->i, 9);
  EXPECT_EQ(r_off->i, -99);
}

// A variant of a component drops a message its base answers, or answers it in its own way.
TEST(Messages, AVariantDropsOrReplacesItsBasesHandlers) {
  struct Variant : Receiver {
    int own = 0;
    // The base constructor has already registered its handlers when this body runs, so there is
    // something to drop. Dropping "Int" before registering it again leaves one handler under that
    // name.
    Variant() {
      off("None");
      off("Int");
      on("Int", &Variant::OwnInt);
      off("NoSuchHandler");  // nothing to drop: nothing happens
    }
    void OwnInt(int x) { own = x; }
  };
  Engine e;
  GameObject* g = e.create_object("G");
  auto* v = g->add_component<Variant>();
  EXPECT_FALSE(v->handles("None"));
  g->send("None");
  EXPECT_EQ(v->calls, 0);
  g->send("Int", 7);
  EXPECT_EQ(v->own, 7);
  EXPECT_EQ(v->i, -99);  // the base's handler is gone
  g->send("Float", 2.5f);
  EXPECT_EQ(v->f, 2.5f);  // the others stay
}
