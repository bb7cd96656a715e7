/*
 * Blends fog, bloom and noise settings toward those of the mood volume the truck entered last.
 * Entering a volume makes it the static `current` and switches rain, splashes and reflections at
 * once. The manager's update() then moves currentData a step toward that volume's data and writes
 * it to the effects that are switched on. A volume finds its manager in start(), and `current` is
 * shared by all managers.
 */
#include "game/effects/mood_box.hpp"

#include <limits>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/common/tags.hpp"
#include "game/effects/colored_noise.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/render_fog_plane.hpp"

namespace game {

engine::Ref<MoodBox> MoodBoxManager::current;

namespace {

engine::Color lerp(const engine::Color& a, const engine::Color& b, float t) {
  using engine::math::lerp;
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace

void MoodBox::start() {
  engine::Transform* parent = transform().parent();
  // The manager must sit on the direct parent; a volume nested deeper is switched off below.
  MoodBoxManager* m = parent ? parent->game_object().get_component<MoodBoxManager>() : nullptr;
  if (!m) {
    engine::log::debug("Disabled moodbox " + game_object().name + " as a MoodBoxManager was not found.");
    set_enabled(false);
    return;
  }
  manager = m;
}

void MoodBox::on_trigger_enter(engine::Collider& other) {
  // Trigger callbacks also reach a switched-off component: a volume that is off ignores the truck.
  if (!enabled()) return;
  if (other.game_object().compare_tag(tag::Player)) ApplyMoodBox();
}

void MoodBox::ApplyMoodBox() {
  MoodBoxManager* m = manager.get();
  if (!m) return;
  // currentData.outside still holds the earlier volume's value, because UpdateFromMoodBox() copies
  // the new one later. The objects are therefore switched when the truck passes between inside and
  // outside, not on entering another volume of the same kind.
  if (m->currentData.outside != data.outside) {
    for (const auto& g : m->rainManagers)
      if (g) g->set_active(data.outside);
    for (const auto& g : m->splashManagers)
      if (g) g->set_active(data.outside);
  }
  MoodBoxManager::current = this;
  if (!m->playerReflectionMaterials.empty()) {
    // A volume without its own reflection gets the default, or the truck would keep the one from
    // the volume before.
    const std::shared_ptr<engine::Texture> cube = playerReflection ? playerReflection : m->defaultPlayerReflection;
    for (const auto& mat : m->playerReflectionMaterials)
      if (mat) mat->set_texture("_Cube", cube);
  }
}

void MoodBoxManager::awake() {
  // Gathered in awake() so that the lists are filled before a volume's trigger walks them.
  for (engine::GameObject* g : engine().find_all_with_tag(tag::RainSplashManager)) splashManagers.emplace_back(g);
  for (engine::GameObject* g : engine().find_all_with_tag(tag::RainBoxManager)) rainManagers.emplace_back(g);
}

void MoodBoxManager::start() {
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::GameObject& g = cam->game_object();
    // Effects assigned beforehand are kept, and the gaps are filled from the main camera. The fog
    // plane is looked for among its children as well.
    if (!bloom) bloom = g.get_component<MobileBloom>();
    if (!noise) noise = g.get_component<ColoredNoise>();
    if (!fog) fog = g.get_component_in_children<RenderFogPlane>();
  }
  // Replaces whatever the static held before, with null when no start volume is set.
  current = startMoodBox.get();
  UpdateFromMoodBox();
}

void MoodBoxManager::update() { UpdateFromMoodBox(); }

void MoodBoxManager::UpdateFromMoodBox() {
  currentMoodBox = current;
  if (MoodBox* box = current.get()) {
    const MoodBoxData& target = box->data;
    const float dt = engine::Time::delta_time();
    using engine::math::lerp;
    // Each step covers a share of the remaining gap, so changes start fast and ease out. At dt
    // 0.02 noise and bloom close 2% of it, fog height 3% and fog colour 0.5%.
    currentData.noiseAmount = lerp(currentData.noiseAmount, target.noiseAmount, dt);
    currentData.colorMixBlend = lerp(currentData.colorMixBlend, target.colorMixBlend, dt);
    // The using-declaration above hides this file's colour version of lerp, so it is called by its
    // namespace.
    currentData.colorMix = game::lerp(currentData.colorMix, target.colorMix, dt);
    currentData.fogY = lerp(currentData.fogY, target.fogY, 1.5f * dt);
    currentData.fogColor = game::lerp(currentData.fogColor, target.fogColor, 0.25f * dt);
    // A flag cannot be blended, so it is copied whole, ready for the comparison in ApplyMoodBox().
    currentData.outside = target.outside;
  }
  // Runs without a current volume too, writing the values last reached. An effect that is off is
  // skipped and picks up the blended values once it is on again.
  if (MobileBloom* b = bloom.get(); b && b->is_active_and_enabled()) {
    b->colorMix = currentData.colorMix;
    b->colorMixBlend = currentData.colorMixBlend;
  }
  if (ColoredNoise* n = noise.get(); n && n->is_active_and_enabled()) n->localNoiseAmount = currentData.noiseAmount;
  if (RenderFogPlane* f = fog.get(); f && f->is_active_and_enabled()) {
    auto* r = f->game_object().get_component<engine::Renderer>();
    if (engine::MaterialPtr m = r ? r->shared_material() : nullptr) {
      m->set_float("_Y", currentData.fogY);
      m->set_color("_FogColor", currentData.fogColor);
    }
  }
}

void MoodBoxManager::ApplyNearestMoodBoxIfDesired() {
  // The flag is a one-time request, cleared at the end of the call.
  if (!applyNearestMoodBox) return;
  const std::vector<MoodBox*> boxes = game_object().get_components_in_children<MoodBox>();
  MoodBox* best = nullptr;
  if (boxes.empty()) {
    engine::log::debug("no MoodBox components found ...");
  } else {
    const engine::Camera* cam = engine::Camera::main();
    const engine::Vec3 eye = cam ? cam->transform().position() : engine::Vec3(0);
    best = boxes.front();
    float bestSq = std::numeric_limits<float>::infinity();
    for (MoodBox* b : boxes) {
      const engine::Vec3 d = b->transform().position() - eye;
      // Squared distances rank the same as distances and save a square root. On a tie the earlier
      // volume wins, and without a main camera the distance is taken from the origin.
      const float sq = glm::dot(d, d);
      if (sq < bestSq) {
        bestSq = sq;
        best = b;
      }
    }
  }
  // Null when no volume was found, in which case currentData stays where it is.
  current = best;
  applyNearestMoodBox = false;
}

}  // namespace game
