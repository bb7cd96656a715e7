// A scene loaded in the background with its activation held back, as the start-up scene loads
// "Menu" and the slot screen loads a level: the engine's progress climbs to 0.9 and waits there
// until activation is allowed. Shown to the player as 0..100 %, the held stage being 100 %.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Engine;
struct AsyncOperation;
}  // namespace engine

namespace game {

class HeldSceneLoad {
 public:
  // Starts loading `scene` with activation held. False, with the engine's error line, for a
  // name that is not registered; nothing is started then.
  bool begin(engine::Engine& engine, std::string_view scene);

  bool started() const { return op_ != nullptr; }
  bool done() const;
  // The engine's progress over 0.9, clamped to 0..1 (1 at the held stage and after).
  float progress() const;
  // True the first time it is asked once the load has reached its held stage (engine progress
  // 0.9), false before and on every later call, however long the stage holds.
  bool reached_last_stage();
  void allow_activation();
  const std::shared_ptr<engine::AsyncOperation>& operation() const { return op_; }

 private:
  std::shared_ptr<engine::AsyncOperation> op_;
  bool last_stage_reported_ = false;
};

// The share 0..1 as the progress label shows it: "Loading progress: " + p x 100 as a plain
// decimal number of up to 7 significant digits without trailing zeros + "%"
// ("Loading progress: 55.55556%", "Loading progress: 100%").
std::string loading_progress_text(float p);
// The number alone ("55.55556", "100", "0").
std::string plain_decimal(float value);

}  // namespace game
