// `TruckColorsManager`: paints the player's truck in a level scene with its stored choices. In its
// first frame it reads `CurCar` and, for each choice that is stored, sets the body renderer of that
// truck index to its body paint and every wheel renderer to the wheel set; an absent choice leaves
// the scene's own material. Stored indexes are checked against their lists (one outside reads 0),
// and an empty list paints nothing.
//
// The component sits on an object of its own (game/scenes' add_truck_colors_manager): its unstarted
// routine `SetShader` destroys that object. Renderers are held weakly: the truck's rule script
// destroys the bodies of the trucks not driven.
#pragma once

#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"

namespace game {

class TruckColorsManager : public engine::Behaviour {
 public:
  using Materials = std::vector<engine::MaterialPtr>;

  Materials BodyTexturesBandit, BodyTexturesBison, BodyTexturesHound, BodyTexturesTiger, BodyTexturesComet,
      BodyTexturesMissile, BodyTexturesSemi, BodyTexturesBlaze, BodyTexturesVan, BodyTexturesTruck,
      BodyTexturesRockCrawler, BodyTexturesUAV, BodyTexturesBaja;
  Materials WheelsTextures;
  int BodyCurMat = 0;
  int WheelCurMat = 0;
  std::vector<engine::Ref<engine::Renderer>> BodyRen;    // by truck index
  std::vector<engine::Ref<engine::Renderer>> WheelsRen;  // every wheel the truck draws
  int CarsCurMat = 0;
  // The low look's shader. No shader of that name is part of the game, so this stays empty and
  // `SetShader` leaves the material as it is.
  engine::ShaderPtr LowShader;
  bool HighQualityDevice = false;

  void awake() override;
  void start() override;

  // The body list of truck 0 to 12 (null outside).
  Materials* body_list(int truck);
  // Nothing starts it: at the end of the frame it gives the current truck's body material the
  // low shader (when there is one), and destroys this object 0.1 s later.
  engine::Routine SetShader();

  static constexpr const char* kLowShaderName = "Legacy Shaders/Reflective/Diffuse";
};

}  // namespace game
