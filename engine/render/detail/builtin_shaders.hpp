// The engine's own shaders, so that it draws without any shader file: "Standard" (lit, the
// default of new materials), "Unlit/Internal-Color", "Hidden/Internal-Blit" (plain copies),
// "Hidden/Internal-GUI" (the 2D list), "Hidden/Internal-Particle" (emitters without a material)
// and "Hidden/Internal-Error" (what a shader that cannot run is drawn with: magenta).
#pragma once

#include <vector>

namespace engine {

const std::vector<const char*>& builtin_shader_sources();

}  // namespace engine
