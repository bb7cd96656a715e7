// Animation sampling: states at a normalized time, speed 0 holding a pose, play from the start,
// wrap modes, the enabled flag, property and child tracks, events, and the Animator form.
#include <gtest/gtest.h>

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

using namespace engine;

namespace {

// Ten frames make one second, so frames(5) moves a clip at speed 1 by 0.5 s.
constexpr float kDt = 0.1f;

// Local y from 0 to 2 over 2 seconds: y reads the clip time.
AnimationClipPtr rise(const std::string& name = "move", AnimationWrapMode wrap = AnimationWrapMode::Default) {
  // The empty path targets the animated object itself and component 1 is y. With a length of 2 s,
  // y is also twice the normalized time, which many expectations below rely on.
  auto c = AnimationClip::create(name);
  c->set_curve("", TrackTarget::LocalPosition, 1, Curve::linear(0, 0, 2, 2));
  c->wrap_mode = wrap;
  return c;
}

// Gives each test its own engine with one animated object. The engine must stay the first member,
// because the object and then the component are created from it in declaration order.
struct Anim : ::testing::Test {
  Engine engine;
  GameObject* object = engine.create_object("Strut");
  Animation* anim = object->add_component<Animation>();
  float y() const { return object->transform().local_position().y; }
  void frames(int n) { engine.run_frames(n, kDt); }
};

// Counts the messages an animation event sends.
class EventCounter : public Behaviour {
 public:
  // Registers the handlers under the names that the clip's events carry; Hit takes the event's
  // integer, Blink takes nothing.
  EventCounter() {
    on("Hit", &EventCounter::Hit);
    on("Blink", &EventCounter::Blink);
  }
  void Hit(int v) { hits.push_back(v); }
  void Blink() { ++blinks; }
  std::vector<int> hits;
  int blinks = 0;
};

}  // namespace

TEST_F(Anim, SpeedZeroHoldsThePoseAtTheNormalizedTimeSet) {
  AnimationState* s = anim->add_clip(rise());
  s->set_speed(0);
  anim->play("move");
  // A quarter of the 2 s clip is 0.5 s. The pose must change here, with no frame run in between.
  s->set_normalized_time(0.25f);
  EXPECT_FLOAT_EQ(y(), 0.5f);  // sampled at once
  frames(10);
  EXPECT_FLOAT_EQ(y(), 0.5f);
  EXPECT_TRUE(anim->is_playing("move"));
  EXPECT_FLOAT_EQ(s->normalized_time(), 0.25f);
}

TEST_F(Anim, SettingTheTimeThenPlayingEachFrameFollowsTheValue) {
  // The strut's way: its pose value is the state's normalized time, set before play() each frame.
  AnimationState* s = anim->add_clip(rise());
  s->set_speed(0);
  // The poses go up and back down, so each must come from the value just set and not from elapsed
  // time. Pose 1.0 is the clip's end, where the held state must still show its last pose.
  for (float pose : {0.1f, 0.6f, 1.0f, 0.0f}) {
    s->set_normalized_time(pose);
    anim->play("move");
    EXPECT_FLOAT_EQ(y(), 2 * pose);
    frames(1);
    EXPECT_FLOAT_EQ(y(), 2 * pose);
  }
}

TEST_F(Anim, PlayStartsFromTheStartUnlessAlreadyPlaying) {
  AnimationState* s = anim->add_clip(rise());
  anim->play("move");
  frames(5);
  EXPECT_NEAR(y(), 0.5f, 1e-5);
  anim->play("move");  // playing: keeps its time
  EXPECT_NEAR(s->time(), 0.5f, 1e-5);
  anim->stop();
  EXPECT_FALSE(anim->is_playing());
  anim->play("move");
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_FLOAT_EQ(y(), 0.0f);
  // Moves the clip to 0.3 s, so that the zero after rewind() proves a reset applied without
  // waiting for a frame.
  frames(3);
  anim->rewind("move");
  EXPECT_FLOAT_EQ(y(), 0.0f);
  frames(25);  // past the end of a Once state: stopped, holding its last pose
  EXPECT_FALSE(anim->is_playing());
  EXPECT_FLOAT_EQ(y(), 2.0f);
  anim->play("move");
  EXPECT_FLOAT_EQ(y(), 0.0f);
}

TEST_F(Anim, PlayingOneStateStopsTheOthers) {
  anim->add_clip(rise("up"));
  auto down = AnimationClip::create("down");
  down->set_curve("", TrackTarget::LocalPosition, 1, Curve::linear(0, 0, 1, -1));
  anim->add_clip(down);
  anim->play("up");
  anim->play("down");
  EXPECT_FALSE(anim->is_playing("up"));
  EXPECT_TRUE(anim->is_playing("down"));
  // The capture has to exist before the failing play() to catch its message. An unknown name
  // returns false and leaves the current state playing.
  log::Capture cap;
  EXPECT_FALSE(anim->play("sideways"));
  EXPECT_TRUE(cap.contains("sideways could not be played"));
  EXPECT_TRUE(anim->is_playing("down"));
}

