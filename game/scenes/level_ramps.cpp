#include "game/scenes/level_ramps.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/common/tags.hpp"
#include "game/level/stage_setup.hpp"
#include "game/scenes/level_items.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;
using Kind = RampPiece::Kind;
namespace math = engine::math;

RampPiece kicker(float z, float length, float height) { return {Kind::Kicker, z, length, height}; }
// The low ramp onto the car row, its lip at the row's near end.
RampPiece onto_row(float gap) {
  return {Kind::CarRamp, gap - ramps::kCarRampLength, ramps::kCarRampLength, ramps::kCarRampHeight};
}

RampItem coin(float z, float y) { return {RampItem::Kind::Coin, {0, y, z}}; }
RampItem boost(float z) { return {RampItem::Kind::Boost, {0, 1.2f, z}}; }
RampItem glass(float z, float y) { return {RampItem::Kind::Glass, {0, y, z}}; }
RampItem obstacle(float x, float z) { return {RampItem::Kind::Obstacle, {x, 0, z}}; }

// A group from its kickers and the ramp onto the row at `gap`, with coins over every kicker's arc
// and the extra items given.
RampGroupSpec group(float gap, std::vector<RampPiece> pieces, std::vector<RampItem> extra = {}, int coins_per_arc = 3) {
  RampGroupSpec g;
  g.pieces = std::move(pieces);
  g.pieces.push_back(onto_row(gap));
  for (std::size_t i = 0; i + 1 < g.pieces.size(); ++i) {
    RampPiece& p = g.pieces[i];
    const float room = g.pieces[i + 1].z - (p.z + p.length);
    p.back = std::clamp(p.height * ramps::kBackPerHeight, 0.0f, room);
  }
  for (const RampPiece& p : g.pieces)
    if (p.kind == Kind::Kicker) {
      std::vector<RampItem> arc = arc_coins(p, coins_per_arc);
      g.items.insert(g.items.end(), arc.begin(), arc.end());
    }
  g.items.insert(g.items.end(), extra.begin(), extra.end());
  // A coin of the last arc that would hang over the row is left out: the group stays in its gap.
  std::erase_if(g.items, [gap](const RampItem& i) { return i.at.z + item_radius(i.kind) > gap; });
  return g;
}

using Table = std::vector<RampGroupSpec>;

// Easy: low and gentle. Medium: higher. Hard: high and steep. Each group ends with the low ramp
// up onto the car row that follows it, so a truck that comes down short of the row climbs onto
// the roofs instead of meeting the cars' sides; everything fits in the gap after the group:
// single 30, double 40, triple 60, quadruple 70 m.
const Table kSingleEasy = {group(30, {kicker(0, 9, 1.6f)}), group(30, {kicker(2, 8, 1.3f)}, {boost(-1)}),
                           group(30, {kicker(0, 10, 1.8f)}, {glass(15, 3.6f)})};
const Table kSingleMed = {group(30, {kicker(0, 9, 2.2f)}), group(30, {kicker(0, 10, 2.5f)}, {glass(16, 4.4f)}),
                          group(30, {kicker(2, 8, 2.0f)}, {boost(0)})};
const Table kSingleHard = {group(30, {kicker(0, 10, 3.0f)}), group(30, {kicker(1, 9, 3.2f)}, {glass(16, 5)}),
                           group(30, {kicker(0, 10, 3.4f)}, {boost(-2)})};

const Table kDoubleEasy = {group(40, {kicker(0, 8, 1.4f), kicker(18, 8, 1.4f)}),
                           group(40, {kicker(0, 9, 1.6f), kicker(19, 8, 1.2f)}, {obstacle(2.2f, 14)}),
                           group(40, {kicker(0, 8, 1.5f), kicker(18, 8, 1.7f)}, {glass(31, 3.6f)})};
const Table kDoubleMed = {group(40, {kicker(0, 9, 2.2f), kicker(20, 8, 2.2f)}),
                          group(40, {kicker(0, 9, 2.4f), kicker(21, 8, 2.0f)}, {boost(17)}),
                          group(40, {kicker(0, 8, 2.0f), kicker(19, 8, 2.4f)}, {obstacle(-2.4f, 14)})};
const Table kDoubleHard = {group(40, {kicker(0, 9, 3.0f), kicker(21, 8, 2.6f)}),
                           group(40, {kicker(0, 10, 3.2f), kicker(22, 8, 2.8f)}, {glass(34, 4.4f)}),
                           group(40, {kicker(0, 9, 2.8f), kicker(21, 8, 3.0f)}, {boost(-2)})};

const Table kTripleEasy = {
    group(60, {kicker(0, 8, 1.4f), kicker(19, 8, 1.4f), kicker(38, 8, 1.4f)}),
    group(60, {kicker(0, 8, 1.2f), kicker(19, 8, 1.6f), kicker(39, 8, 1.8f)}, {obstacle(2.3f, 31)}),
    group(60, {kicker(0, 9, 1.6f), kicker(20, 8, 1.4f), kicker(39, 8, 1.5f)}, {glass(51, 3.6f)})};
