// Dunebrawl: picks the backends, registers the scenes and runs the game.
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/runner.hpp"
#include "game/common/layers.hpp"
#include "game/common/peer_messages.hpp"
#include "game/scenes/registry.hpp"

// Bad arguments end the program with status 2 and the usage text on stderr, before any scene is
// registered; otherwise the exit status is whatever engine::run returns.
int main(int argc, char** argv) {
  // Skips argv[0], the program name, so parsing sees only the real arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = engine::parse_arguments(args, error);
  if (!options) {
    std::cerr << "dunebrawl: " << error << '\n' << engine::usage();
    return 2;
  }
  game::layer::set_layer_names();
  engine::SceneRegistry& registry = engine::SceneRegistry::global();
  game::register_scenes(registry);
  game::allow_peer_messages();
  return engine::run(*options, registry, std::cout, std::cerr);
}
