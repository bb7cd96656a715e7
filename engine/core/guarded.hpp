// No exception crosses the frame loop: a callback that throws is logged with what it was, and the
// frame goes on.
#pragma once

#include <exception>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

template <class F>
void guarded(const char* what, F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    log::error(std::string(what) + " threw: " + e.what());
  } catch (...) {
    log::error(std::string(what) + " threw");
  }
}

}  // namespace engine