const Table kTripleMed = {group(60, {kicker(0, 9, 2.0f), kicker(20, 8, 2.2f), kicker(40, 8, 2.2f)}),
                          group(60, {kicker(0, 8, 2.0f), kicker(20, 8, 2.4f), kicker(40, 8, 2.0f)}, {boost(36)}),
                          group(60, {kicker(0, 9, 2.2f), kicker(21, 8, 2.0f), kicker(40, 8, 2.4f)}, {glass(53, 4.4f)})};
const Table kTripleHard = {
    group(60, {kicker(0, 10, 3.0f), kicker(19, 10, 2.8f), kicker(38, 10, 2.6f)}),
    group(60, {kicker(0, 10, 2.8f), kicker(19, 10, 3.0f), kicker(38, 10, 2.8f)}, {obstacle(2.4f, 34)}),
    group(60, {kicker(0, 10, 3.0f), kicker(19, 10, 2.8f), kicker(38, 10, 2.8f)}, {boost(17)})};

const Table kQuatreEasy = {
    group(70, {kicker(0, 7, 1.2f), kicker(16, 7, 1.2f), kicker(32, 7, 1.2f), kicker(48, 7, 1.2f)}, {}, 2),
    group(70, {kicker(0, 8, 1.4f), kicker(17, 7, 1.2f), kicker(33, 8, 1.4f), kicker(49, 7, 1.3f)}, {glass(60, 3.4f)},
          2),
    group(70, {kicker(0, 8, 1.3f), kicker(16, 8, 1.5f), kicker(33, 7, 1.2f), kicker(49, 7, 1.5f)},
          {obstacle(-2.2f, 27)}, 2)};
const Table kQuatreMed = {
    group(70, {kicker(0, 9, 1.9f), kicker(16, 9, 2.0f), kicker(32, 9, 2.0f), kicker(48, 9, 2.0f)}, {}, 2),
    group(70, {kicker(0, 9, 2.0f), kicker(16, 9, 1.8f), kicker(32, 9, 2.1f), kicker(48, 9, 2.0f)}, {boost(30)}, 2),
    group(70, {kicker(0, 9, 2.1f), kicker(16, 9, 2.0f), kicker(32, 9, 1.9f), kicker(48, 9, 2.1f)}, {glass(61, 4)}, 2)};
const Table kQuatreHard = {
    group(70, {kicker(0, 10, 2.6f), kicker(16, 10, 2.5f), kicker(32, 10, 2.6f), kicker(48, 10, 2.5f)}, {}, 2),
    group(70, {kicker(0, 10, 2.7f), kicker(16, 10, 2.6f), kicker(32, 10, 2.6f), kicker(48, 10, 2.7f)}, {boost(31)}, 2),
    group(70, {kicker(0, 10, 2.5f), kicker(16, 10, 2.7f), kicker(32, 10, 2.5f), kicker(48, 10, 2.6f)},
          {obstacle(2.4f, 29)}, 2)};

// ---- looks

const engine::MaterialPtr& ramp_material() {
  static const engine::MaterialPtr m = assets::lit_material();
  return m;
}

// A kicker's mesh: a red wedge with a white inset on each side (so its profile reads from the
// side), a deck of yellow and black bands across it, dark rails along the slope and a lip.
// The ramp onto a row is grey steel with the same bands.
engine::MeshPtr kicker_mesh(float w, float length, float height, float back, bool car_ramp) {
  const Color body = car_ramp ? Color(0.38f, 0.4f, 0.44f) : Color(0.62f, 0.16f, 0.12f);
  const Color inset(0.92f, 0.9f, 0.86f), rail(0.12f, 0.12f, 0.14f);
  assets::MeshBuilder b;
  b.wedge({0, 0, 0}, w, length, height, body);
  // The back slope: a wedge turned about, its high end at the lip.
  if (back > 0.05f)
    b.wedge({0, 0, length * 0.5f + back * 0.5f}, w, back, height, Color(0.45f, 0.12f, 0.1f), {0, 180, 0});
  // The inset: a smaller wedge standing just proud of each side.
  const float il = length * 0.62f, ih = height * 0.62f;
  b.wedge({0, 0.05f, length * 0.5f - il * 0.5f - 0.25f}, w + 0.04f, il, ih, inset);
  b.wedge({0, 0.05f, length * 0.5f - il * 0.5f - 0.25f - il * 0.22f}, w + 0.06f, il * 0.56f, ih * 0.56f, body);
  const float slope = std::atan2(height, length) * math::kRad2Deg;
  const float hyp = std::sqrt(height * height + length * length);
  constexpr int kBands = 8;
  for (int i = 0; i < kBands; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / kBands;
    const Vec3 c(0, t * height + 0.03f, -length * 0.5f + t * length);
    b.box(c, Vec3(w - 0.5f, 0.06f, hyp / kBands * 0.98f), i % 2 ? Color(0.1f, 0.1f, 0.1f) : Color(1, 0.8f, 0.1f),
          Vec3(-slope, 0, 0));
  }
  for (int side = -1; side <= 1; side += 2)
    b.box({side * (w * 0.5f - 0.1f), height * 0.5f + 0.14f, 0}, Vec3(0.2f, 0.24f, hyp), rail, Vec3(-slope, 0, 0));
  b.box({0, height - 0.08f, length * 0.5f - 0.2f}, Vec3(w, 0.16f, 0.4f), Color(1, 0.8f, 0.1f));
  return b.build("Kicker");
}

