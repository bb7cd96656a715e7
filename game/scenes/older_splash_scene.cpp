/*
 * Builds the opening screen: a solid-colour camera, a dune picture filling the screen, the game's
 * title, and a small animated jeep near the bottom. Each element is created and handed to the
 * component that drives it, with `IntroductionControl` added last.
 */
#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/ui/input_feed.hpp"
#include "engine/ui/screen_texture.hpp"
#include "game/garage/older_companions.hpp"
#include "game/menu/older_layout.hpp"
#include "game/menu/older_showroom.hpp"
#include "game/scenes/detail/older_art.hpp"
#include "game/scenes/detail/older_scenes.hpp"

namespace game::scenes {

namespace ui = engine::ui;

void build_older_splash(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  // Matches the top colour of the painted sky, so any strip the picture leaves uncovered blends in
  // with it.
  camera->background_color = {0.16f, 0.10f, 0.28f, 1};

  // The picture fills the screen from its middle.
  engine::GameObject* splash = engine.create_object("Splash");
  splash->transform().set_position({0.5f, 0.5f, 0});
  auto* picture = splash->add_component<ui::ScreenTexture>();
  picture->texture = older_art::splash();
  splash->add_component<BackGroundFitToScreenOld>()->Myself = picture;

  // Sizes are scene values, chosen for the screen the scene opens on.
  const engine::Vec2 screen = ui::InputFeed::screen_size();
  // Taking the smaller ratio keeps the title and jeep within a screen of any shape: 960 x 640
  // gives 2.
  const float u = std::min(screen.x / 480, screen.y / 320);

  engine::GameObject* title = engine.create_object("Title");
  title->transform().set_position({0.5f, 0.82f, 0});
  auto* text = title->add_component<ui::ScreenText>();
  text->text = "DUNEBRAWL";
  text->font_size = 40 * u;
  text->alignment = ui::TextAlign::Center;
  text->color = {1, 0.92f, 0.02f, 1};

  engine::GameObject* jeep = engine.create_object("LoadingJeep");
  jeep->transform().set_position({0.5f, 0.12f, 0});
  auto* frame = jeep->add_component<ui::ScreenTexture>();
  // Negative offsets of half the size centre the jeep on its point. The 96 x 48 box keeps the 2:1
  // shape of the 128 x 64 frames, so the wheels stay round.
  frame->pixel_inset = {-48 * u, -24 * u, 96 * u, 48 * u};
  auto* anim = jeep->add_component<MenuLoadingJeep>();
  const auto frames = older_art::jeep_frames();
  // The jeep's screen texture gets no picture here; the frames and the target go to the animation
  // component together.
  anim->frames.assign(frames.begin(), frames.end());
  anim->mytexture = frame;

  engine.create_object("IntroductionControl")->add_component<IntroductionControl>()->WaitTime = 2;
}

}  // namespace game::scenes
