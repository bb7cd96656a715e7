#include "game/scenes/menu_look.hpp"

#include "game/effects/flag_wave.hpp"
#include "game/effects/height_depth_of_field.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/menu/deck_control.hpp"
#include "game/scenes/scene_effects.hpp"

namespace game::scenes {

void MenuLook::update() {
  const DeckControl* d = deck.get();
  const int high = d && d->IsHighQuality ? 1 : 0;
  if (high == applied_) return;
  applied_ = high;
  if (MobileBloom* b = bloom.get()) b->set_enabled(high);
  if (HeightDepthOfField* f = dof.get()) f->set_enabled(high);
  if (auto* cam = game_object().get_component<engine::Camera>())
    cam->depth_texture_mode = high ? engine::DepthTextureMode::Depth : engine::DepthTextureMode::None;
  if (engine::Light* l = sun.get()) l->shadows = high ? engine::LightShadows::Soft : engine::LightShadows::None;
}

MenuLook* add_menu_look(engine::Engine& engine, engine::GameObject& camera, DeckControl& deck,
                        engine::GameObject* focus) {
  add_shader_warm_up(camera, every_shader_file());
  auto* bloom = camera.add_component<MobileBloom>();
  bloom->intensity = 0.3f;  // the spot already lights the sand floor near white
  auto* dof = camera.add_component<HeightDepthOfField>();
  dof->resolution = DofResolution::Medium;
  if (focus) {
    // The effect focuses on its object's height less 0.25 m, a band of 0.55 m each way (no
    // collider of its own), blurring fully 1 / k metres past it (k = its y scale / smoothness).
    // The truck's origin is on the floor, so focusing on it blurred the body as background: the
    // focus is a mark at the truck's middle, with a ramp long enough that the roof and the tyres'
    // feet stay nearly sharp while the backdrop above and the floor before it blur.
    engine::GameObject* mark = engine.create_object("DofFocus");
    mark->transform().set_parent(&focus->transform(), false);
    mark->transform().set_local_position({0, kDofFocusHeight, 0});
    dof->objectFocus = mark->transform();
    dof->smoothness = kDofSmoothness;
  }
  // The pulse's brightness of 10 to 50 at a third of the default size: a lamp's glow that
  // swells and shrinks, not a flash.
  for (const auto& lamp : deck.LightFlares)
    if (engine::GameObject* g = lamp.get()) {
      const auto* old = g->get_component<engine::LensFlare>();
      add_pulsing_flare(*g, old ? old->color : engine::Color::white(), 0.3f);
    }
  auto* look = camera.add_component<MenuLook>();
  look->deck = &deck;
  look->bloom = bloom;
  look->dof = dof;
  look->sun = deck.MyDirectionalLight.get();
  return look;
}

}  // namespace game::scenes
