/*
 * Puts the saved body and wheel materials on the current truck and can switch its body to a
 * simpler shader. The work is staged: awake settles the device class and looks up the shader,
 * start reads the truck and its paint, and SetShader relies on the results of both.
 */
#include "game/garage/truck_colors_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "game/common/device_class.hpp"
#include "game/common/keys.hpp"
#include "game/common/paint_rules.hpp"
#include "game/common/trucks.hpp"

namespace game {

// The position in this table is the truck index, so the order must match the stored truck numbers.
// The pointers refer to this object's own lists.
TruckColorsManager::Materials* TruckColorsManager::body_list(int truck) {
  Materials* lists[TruckCount] = {
      &BodyTexturesBandit,      &BodyTexturesBison, &BodyTexturesHound, &BodyTexturesTiger, &BodyTexturesComet,
      &BodyTexturesMissile,     &BodyTexturesSemi,  &BodyTexturesBlaze, &BodyTexturesVan,   &BodyTexturesTruck,
      &BodyTexturesRockCrawler, &BodyTexturesUAV,   &BodyTexturesBaja};
  if (truck < 0 || truck >= TruckCount) return nullptr;
  return lists[truck];
}

void TruckColorsManager::awake() {
  if (high_quality_device(engine::QualitySettings::get_quality_level(),
                          engine::prefs().get_bool(keys::ForceHiQuality))) {
    HighQualityDevice = true;
  } else {
    // Asked by listing first: a name the library lacks costs no warning.
    const auto names = engine::ShaderLibrary::instance().names();
    if (std::find(names.begin(), names.end(), kLowShaderName) != names.end())
      LowShader = engine::Shader::find(kLowShaderName);
  }
}

void TruckColorsManager::start() {
  const engine::Prefs& prefs = engine::prefs();
  // A stored truck outside the roster reads truck 0, as the garage and the level read it.
  if (prefs.has_key(keys::CurCar)) CarsCurMat = safe_truck_index(prefs.get_int(keys::CurCar));
  if (prefs.has_key(keys::CustomBody(CarsCurMat))) {
    const Materials* list = body_list(CarsCurMat);
    const int count = list ? static_cast<int>(list->size()) : 0;
    BodyCurMat = paint::checked_index(prefs.get_int(keys::CustomBody(CarsCurMat)), count);
    // An empty list has no entry to index, and BodyRen may be shorter than the roster, so both are
    // tested before the material is set.
    if (count > 0 && static_cast<std::size_t>(CarsCurMat) < BodyRen.size())
      if (engine::Renderer* r = BodyRen[static_cast<std::size_t>(CarsCurMat)].get())
        r->set_material((*list)[static_cast<std::size_t>(BodyCurMat)]);
  }
  if (prefs.has_key(keys::CustomWheel(CarsCurMat))) {
    WheelCurMat = paint::checked_index(prefs.get_int(keys::CustomWheel(CarsCurMat)),
                                       static_cast<int>(WheelsTextures.size()));
    // One stored choice dresses all the wheel renderers; empty references are skipped.
    if (!WheelsTextures.empty())
      for (const auto& ref : WheelsRen)
        if (engine::Renderer* r = ref.get()) r->set_material(WheelsTextures[static_cast<std::size_t>(WheelCurMat)]);
  }
}

// Waits for the end of the frame, then changes the shader on the material the body carries at that
// moment. Without a LowShader the body stays as it is, but this object is still handed over for
// destruction with a delay of 0.1.
engine::Routine TruckColorsManager::SetShader() {
  co_await engine::end_of_frame();
  if (LowShader && static_cast<std::size_t>(CarsCurMat) < BodyRen.size())
    if (engine::Renderer* r = BodyRen[static_cast<std::size_t>(CarsCurMat)].get())
      if (engine::Material* m = r->material()) m->set_shader(LowShader);
  game_object().engine().destroy(&game_object(), 0.1f);
}

}  // namespace game
