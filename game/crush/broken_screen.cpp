/*
 * Makes broken screens flicker by sliding the texture of one static material. The first awake()
 * that finds a renderer creates it, and later ones only attach it, so all screens jump together.
 */
#include "game/crush/broken_screen.hpp"

#include "engine/core/random.hpp"
#include "engine/render/renderer.hpp"

namespace game {

engine::MaterialPtr BrokenScreen::brokenMaterial;

void BrokenScreen::awake() {
  auto* renderer = game_object().get_component<engine::Renderer>();
  if (!renderer) return;
  if (!brokenMaterial) {
    // A renderer without a material gives the shared one a plain material to slide.
    const engine::MaterialPtr own = renderer->shared_material();
    // Copied, so that sliding the texture leaves the scene's own material alone.
    brokenMaterial = own ? std::make_shared<engine::Material>(*own) : std::make_shared<engine::Material>();
  }
  renderer->set_shared_material(brokenMaterial);
}

void BrokenScreen::on_will_render_object() {
  if (!brokenMaterial) return;
  engine::Vec2 offset = brokenMaterial->get_texture_offset("_MainTex");
  offset.x += engine::random::range(1.0f, 2.0f);
  brokenMaterial->set_texture_offset("_MainTex", offset);
}

}  // namespace game