// The profile as one convex hull: up the slope to the lip, down the back slope (or straight down).
std::shared_ptr<engine::CollisionMesh> wedge_collision(float width, float length, float height, float back) {
  auto m = std::make_shared<engine::CollisionMesh>();
  const float hx = width * 0.5f, hz = length * 0.5f, bz = hz + back;
  m->vertices = {{-hx, 0, -hz}, {hx, 0, -hz}, {-hx, 0, bz}, {hx, 0, bz}, {-hx, height, hz}, {hx, height, hz}};
  // Base, the two slopes, the two sides (each a triangle), wound to face out.
  m->triangles = {0, 4, 5, 0, 5, 1, 3, 5, 4, 3, 4, 2, 0, 2, 4, 1, 5, 3, 0, 1, 3, 0, 3, 2};
  return m;
}

engine::GameObject* make_piece(engine::Engine& e, engine::Transform& parent, const RampPiece& p) {
  const bool car_ramp = p.kind == Kind::CarRamp;
  engine::GameObject* g = e.create_object(car_ramp ? "CarRamp" : "Kicker");
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position({0, 0, p.z + p.length * 0.5f});
  g->layer = ramps::kLayer;
  g->tag = std::string(tag::JumpingRamp);
  const float width = car_ramp ? ramps::kCarRampWidth : ramps::kWidth;
  g->add_component<engine::MeshFilter>()->set_shared_mesh(kicker_mesh(width, p.length, p.height, p.back, car_ramp));
  g->add_component<engine::MeshRenderer>()->set_shared_material(ramp_material());
  auto* c = g->add_component<engine::MeshCollider>();
  c->set_shared_mesh(wedge_collision(width, p.length, p.height, p.back));
  c->set_convex(true);
  return g;
}

}  // namespace

float RampGroupSpec::extent() const {
  float far = 0;
  for (const RampPiece& p : pieces) far = std::max(far, p.end());
  for (const RampItem& i : items) far = std::max(far, i.at.z + item_radius(i.kind));
  return far;
}

std::vector<RampItem> arc_coins(const RampPiece& k, int count, float speed) {
  // Off the lip at the ramp's angle; the coins sit a little above the path of the truck's middle.
  const float angle = std::atan2(k.height, k.length);
  const float vz = speed * std::cos(angle), vy = speed * std::sin(angle);
  const float g = 9.81f;
  const float flight = (vy + std::sqrt(vy * vy + 2 * g * k.height)) / g;
  std::vector<RampItem> out;
  for (int i = 1; i <= count; ++i) {
    const float t = flight * static_cast<float>(i) / static_cast<float>(count + 1);
    out.push_back(coin(k.z + k.length + vz * t, k.height + vy * t - 0.5f * g * t * t + 1.6f));
  }
  return out;
}

const std::vector<RampGroupSpec>& ramp_groups(stage::Group group, stage::Tier tier) {
  static const Table* kTables[stage::kGroups][stage::kTiers] = {
      {&kSingleEasy, &kSingleMed, &kSingleHard},
      {&kDoubleEasy, &kDoubleMed, &kDoubleHard},
      {&kTripleEasy, &kTripleMed, &kTripleHard},
      {&kQuatreEasy, &kQuatreMed, &kQuatreHard},
  };
  return *kTables[static_cast<int>(group)][static_cast<int>(tier)];
}

engine::GameObject* build_ramp_group(engine::Engine& e, const RampGroupSpec& spec) {
  engine::GameObject* root = e.create_object("RampGroup");
  for (const RampPiece& p : spec.pieces) make_piece(e, root->transform(), p);
  for (const RampItem& i : spec.items) make_item(e, &root->transform(), i.kind, i.at);
  return root;
}

void fill_ramp_arrays(StageSetup& builder) {
  for (int g = 0; g < stage::kGroups; ++g)
    for (int t = 0; t < stage::kTiers; ++t) {
      const auto group = static_cast<stage::Group>(g);
      const auto tier = static_cast<stage::Tier>(t);
      StageSetup::Templates& array = builder.ramps(group, tier);
      array.clear();
      for (const RampGroupSpec& spec : ramp_groups(group, tier))
        array.push_back([&spec](engine::Engine& eng) { return build_ramp_group(eng, spec); });
    }
}

}  // namespace game::scenes
