/*
 * Varies the look of vehicle bodies as a scene starts. Each awake() settles on one colour or
 * texture, then applies it to every listed renderer through own_material(), which passes over
 * empty references and renderers without a material. The scene's texture lists are only read, so
 * several vehicles can draw from one list.
 */
#include "game/crush/body_textures.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/render/renderer.hpp"

namespace game {
namespace {

// A renderer without any material has nothing to colour or texture.
engine::Material* own_material(const engine::Ref<engine::Renderer>& ref) {
  engine::Renderer* r = ref.get();
  return r && r->shared_material() ? r->material() : nullptr;
}

}  // namespace

engine::Color CarsGrapTexture::RandomColor(float s, float v) { return engine::random::hue(s, v); }

void CarsGrapTexture::awake() {
  for (const auto& body : MyBody) {
    // Drawn on the first pass only, so all panels of one car share a hue. A scene that presets
    // GotColor keeps its own SatColor.
    if (!GotColor) {
      SatColor = RandomColor(1, 1);
      GotColor = true;
    }
    if (engine::Material* m = own_material(body)) m->set_color("_Color", SatColor);
  }
}

void CarGrabTextures::awake() {
  // One draw serves the whole body, so its panels match.
  randmaterial = engine::random::range(0, 12);
  // A short list leaves the body as it is rather than reading past its end.
  if (static_cast<std::size_t>(randmaterial) >= MyMaterial.size()) return;
  for (const auto& body : MyBody)
    if (engine::Material* m = own_material(body))
      m->set_main_texture(MyMaterial[static_cast<std::size_t>(randmaterial)]);
}

void BussGrabTextures::awake() {
  MyMaterial1 = engine().find_object_of_type<BussTextures>();
  const BussTextures* list = MyMaterial1.get();
  if (!list || list->MyMaterial.empty()) return;
  for (const auto& body : MyBody)
    if (engine::Material* m = own_material(body)) m->set_main_texture(list->MyMaterial.front());
}

std::shared_ptr<engine::Texture> CarsTextures::GetTexture(int val) const {
  if (val < 0 || static_cast<std::size_t>(val) >= MyMaterial.size()) return nullptr;
  return MyMaterial[static_cast<std::size_t>(val)];
}

}  // namespace game