TEST(AnimWrap, RawTimeMapsIntoTheClip) {
  struct Case {
    AnimationWrapMode mode;
    float raw;
    float clip_time;
  };
  using W = AnimationWrapMode;
  // With a length of 2, Loop takes the remainder, also for negative times: -0.5 becomes 1.5, and 4
  // lands on 0, not on the end. PingPong repeats every 4 s: 2.5 is on the way back at 4 - 2.5 =
  // 1.5, and 4.5 is 0.5 into the next round.
  const Case cases[] = {
      {W::Once, 2.5f, 2},        {W::Once, -1, 0},    {W::Default, 3, 2},     {W::ClampForever, 9, 2},
      {W::Loop, 2.5f, 0.5f},     {W::Loop, 4, 0},     {W::Loop, -0.5f, 1.5f}, {W::PingPong, 2.5f, 1.5f},
      {W::PingPong, 4.5f, 0.5f}, {W::PingPong, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(anim::wrap_time(c.raw, 2, c.mode), c.clip_time) << static_cast<int>(c.mode) << " " << c.raw;
}

// The state's mode decides unless it is Default, then the clip's does; Default on both acts as
// Once. Once and ClampForever hold the same last pose and differ only in whether the state still
// counts as playing.
TEST_F(Anim, WrapModesAfterTheEnd) {
  struct Case {
    AnimationWrapMode state_mode;
    AnimationWrapMode clip_mode;
    float y_after_2_5s;
    bool playing;
  };
  const Case cases[] = {
      {AnimationWrapMode::Default, AnimationWrapMode::Default, 2, false},  // Once: the last pose, stopped
      {AnimationWrapMode::Once, AnimationWrapMode::Loop, 2, false},        // the state's own mode wins
      {AnimationWrapMode::Default, AnimationWrapMode::Loop, 0.5f, true},
      {AnimationWrapMode::Loop, AnimationWrapMode::Default, 0.5f, true},
      {AnimationWrapMode::PingPong, AnimationWrapMode::Default, 1.5f, true},
      {AnimationWrapMode::ClampForever, AnimationWrapMode::Default, 2, true},
  };
  for (const Case& c : cases) {
    AnimationState* s = anim->add_clip(rise("move", c.clip_mode));
    s->set_wrap_mode(c.state_mode);
    anim->play("move");
    frames(25);
    EXPECT_NEAR(y(), c.y_after_2_5s, 1e-4) << static_cast<int>(c.state_mode) << "/" << static_cast<int>(c.clip_mode);
    EXPECT_EQ(anim->is_playing(), c.playing) << static_cast<int>(c.state_mode) << "/" << static_cast<int>(c.clip_mode);
    // The cases share one component and one clip name. Without this stop, a case still playing
    // would keep its time, since play() does not restart a playing state.
    anim->stop();
  }
}

TEST_F(Anim, StateSpeedScalesTimeAndANegativeSpeedRunsFromTheEnd) {
  AnimationState* s = anim->add_clip(rise());
  s->set_speed(2);
  anim->play("move");
  frames(5);
  EXPECT_NEAR(y(), 1.0f, 1e-5);
  anim->stop();
  // The speed is set before play(), because its sign decides which end a stopped state starts
  // from: here y begins at 2.
  s->set_speed(-1);
  anim->play("move");
  EXPECT_FLOAT_EQ(y(), 2.0f);
  frames(5);
  EXPECT_NEAR(y(), 1.5f, 1e-5);
  // Together with the five frames before, 2.5 s run backwards over a 2 s clip, so the state
  // reaches 0, holds that pose and stops.
  frames(20);
  EXPECT_FLOAT_EQ(y(), 0.0f);
  EXPECT_FALSE(anim->is_playing());
}

TEST_F(Anim, ADisabledComponentFreezesItsStates) {
  anim->add_clip(rise());
  anim->play("move");
  frames(5);
  anim->set_enabled(false);
  // Time spent disabled is not made up later: after 15 frames, only the 10 enabled ones count and
  // y ends at 1.0.
  frames(5);
  EXPECT_NEAR(y(), 0.5f, 1e-5);
  anim->set_enabled(true);
  frames(5);
  EXPECT_NEAR(y(), 1.0f, 1e-5);
}

TEST_F(Anim, PlayAutomaticallyStartsTheDefaultClip) {
  GameObject* g = nullptr;
  // The clip is in place before any frame runs and play() is never called, so y can reach 0.3 only
  // if playback starts by itself.
  engine.build([&] {
    g = engine.create_object("Auto");
    g->add_component<Animation>()->set_clip(rise("idle", AnimationWrapMode::Loop));
  });
  engine.run_frames(3, kDt);
  EXPECT_NEAR(g->transform().local_position().y, 0.3f, 1e-5);  // started and stepped in the first frame
}

TEST_F(Anim, TracksDriveChildrenPartsOfValuesAndProperties) {
  GameObject* arm = engine.create_object("Arm");
  arm->transform().set_parent(&object->transform(), false);
  GameObject* hand = engine.create_object("Hand");
  hand->transform().set_parent(&arm->transform(), false);
  hand->transform().set_local_position({7, 8, 9});

  Color tint;
  // Starts outside the curve's range of 0 to 1, so a setter that never ran would show.
  float glow = -1;
  auto c = AnimationClip::create("wave");
  c->set_curve("Arm/Hand", TrackTarget::LocalPosition, 0, Curve::linear(0, 0, 1, 1));  // x only
  c->set_euler("Arm", Curve::constant(0), Curve::linear(0, 0, 1, 90), Curve{});
  c->set_scale("", Curve::constant(2), Curve::constant(2), Curve::constant(2));
  c->set_color("Arm", "_TintColor", Curve::constant(1), Curve::linear(0, 0, 1, 1), Curve::constant(0),
               Curve::constant(1), [&](GameObject& g, const Color& col) {
                 EXPECT_EQ(g.name, "Arm");
                 tint = col;
               });
  c->set_float("", "_SelfIllumStrength", Curve::linear(0, 1, 1, 0), [&](GameObject&, float v) { glow = v; });
  // No such child exists: the track must be skipped without disturbing the others.
  c->set_curve("Missing/Part", TrackTarget::LocalScale, 0, Curve::constant(5));
  anim->add_clip(c);
  anim->play("wave");
  // Sets the time to 0.5 s and samples every track at once; no frame runs in this test. The linear
  // curves are then halfway: x 0.5, 45 degrees, green 0.5 and glow 0.5.
  anim->state("wave")->set_normalized_time(0.5f);

  // Only x has a curve, so y and z keep the 8 and 9 set before.
  EXPECT_EQ(hand->transform().local_position(), Vec3(0.5f, 8, 9));
  EXPECT_NEAR(arm->transform().local_euler_angles().y, 45, 1e-3);
  EXPECT_EQ(object->transform().local_scale(), Vec3(2));
  EXPECT_EQ(tint, Color(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(glow, 0.5f);
  // The length was never set: it comes from the longest curve, which ends at 1 s.
  EXPECT_FLOAT_EQ(c->length(), 1.0f);
}

TEST_F(Anim, EventsSendTheirMessageEachTimePlaybackPassesThem) {
  auto* counter = object->add_component<EventCounter>();
  auto c = rise("move", AnimationWrapMode::Loop);
  c->add_event(0, "Blink");
  c->add_event(1, "Hit", 7);
  AnimationState* s = anim->add_clip(c);
  anim->play("move");
  frames(1);
  EXPECT_EQ(counter->blinks, 1);  // an event at 0 fires on the first step
  frames(9);
  EXPECT_EQ(counter->hits, std::vector<int>{7});
  frames(35);  // to 4.5 s: passing 2, 3 and 4
  EXPECT_EQ(counter->hits.size(), 2u);
  // Blink fired at 0, 2 and 4 s, Hit at 1 and 3 s: in a looping clip an event at 0 fires again at
  // each wrap.
  EXPECT_EQ(counter->blinks, 3);
  s->set_speed(0);
  frames(20);
  EXPECT_EQ(counter->hits.size(), 2u);  // held: nothing is passed
}

// The stretch leaves out its start and includes its end, so consecutive steps never report an
// event twice. The last argument includes the start as well, which the first step needs for an
// event at time 0.
TEST(AnimEvents, PassedInOrderThroughLoopsAndTurns) {
  auto c = AnimationClip::create("c");
  c->set_length(2);
  c->add_event(0.5f, "a").add_event(1.5f, "b").add_event(2, "end");
  auto names = [&](float from, float to, AnimationWrapMode m, bool start = false) {
    std::string out;
    for (const AnimationEvent* e : anim::passed_events(*c, from, to, m, start)) out += e->message + " ";
    return out;
  };
  EXPECT_EQ(names(0, 1, AnimationWrapMode::Once), "a ");
  EXPECT_EQ(names(1, 9, AnimationWrapMode::Once), "b end ");
  EXPECT_EQ(names(0.5f, 1, AnimationWrapMode::Once), "");
  EXPECT_EQ(names(0.5f, 1, AnimationWrapMode::Once, true), "a ");
  // Raw times 1 to 5 pass b at 1.5, end at 2, a at 2.5, b at 3.5, end at 4 and a at 4.5.
  EXPECT_EQ(names(1, 5, AnimationWrapMode::Loop), "b end a b end a ");
  EXPECT_EQ(names(1, 3, AnimationWrapMode::PingPong), "b end b ");  // out and back, the turn counted once
  EXPECT_EQ(names(1.6f, 0.2f, AnimationWrapMode::Once), "b a ");    // backwards
  // Running backwards, a is passed at 0.5, then raw 0 counts as the clip's end, and b lies at
  // -0.5, which wraps to 1.5.
  EXPECT_EQ(names(0.6f, -1.0f, AnimationWrapMode::Loop), "a end b ");
}

using AnimatorTest = Anim;

// Unlike Animation, the state stays current after its end and its normalized time counts on: 30
// frames are 3 s, or 1.5 lengths, while y holds at 2. Passing a time to play() restarts even the
// current state; leaving it out does not.
TEST_F(AnimatorTest, PlayFromTheStartHoldsAtTheEndAndCountsOn) {
  auto* a = object->add_component<Animator>();
  a->add_state("Idle", AnimationClip::create("idle"));
  a->add_state("TicketGainAnim", rise("gain"));
  a->play("TicketGainAnim", -1, 0);
  EXPECT_TRUE(a->is_in_state("TicketGainAnim"));
  frames(10);
  EXPECT_NEAR(y(), 1.0f, 1e-5);
  a->play("TicketGainAnim");  // current: keeps going
  frames(20);
  EXPECT_FLOAT_EQ(y(), 2.0f);
  const AnimatorStateInfo info = a->current_state();
  EXPECT_NEAR(info.normalized_time, 1.5f, 1e-4);
  EXPECT_FALSE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  a->play("TicketGainAnim", -1, 0);  // explicitly from the start again
  EXPECT_FLOAT_EQ(y(), 0.0f);
  a->play("TicketGainAnim", 0, 0.75f);
  EXPECT_FLOAT_EQ(y(), 1.5f);
}

// The first state added is the default. Where a re-enabled Animation resumes its pose, an Animator
// drops its current state and enters the default one at once, before the next frame.
TEST_F(AnimatorTest, ReenablingReturnsToTheDefaultState) {
  auto* a = object->add_component<Animator>();
  a->add_state("Blink", rise("blink", AnimationWrapMode::Loop));
  a->add_state("Warn", rise("warn"));
  frames(1);
  EXPECT_TRUE(a->is_in_state("Blink"));  // added after waking: entered at the next frame
  a->play("Warn");
  frames(5);
  a->set_enabled(false);
  frames(5);
  EXPECT_NEAR(y(), 0.5f, 1e-5);  // frozen
  a->set_enabled(true);
  EXPECT_TRUE(a->is_in_state("Blink"));
  EXPECT_FLOAT_EQ(y(), 0.0f);
  ASSERT_TRUE(a->set_default_state("Warn"));
  a->set_enabled(false);
  a->set_enabled(true);
  EXPECT_TRUE(a->is_in_state("Warn"));
}

// The global speed scales each state's own speed. Both layers write y and the later one wins,
// while x, written only by the sway, passes through.
TEST_F(AnimatorTest, SpeedsMultiplyAndLaterLayersWin) {
  auto* a = object->add_component<Animator>();
  a->add_state("Base", rise("base", AnimationWrapMode::Loop), 0, 2.0f);
  auto sway = AnimationClip::create("sway");
  sway->set_curve("", TrackTarget::LocalPosition, 1, Curve::constant(-3));
  sway->set_curve("", TrackTarget::LocalPosition, 0, Curve::linear(0, 0, 1, 1));
  a->add_state("Sway", sway, 1);
  a->speed = 0.5f;
  frames(5);  // steps of 0.1 × 0.5: 0.25 s of the sway, 0.5 s of the base at its state speed 2
  EXPECT_FLOAT_EQ(y(), -3.0f);
  EXPECT_NEAR(object->transform().local_position().x, 0.25f, 1e-5);
  // The base state ran 5 x 0.1 x 0.5 x 2 = 0.5 s of its 2 s clip.
  EXPECT_NEAR(a->current_state(0).normalized_time, 0.25f, 1e-5);
  EXPECT_EQ(a->layer_count(), 2);
  EXPECT_TRUE(a->has_state("Sway", 1));
  EXPECT_FALSE(a->has_state("Sway", 0));
  log::Capture cap;
  // A state name not found is logged, and the layer keeps its current state.
  a->play("Nope");
  EXPECT_TRUE(cap.contains("no state Nope"));
  EXPECT_TRUE(a->is_in_state("Base", 0));
}
