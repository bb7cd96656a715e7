// The one main() of every test program: headless defaults first, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.hpp"

int main(int argc, char** argv) {
  // Tests never need a display or a sound card; software OpenGL is used where drawing is tested.
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Debug lines stay capturable but do not flood the test output.
  engine::log::set_echo_debug(std::getenv("DUNEBRAWL_TEST_LOG") != nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
