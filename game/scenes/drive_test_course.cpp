/*
 * Builds what the truck meets along the lane at x 0: spinning coins, a spinning boost block and a
 * chequered finish arch. Each is a drawn object given a tag and a trigger collider, so the truck
 * passes through it instead of hitting it. Separately, CarsCounter waits for its first update to
 * tell the truck how many cars the row has.
 */
#include "game/scenes/drive_test_course.hpp"

#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/scenes/drive_test_row.hpp"

namespace game::scenes {

namespace {

using engine::Color;
using engine::Vec3;

engine::GameObject* drawn(engine::Engine& e, const char* name, Vec3 at, const engine::MeshPtr& mesh) {
  engine::GameObject* g = e.create_object(name);
  g->transform().set_position(at);
  g->add_component<engine::MeshFilter>(mesh);
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  return g;
}

// Turns a pickup about the vertical, so it catches the light.
class Spin final : public engine::Behaviour {
 public:
  float degrees_per_second = 120;
  // Scaled by frame time, so the turn does not depend on the frame rate: 120 degrees a second is 2
  // degrees in a 1/60 s frame.
  void update() override { transform().rotate(Vec3(0, degrees_per_second * engine::Time::delta_time(), 0)); }
};

}  // namespace

void CarsCounter::update() {
  if (sent_) return;
  // Set before the send, so the count goes out once however many frames follow.
  sent_ = true;
  engine::send(truck.get(), msg::carsCount, drive_test::kRowCars);
}

void add_drive_test_course(engine::Engine& e) {
  namespace dt = drive_test;
  // A coin faces the side camera: a gold disc on the x axis with a raised face on each side.
  assets::MeshBuilder coin_mesh;
  coin_mesh.cylinder({0, 0, 0}, 0.55f, 0.12f, Color(0.95f, 0.7f, 0.1f), {0, 0, 90}, 24)
      .cylinder({0, 0, 0}, 0.4f, 0.16f, Color(1, 0.88f, 0.3f), {0, 0, 90}, 24);
  const engine::MeshPtr coin = coin_mesh.build("Coin");
  for (int i = 0; i < dt::kCoins; ++i) {
    engine::GameObject* c = drawn(e, "Coin", {0, dt::kCoinY, dt::kFirstCoinZ + dt::kCoinStep * static_cast<float>(i)},
                                  coin);
    c->tag = std::string(tag::Coin);
    auto* trigger = c->add_component<engine::SphereCollider>();
    // Wider than the 0.55 m disc, so a near pass still touches it; a sphere also keeps its shape
    // as the coin spins.
    trigger->set_radius(0.8f);
    trigger->set_is_trigger(true);
    c->add_component<Spin>();
  }

  assets::MeshBuilder boost_mesh;
  boost_mesh.box({0, 0, 0}, {1.2f, 1.2f, 1.2f}, Color(0.15f, 0.45f, 1.0f))
      .box({0, 0, 0}, {1.3f, 0.3f, 1.3f}, Color(1, 0.55f, 0.1f));
  engine::GameObject* boost = drawn(e, "Boost", {0, dt::kCoinY, dt::kBoostZ}, boost_mesh.build("Boost"));
  boost->tag = std::string(tag::Boost);
  auto* boost_trigger = boost->add_component<engine::BoxCollider>();
  boost_trigger->set_size({1.6f, 1.6f, 1.6f});
  boost_trigger->set_is_trigger(true);
  boost->add_component<Spin>();

  // The finish: two posts and a chequered bar across the track, the trigger a wall between them.
  assets::MeshBuilder arch;
  for (float x : {-dt::kFinishHalfWidth, dt::kFinishHalfWidth})
    arch.box({x, 3.5f, 0}, {0.35f, 7, 0.35f}, Color(0.9f, 0.9f, 0.9f));
  // 8 m / 0.5 m = 16 squares, centred from x -3.75 to 3.75; the rows at y 6.75 and 6.25 fill 6 to
  // 7 m, level with the post tops.
  const int squares = static_cast<int>(2 * dt::kFinishHalfWidth / 0.5f);
  for (int i = 0; i < squares; ++i)
    for (int row = 0; row < 2; ++row)
      arch.box(
          {-dt::kFinishHalfWidth + 0.25f + 0.5f * static_cast<float>(i), 6.75f - 0.5f * static_cast<float>(row), 0},
          {0.5f, 0.5f, 0.3f}, (i + row) % 2 ? Color(0.05f, 0.05f, 0.05f) : Color(0.95f, 0.95f, 0.95f));
  engine::GameObject* finish = drawn(e, "Finish", {0, 0, dt::kFinishZ}, arch.build("Finish"));
  finish->tag = std::string(tag::Finish);
  auto* line = finish->add_component<engine::BoxCollider>();
  line->set_center({0, 3.5f, 0});
  // From the ground up to 7 m and z 236.5 to 237.5, so the truck crosses it before the wall at z
  // 240.
  line->set_size({2 * dt::kFinishHalfWidth, 7, 1});
  line->set_is_trigger(true);
}

}  // namespace game::scenes
