#include "engine/ui/input_feed.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/service_input.hpp"

namespace engine::ui {
namespace {

struct FeedState {
  InputSource* source = nullptr;
  bool valid = false;
  std::uint64_t generation = 0, epoch = 0;
  std::vector<PointerEvent> events;
  std::string text;
};

FeedState& state() {
  static FeedState s;
  return s;
}

InputSource& active_source() {
  FeedState& s = state();
  return s.source ? *s.source : service_input();
}

// Takes the frame's input on the first read in a frame. The UI's engine system marks the start
// of each frame; an engine without it is new to the feed (and gets it).
FeedState& gathered() {
  FeedState& s = state();
  if (Engine* engine = Engine::current_or_null(); engine && !engine->get_system<UiGuiSystem>()) {
    install_gui(*engine);
    s.valid = false;
    ++s.epoch;
  }
  if (!s.valid) {
    s.valid = true;
    ++s.generation;
    InputSource& src = active_source();
    s.events = src.pointer_events();
    s.text = src.typed_text();
  }
  return s;
}

}  // namespace

namespace {
// A read between frames hands out nothing: what is queued belongs to the next frame.
bool between_frames() {
  const Engine* engine = Engine::current_or_null();
  return engine && !engine->in_frame();
}
}  // namespace

std::vector<PointerEvent> ScriptedInput::pointer_events() {
  std::vector<PointerEvent> out;
  if (!between_frames()) out.swap(pending);
  return out;
}

std::string ScriptedInput::typed_text() {
  std::string out;
  if (!between_frames()) out.swap(text);
  return out;
}

const std::vector<PointerEvent>& InputFeed::events() { return gathered().events; }
const std::string& InputFeed::typed_text() { return gathered().text; }
int InputFeed::touch_count() { return active_source().touch_count(); }
Vec2 InputFeed::screen_size() { return active_source().screen_size(); }

void InputFeed::set_source(InputSource* source) {
  FeedState& s = state();
  s.source = source;
  s.valid = false;  // the next read gathers from the new source
  s.events.clear();
}

InputSource* InputFeed::source() { return state().source; }
std::uint64_t InputFeed::generation() { return gathered().generation; }
std::uint64_t InputFeed::epoch() { return gathered().epoch; }
void InputFeed::invalidate() { state().valid = false; }

}  // namespace engine::ui
