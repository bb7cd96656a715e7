// The game's window: an SDL2 window with an OpenGL 3.3 core context (through libepoxy), the
// renderer on it, and the frame loop. Resizable; F11 toggles fullscreen (so does
// Screen::set_fullscreen from the game); vsync where the driver has it, and the target frame
// rate (TimeState::target_frame_rate, 30 or 60 as the game sets it) is held by waiting out the
// rest of each frame. Closing the window ends the loop cleanly and commits the stored
// preferences, which are also committed at the end of every frame.
//
// The window makes the engine with its renderer, a physics world and the per-frame commit of the
// preferences. Other systems plug in through window listeners: they are told when the engine
// exists (before the first scene loads: add the input and audio systems there), get every SDL
// event (input), and are told when the loop stops.
//
// Under SDL's offscreen driver there is no window a person could close: the loop then runs the
// options' seconds of game time at the options' frame time and returns, which lets tests drive
// this very loop without a display.
#pragma once

#include <functional>
#include <iosfwd>

#include "engine/app/runner.hpp"
#include "engine/core/engine.hpp"

union SDL_Event;

namespace engine {

class WindowListener {
 public:
  virtual ~WindowListener() = default;
  // The engine and its renderer exist; no scene is loaded yet.
  virtual void window_started(Engine& /*engine*/) {}
  // Every SDL event, in order, before the frame that follows it.
  virtual void window_event(const SDL_Event& /*event*/) {}
  // The loop has ended; the engine still exists.
  virtual void window_stopping(Engine& /*engine*/) {}
};

// Listeners are called in the order added; a listener removes itself before it dies.
void add_window_listener(WindowListener* listener);
void remove_window_listener(WindowListener* listener);

// The same for a plain function that only wants the events; returns a token for removal.
int add_window_event_hook(std::function<void(const SDL_Event&)> hook);
void remove_window_event_hook(int token);

// Opens the window, loads the options' scene (build index 0 when none is named) and runs until
// the window closes or the game asks to quit. Returns the exit code: 0 after a clean close; 2
// (with one line on `err`) when there is no display, no usable OpenGL or the scene is unknown.
int run_windowed(const RunOptions& options, SceneRegistry& registry, std::ostream& out, std::ostream& err);

}  // namespace engine
