/*
 * Builds the object that paints the player's truck: gathers renderers from the scene's objects,
 * then hands them with the paint lists to a new `TruckColorsManager`. The overload for `CarNew`
 * only collects the two renderer lists and passes them to the general one.
 */
#include "game/scenes/truck_colors.hpp"

#include "game/assets/paints.hpp"
#include "game/common/trucks.hpp"
#include "game/garage/truck_colors_manager.hpp"
#include "game/truck/car_new.hpp"

namespace game::scenes {
namespace {

// Visits an object before its children, so the first entry is the object's own renderer if it has
// one, otherwise the first found below it.
void collect(engine::Transform& t, std::vector<engine::Ref<engine::Renderer>>& out) {
  if (auto* r = t.game_object().get_component<engine::MeshRenderer>()) out.emplace_back(r);
  for (std::size_t i = 0; i < t.child_count(); ++i) collect(*t.child(i), out);
}

}  // namespace

TruckColorsManager* add_truck_colors_manager(engine::Engine& engine, std::vector<engine::Ref<engine::Renderer>> bodies,
                                             std::vector<engine::Ref<engine::Renderer>> wheels) {
  auto* m = engine.create_object("TruckColorsManager")->add_component<TruckColorsManager>();
  // Fills one list per truck index, so the list positions must match the order of `bodies`.
  for (int n = 0; n < TruckCount; ++n) *m->body_list(n) = assets::body_paints(n);
  m->WheelsTextures = assets::wheel_sets();
  m->BodyRen = std::move(bodies);
  m->WheelsRen = std::move(wheels);
  return m;
}

TruckColorsManager* add_truck_colors_manager(engine::Engine& engine, const CarNew& rules) {
  // Entry n is body n's own renderer, or an empty link when a body draws nothing, so the
  // indexes stay those of the trucks.
  std::vector<engine::Ref<engine::Renderer>> bodies;
  for (const auto& car : rules.MyCars) {
    const auto drawn = renderers_under({car.get()});
    // One entry per car, even for an empty result; skipping one would shift all later bodies onto
    // another truck's paints.
    bodies.push_back(drawn.empty() ? engine::Ref<engine::Renderer>() : drawn.front());
  }
  return add_truck_colors_manager(engine, std::move(bodies),
                                  renderers_under({rules.WheelSize01.get(), rules.WheelSize02.get(),
                                                   rules.WheelSize03.get(), rules.WheelSize04.get()}));
}

// Null objects are skipped, so the result can be shorter than the input or empty.
std::vector<engine::Ref<engine::Renderer>> renderers_under(const std::vector<engine::GameObject*>& objects) {
  std::vector<engine::Ref<engine::Renderer>> out;
  for (engine::GameObject* g : objects)
    if (g) collect(g->transform(), out);
  return out;
}

}  // namespace game::scenes
