/*
 * Builds the kit car's meshes from coloured boxes and gives the deformable ones their dents as
 * blend shapes. The first call of kit_car_meshes() runs make(), which fills a MeshBuilder per part
 * and passes the finished mesh through with_dents() to add_dents(). Parts that must bend are cut
 * finely with fine_box(), since a dent can only move vertices that exist. Body, hood, trunk,
 * doors, dashboard and seats are modelled in the car's own space, with +z to the front and -x to
 * the left. The panes are separate boxes whose positions stay in pane_places().
 */
#include "game/assets/kit_car_meshes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/assets/shapes.hpp"

namespace game::assets {

using engine::Color;
using engine::Vec3;
namespace kc = kit_car;

namespace {

// A dent: vertices near `center` pushed along `push`, fading out over `radius` (a smooth bump).
struct Dent {
  const char* name;
  Vec3 center;
  Vec3 push;  // unit
  float radius;
};

// Adds one blend shape per dent in array order, so the order of the table becomes the order of the
// channels. A shape holds a delta for each vertex, zero outside the radius, because deltas are
// matched to vertices by their place in the list. The mesh's vertices must therefore be final
// before this runs. The radius is a divisor and must be above zero.
void add_dents(engine::Mesh& m, const Dent* dents, int count, float depth) {
  for (int d = 0; d < count; ++d) {
    const Dent& dent = dents[d];
    engine::BlendShape s;
    s.name = dent.name;
    s.delta_vertices.reserve(m.vertices().size());
    for (const Vec3& v : m.vertices()) {
      const float t = glm::length(v - dent.center) / dent.radius;
      // A raised cosine: 1 at the centre, 0.5 at half the radius, 0 at the rim, and flat at both
      // ends so no crease shows. With a depth of 0.32 the centre moves 0.32 m and a vertex halfway
      // out 0.16 m. Past the rim the cosine would rise again, hence the cut at t = 1.
      const float k = t >= 1 ? 0.0f : 0.5f * (1 + std::cos(t * 3.14159265f));
      s.delta_vertices.push_back(dent.push * (depth * k));
    }
    m.add_blend_shape(std::move(s));
  }
}

// Normalised so that a slanted push goes as deep as a straight one: dir(1, 0, 1) is about (0.71,
// 0, 0.71). The three parts must not all be zero.
Vec3 dir(float x, float y, float z) { return glm::normalize(Vec3(x, y, z)); }

// Changes the mesh in place and hands the same pointer back, so a part can be built, dented and
// stored in one expression.
engine::MeshPtr with_dents(engine::MeshPtr m, const Dent* dents, int count, float depth) {
  add_dents(*m, dents, count, depth);
  return m;
}

KitCarMeshes make() {
  KitCarMeshes k;
  const Color paint(0.12f, 0.42f, 0.78f), paint_dim(0.11f, 0.4f, 0.74f), paint_lit(0.14f, 0.45f, 0.82f);
  const Color dark(0.12f, 0.12f, 0.13f), trim(0.2f, 0.2f, 0.22f);
  // In metres: w = 0.9, len = 2.1, low = 0.22, high = 0.97 and mid = 0.595. The cabin, hood and
  // trunk lid all stand on high.
  const float w = kc::kBodySize.x * 0.5f, len = kc::kBodySize.z * 0.5f;
  const float low = kc::kBodyBottom, high = kc::kBodyBottom + kc::kBodySize.y;
  const float mid = 0.5f * (low + high);

  // The lower body and the cabin: one mesh, finely cut so the dents bend.
  {
    MeshBuilder b;
    b.fine_box({0, mid, 0}, kc::kBodySize, paint, 0.15f);
    // The cabin reaches from high up to 1.51 and from z = -1.25 to 0.75; the windscreen and rear
    // window in pane_places() sit against those two ends and must move with them.
    b.fine_box({0, high + 0.27f, -0.25f}, {1.56f, 0.54f, 2.0f}, paint, 0.15f);
    b.box({0, low + 0.08f, len + 0.03f}, {1.7f, 0.16f, 0.08f}, trim);  // bumpers
    b.box({0, low + 0.08f, -len - 0.03f}, {1.7f, 0.16f, 0.08f}, trim);
    const float roof = high + 0.54f;
    // Entries must keep this order, as the kit addresses the shapes by channel. The count given to
    // with_dents() has to match the table. Neighbours overlap: Front and FrontL both move the
    // vertices between their centres, and their offsets add up.
    const Dent dents[13] = {
        {"Front", {0, mid, len}, dir(0, 0, -1), 1.0f},         {"FrontL", {-w, mid, len}, dir(1, 0, -1), 0.8f},
        {"FrontR", {w, mid, len}, dir(-1, 0, -1), 0.8f},       {"SideFL", {-w, mid, 1.35f}, dir(1, 0, 0), 0.8f},
        {"SideFR", {w, mid, 1.35f}, dir(-1, 0, 0), 0.8f},      {"DoorL", {-w, mid + 0.1f, 0.1f}, dir(1, 0, 0), 0.9f},
        {"DoorR", {w, mid + 0.1f, 0.1f}, dir(-1, 0, 0), 0.9f}, {"SideBackL", {-w, mid, -1.35f}, dir(1, 0, 0), 0.8f},
        {"SideBackR", {w, mid, -1.35f}, dir(-1, 0, 0), 0.8f},  {"Top", {0, roof, -0.25f}, dir(0, -1, 0), 1.1f},
        {"Back", {0, mid, -len}, dir(0, 0, 1), 1.0f},          {"BackL", {-w, mid, -len}, dir(1, 0, 1), 0.8f},
        {"BackR", {w, mid, -len}, dir(-1, 0, 1), 0.8f},
    };
    k.body = with_dents(b.build("KitCarBody"), dents, 13, kc::kDentDepth);
  }
  // The hood over the front, the trunk lid over the back.
  {
    MeshBuilder b;
    b.fine_box({0, high + 0.02f, 1.55f}, {1.7f, 0.04f, 1.0f}, paint_dim, 0.12f);
    // The centres lie on the lid's own edges, x = -0.85 and 0.85 and z = 2.05, so they have to
    // follow if its box is resized. The depth here comes to 0.6 * 0.32 = 0.192 m.
    const Dent dents[4] = {{"Top", {0, high, 1.55f}, dir(0, -1, 0), 0.7f},
                           {"Front", {0, high, 2.05f}, dir(0, -0.4f, -1), 0.6f},
                           {"SideL", {-0.85f, high, 1.55f}, dir(1, -0.4f, 0), 0.6f},
                           {"SideR", {0.85f, high, 1.55f}, dir(-1, -0.4f, 0), 0.6f}};
    k.hood = with_dents(b.build("KitCarHood"), dents, 4, kc::kDentDepth * 0.6f);
  }
  {
    MeshBuilder b;
    b.fine_box({0, high + 0.02f, -1.75f}, {1.7f, 0.04f, 0.7f}, paint_dim, 0.12f);
    const Dent dents[8] = {{"Top", {0, high, -1.75f}, dir(0, -1, 0), 0.6f},
                           {"TopL", {-0.6f, high, -1.75f}, dir(0.3f, -1, 0), 0.5f},
                           {"TopR", {0.6f, high, -1.75f}, dir(-0.3f, -1, 0), 0.5f},
                           {"SideL", {-0.85f, high, -1.75f}, dir(1, -0.3f, 0), 0.5f},
                           {"SideR", {0.85f, high, -1.75f}, dir(-1, -0.3f, 0), 0.5f},
                           {"Back", {0, high, -2.1f}, dir(0, -0.3f, 1), 0.6f},
                           {"BackL", {-0.7f, high, -2.1f}, dir(0.6f, -0.3f, 1), 0.5f},
                           {"BackR", {0.7f, high, -2.1f}, dir(-0.6f, -0.3f, 1), 0.5f}};
    k.trunk = with_dents(b.build("KitCarTrunk"), dents, 8, kc::kDentDepth * 0.6f);
  }
  // The doors, an outer skin over the body's side.
  for (int side = 0; side < 2; ++side) {
    // The outward direction on x, so a push of -s points into the car and one table serves both
    // doors.
    const float s = side == 0 ? -1.0f : 1.0f;
    MeshBuilder b;
    // Spans 0.90 to 0.94 from the middle, so the skin begins exactly where the body's side ends.
    b.fine_box({s * 0.92f, 0.62f, 0.1f}, {0.04f, 0.62f, 1.2f}, paint_lit, 0.1f);
    b.box({s * 0.95f, 0.78f, -0.3f}, {0.03f, 0.04f, 0.18f}, trim);  // the handle
    const Dent dents[3] = {{"Top", {s * 0.92f, 0.93f, 0.1f}, dir(-s, -0.5f, 0), 0.6f},
                           {"SideFront", {s * 0.92f, 0.62f, 0.5f}, dir(-s, 0, 0), 0.6f},
                           {"SideBack", {s * 0.92f, 0.62f, -0.35f}, dir(-s, 0, 0), 0.6f}};
    (side == 0 ? k.door_left : k.door_right) = with_dents(b.build(side == 0 ? "KitCarDoorL" : "KitCarDoorR"), dents, 3,
                                                          kc::kDentDepth * 0.8f);
  }
  {
    MeshBuilder b;
    b.fine_box({0, high + 0.05f, 0.62f}, {1.4f, 0.22f, 0.3f}, dark, 0.1f);
    // Each dent starts at one end and its radius of 0.7 runs out at x = 0, so the left and right
    // dents do not pull on the same half.
    const Dent dents[2] = {{"DoorL", {-0.7f, high, 0.62f}, dir(1, 0, 0), 0.7f},
                           {"DoorR", {0.7f, high, 0.62f}, dir(-1, 0, 0), 0.7f}};
    k.dashboard = with_dents(b.build("KitCarDashboard"), dents, 2, 0.15f);
  }
  {
    MeshBuilder b;
    const Color seat(0.3f, 0.12f, 0.1f);
    for (float x : {-0.4f, 0.4f}) {
      b.fine_box({x, high - 0.05f, -0.1f}, {0.5f, 0.15f, 0.5f}, seat, 0.1f);
      b.fine_box({x, high + 0.25f, -0.38f}, {0.5f, 0.6f, 0.12f}, seat, 0.1f);
    }
    b.fine_box({0, high - 0.05f, -0.95f}, {1.3f, 0.15f, 0.45f}, seat, 0.1f);
    // The first pair is centred at z = -0.6, between the front backrests and the rear bench, and
    // reaches both; the second pair is centred on the ends of the bench.
    const Dent dents[4] = {{"SideBackL0", {-0.65f, high, -0.6f}, dir(1, 0, 0), 0.6f},
                           {"SideBackR0", {0.65f, high, -0.6f}, dir(-1, 0, 0), 0.6f},
                           {"SideBackL1", {-0.65f, high, -0.95f}, dir(1, -0.3f, 0), 0.5f},
                           {"SideBackR1", {0.65f, high, -0.95f}, dir(-1, -0.3f, 0), 0.5f}};
    k.seats = with_dents(b.build("KitCarSeats"), dents, 4, 0.2f);
  }
  // A pane's mesh, its place and its Pane value share one index. Only size and colour go into the
  // mesh, so whoever shows a pane must apply its center.
  for (int i = 0; i < kc::kPanes; ++i) {
    const kc::PanePlace& p = kc::pane_places()[static_cast<std::size_t>(i)];
    k.panes[static_cast<std::size_t>(i)] = box(p.size, p.color);
  }
  k.door_window = box({0.03f, 0.34f, 0.9f}, Color(0.55f, 0.75f, 0.9f));
  {
    MeshBuilder b;
    b.box({0, 0, 0}, {0.12f, 0.12f, 0.16f}, trim);
    b.box({-0.065f, 0, 0}, {0.01f, 0.1f, 0.13f}, Color(0.8f, 0.85f, 0.9f));
    k.mirror = b.build("KitCarMirror");
  }
  k.tyre = wheel(kc::kWheelRadius, 0.24f);
  k.shard = box({0.14f, 0.02f, 0.1f}, Color(0.7f, 0.85f, 0.95f));
  return k;
}

}  // namespace

// Rows follow the Pane enum; adding a pane means changing the enum, kPanes and this table
// together. The table is made on the first call, so make() can use it whatever the start-up order.
const std::array<kc::PanePlace, kc::kPanes>& kc::pane_places() {
  static const std::array<PanePlace, kPanes> places = {{
      {"windowFront", {0, 1.25f, 0.78f}, {1.4f, 0.46f, 0.04f}, Color(0.55f, 0.75f, 0.9f)},
      {"windowBack", {0, 1.25f, -1.27f}, {1.4f, 0.42f, 0.04f}, Color(0.55f, 0.75f, 0.9f)},
      {"windowRL", {-0.79f, 1.22f, -0.85f}, {0.03f, 0.34f, 0.6f}, Color(0.55f, 0.75f, 0.9f)},
      {"windowRR", {0.79f, 1.22f, -0.85f}, {0.03f, 0.34f, 0.6f}, Color(0.55f, 0.75f, 0.9f)},
      {"reflectorGlassFL", {-0.62f, 0.72f, 2.11f}, {0.36f, 0.16f, 0.03f}, Color(1, 0.97f, 0.85f)},
      {"reflectorGlassFR", {0.62f, 0.72f, 2.11f}, {0.36f, 0.16f, 0.03f}, Color(1, 0.97f, 0.85f)},
      {"reflectorGlassRL", {-0.62f, 0.5f, -2.11f}, {0.3f, 0.1f, 0.03f}, Color(0.9f, 0.45f, 0.1f)},
      {"reflectorGlassRR", {0.62f, 0.5f, -2.11f}, {0.3f, 0.1f, 0.03f}, Color(0.9f, 0.45f, 0.1f)},
      {"lightGlassRL", {-0.62f, 0.74f, -2.11f}, {0.36f, 0.16f, 0.03f}, Color(0.85f, 0.08f, 0.08f)},
      {"lightGlassRR", {0.62f, 0.74f, -2.11f}, {0.36f, 0.16f, 0.03f}, Color(0.85f, 0.08f, 0.08f)},
  }};
  return places;
}

const KitCarMeshes& kit_car_meshes() {
  static const KitCarMeshes meshes = make();
  return meshes;
}

}  // namespace game::assets
