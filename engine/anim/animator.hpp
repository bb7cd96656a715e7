// The Animator component: named states in layers, each playing one clip, with one current state
// per layer. The form the game's newer screens use: play("TicketGainAnim", -1, 0) starts a
// state from its start, and switching the component off and on again returns every layer to
// its default state.
//
// Rules:
// - play(name, layer, normalized_time): layer -1 finds the first layer with that state. Without a
//   normalized time (kKeepTime) a state that is already current keeps its time and another
//   starts from its start; with one it jumps there. An unknown name is a warning and no change.
// - A state's clip plays at state speed × the animator's speed. A state whose clip loops (Loop or
//   PingPong) plays on; any other holds its last pose, while its normalized time keeps growing
//   past 1 (so "has it finished" reads normalized_time >= 1).
// - Layers are sampled in order, so a later layer wins on what both animate.
// - Disabled, it freezes; on enable (and at the first start) each layer enters its default
//   state, the first added to it unless set otherwise.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/playback.hpp"
#include "engine/core/object.hpp"

namespace engine {

struct AnimatorStateInfo {
  std::string name;           // empty when the layer has no state
  float normalized_time = 0;  // 0 at the start, 1 at the end of one run, more after
  float length = 0;           // seconds
  float speed = 1;
  bool loop = false;
};

class Animator : public Behaviour {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  float speed = 1;

  // Adds a state to `layer` (layers are made as needed); the first of a layer is its default.
  void add_state(std::string name, AnimationClipPtr clip, int layer = 0, float state_speed = 1);
  bool set_default_state(std::string_view name, int layer = 0);
  bool has_state(std::string_view name, int layer = -1) const;
  int layer_count() const { return static_cast<int>(layers_.size()); }

  void play(std::string_view name, int layer = -1, float normalized_time = kKeepTime);
  AnimatorStateInfo current_state(int layer = 0) const;
  bool is_in_state(std::string_view name, int layer = 0) const;
  // Applies the current states now without advancing.
  void sample();

  void on_enable() override;
  void update() override;

 private:
  struct State {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1;
  };
  struct Layer {
    std::vector<State> states;
    int default_state = 0;
    int current = -1;
    Playback playback;
  };
  void enter(Layer& layer, int state, float normalized_time);
  static bool loops(const AnimationClip* clip);

  std::vector<Layer> layers_;
};

}  // namespace engine
