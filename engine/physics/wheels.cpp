// The wheel model (docs/wheel-model.md has the equations and the reasons).
//
// Per body, per step: each wheel casts its suspension ray and gets its spring and damper force
// from the same start state; then the tyre and brake rows are solved together on a scratch copy
// of the velocities (a few Gauss-Seidel passes over all wheels, gravity and the body's pending
// forces included, so a braked truck does not creep); only then do the results go to the bodies.
#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kStaticSpeed = 0.5f;  // m/s: below this the tyre holds like static friction
constexpr float kSlipFloor = 1.0f;    // m/s: the smallest reference speed of a slip ratio
constexpr int kPasses = 6;
// Share of a bottomed-out wheel's excess compression the bump stop pushes back out per step:
// all of it at once would kick the body up; a fifth settles it in a few steps without a bounce.
constexpr float kStopRecovery = 0.2f;
constexpr float kStopMinCos = 0.7071f;  // the bump stop acts on ground up to 45 degrees from the wheel's up

float smoothstep(float u) { return u * u * (3.0f - 2.0f * u); }

}  // namespace

float WheelFrictionCurve::evaluate(float slip) const {
  const float s = std::fabs(slip);
  const float es = std::max(extremum_slip, 1e-6f);
  const float as = std::max(asymptote_slip, es + 1e-6f);
  float v;
  if (s <= es) {
    const float t = s / es;
    v = extremum_value * t * (2.0f - t);
  } else if (s < as) {
    v = extremum_value + (asymptote_value - extremum_value) * smoothstep((s - es) / (as - es));
  } else {
    v = asymptote_value;
  }
  return v * stiffness;
}

float WheelFrictionCurve::peak() const { return std::max(extremum_value, asymptote_value) * stiffness; }

namespace {

// A body's velocity while the wheel rows are solved.
struct Scratch {
  BodyRec* rec = nullptr;
  Vec3 v{0}, w{0};    // current
  Vec3 v0{0}, w0{0};  // at the start of the solve (after gravity and pending forces)
  float inv_m = 0;
  glm::mat3 inv_i{0.0f};
  Vec3 com{0};

  Vec3 velocity(const Vec3& p) const { return v + glm::cross(w, p - com); }
  void push(const Vec3& impulse, const Vec3& p) {
    v += impulse * inv_m;
    w += inv_i * glm::cross(p - com, impulse);
  }
  float inv_mass_along(const Vec3& p, const Vec3& d) const {
    const Vec3 rd = glm::cross(p - com, d);
    return inv_m + glm::dot(rd, inv_i * rd);
  }
  // The velocity change at `at` from a unit impulse along d at p.
  Vec3 response(const Vec3& p, const Vec3& d, const Vec3& at) const {
    return inv_m * d + glm::cross(inv_i * glm::cross(p - com, d), at - com);
  }
};

glm::mat3 to_mat(const btMatrix3x3& m) {
  glm::mat3 out;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c][r] = m[r][c];
  return out;
}

Scratch make_scratch(BodyRec& b, float dt) {
  btRigidBody& body = *b.body;
  Scratch s;
  s.rec = &b;
  s.com = to_vec(body.getWorldTransform().getOrigin());
  s.v = to_vec(body.getLinearVelocity());
  s.w = to_vec(body.getAngularVelocity());
  if (!b.rb->is_kinematic()) {
    s.inv_m = body.getInvMass();
    s.inv_i = to_mat(body.getInvInertiaTensorWorld());
    // What gravity and the forces already added will do in this step.
    s.v += (to_vec(body.getGravity()) + to_vec(body.getTotalForce()) * s.inv_m) * dt;
    s.w += s.inv_i * to_vec(body.getTotalTorque()) * dt;
  }
  s.v0 = s.v;
  s.w0 = s.w;
  return s;
}

struct Row {
  WheelCollider* wheel = nullptr;
  int ground = -1;  // scratch index of the body under the wheel, -1 when static
  bool grounded = false;
  float radius = 0, travel = 0, inertia = 1, omega = 0;
  Vec3 top{0}, up{0}, heading{0}, axle{0};
  Vec3 point{0}, normal{0}, fwd{0}, side{0}, app{0};
  ColliderRec* ground_rec = nullptr;
  float compression = 0, load = 0, grip = 0;  // m, N, N per N of load times the ground's friction
  bool holds = false;                         // low-speed rule: static friction up to the peak
  float ref_fwd = kSlipFloor, ref_side = kSlipFloor;
  float j_fwd = 0, j_side = 0, j_brake = 0;  // accumulated impulses this step (N s, N m s)
  // Bump stop: the most the suspension may still close this step (m/s, negative pushes a
  // bottomed-out wheel back out), its inverse effective mass and accumulated impulse (N s).
  float stop_closing = 0, stop_k = 0, j_stop = 0;
  float cos_tilt = 1;        // of the suspension against the ground's normal
  bool near_ground = false;  // the ray met ground within reach or within this step's travel
};

// The sprung masses: as even as they can be while summing to the body's mass and balancing
// about its centre of mass in the body's ground plane.
void sprung_masses(const std::vector<Vec3>& pos, float mass, std::vector<float>& out) {
  const std::size_t n = pos.size();
  out.assign(n, n ? mass / static_cast<float>(n) : 0.0f);
  if (n < 2) return;
  double sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
  for (const Vec3& p : pos) {
    sx += p.x;
    sz += p.z;
    sxx += p.x * p.x;
    sxz += p.x * p.z;
    szz += p.z * p.z;
  }
  const double nn = static_cast<double>(n), base = mass / nn;
  // Normal equations of m_i = base + a + bx x_i + bz z_i under the three constraints.
  const double m[3][3] = {{nn, sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
  const double rhs[3] = {0, -base * sx, -base * sz};
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  const double scale = std::max(1e-12, std::fabs(m[0][0] * m[1][1] * m[2][2]));
  if (std::fabs(det) < 1e-9 * scale) return;  // wheels in a line: even shares
  double sol[3];
  for (int k = 0; k < 3; ++k) {
    double t[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) t[r][c] = c == k ? rhs[r] : m[r][c];
    sol[k] = (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) - t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
              t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0])) /
             det;
  }
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = static_cast<float>(std::max(0.0, base + sol[0] + sol[1] * pos[i].x + sol[2] * pos[i].z));
    total += out[i];
  }
  if (total <= 0) {
    out.assign(n, static_cast<float>(base));
    return;
  }
  for (float& m_i : out) m_i = static_cast<float>(m_i * mass / total);
}

// One tyre row in its sliding form: the impulse j with j = dt F(u + k (j - j_old)), where F
// follows the curve rising to its extremum (flat at the peak while solving, so the answer is
// unique) and, when the slip ends past the extremum, takes the curve's value there.
float tyre_impulse(float j_old, float u, float k, float ref, const WheelFrictionCurve& curve, float load_grip,
                   float dt) {
  const float j0 = j_old - u / k;  // the impulse that leaves no slip
  const float a = curve.extremum_value * curve.stiffness * load_grip * dt;
  const float b = std::max(curve.extremum_slip, 1e-6f) * ref;  // slip speed at the extremum
  const float need = std::fabs(j0);
  const float sigma = j0 > 0 ? -1.0f : 1.0f;  // sign of the slip that remains
  float z;                                    // |slip speed| after the impulse
  if (need <= 0.0f) return j0;
  if (a <= 0.0f) {
    z = need * k;
  } else if (b / k + a <= need) {
    z = (need - a) * k;  // past the extremum
  } else {
    const float qa = a / (b * b), qb = 1.0f / k + 2.0f * a / b;
    z = 2.0f * need / (qb + std::sqrt(std::max(0.0f, qb * qb - 4.0f * qa * need)));
  }
  if (z > b) {
    const float f = curve.evaluate(z / ref) * load_grip * dt;
    return -sigma * f;
  }
  return j0 + sigma * z / k;
}

}  // namespace

struct PhysicsWorld::Impl::WheelScratch {
  std::vector<Scratch> scratch;
  std::vector<Row> rows;
  std::vector<Vec3> tops;
  std::vector<float> sprung;
};

void PhysicsWorld::Impl::WheelScratchDelete::operator()(WheelScratch* p) const { delete p; }

void PhysicsWorld::Impl::step_wheels(float dt) {
  if (wheeled.empty()) return;
  if (!wheel_scratch) wheel_scratch.reset(new WheelScratch);
  std::vector<Scratch>& scratch = wheel_scratch->scratch;
  std::vector<Row>& rows = wheel_scratch->rows;
  std::vector<Vec3>& tops = wheel_scratch->tops;
  std::vector<float>& sprung = wheel_scratch->sprung;
  for (std::size_t bi = 0; bi < wheeled.size(); ++bi) {
    BodyRec& b = *wheeled[bi];
    if (b.wheels.empty() || !b.in_bullet) continue;
    btRigidBody& body = *b.body;
    const bool kinematic = b.kinematic;
    if (!kinematic && !body.isActive()) {
      bool driven = false;
      for (const ColliderRec* r : b.wheels) driven = driven || r->wheel->motor_torque != 0.0f;
      if (!driven) continue;  // asleep and nothing turns the wheels: keep the last state
      body.activate(true);
    }
    scratch.clear();
    rows.clear();
    scratch.push_back(make_scratch(b, dt));
    const Vec3 gravity = to_vec(body.getGravity());

    // Geometry and the suspension cast of every wheel, from the same start state.
    const Transform& bt = *b.tf;
    const Quat body_inv = math::inverse(bt.rotation());
    tops.clear();
    for (ColliderRec* r : b.wheels) {
      WheelCollider& w = *r->wheel;
      const Transform& t = w.transform();
      const float sy = std::fabs(t.lossy_scale().y);
      Row row;
      row.wheel = &w;
      row.radius = std::max(1e-3f, w.settings.radius * sy);
      row.travel = std::max(0.0f, w.settings.suspension_distance * sy);
      row.inertia = std::max(1e-4f, 0.5f * w.settings.mass * row.radius * row.radius);
      row.omega = w.omega_;
      row.up = t.up();
      row.top = t.transform_point(w.settings.center);
      row.heading = t.rotation() * (math::angle_axis(w.steer_angle, math::kUp) * math::kForward);
      row.axle = t.rotation() * (math::angle_axis(w.steer_angle, math::kUp) * math::kRight);
      tops.push_back(body_inv * (row.top - scratch[0].com));

      // The suspension cast: triggers and the wheel's own body never count; the layer matrix
      // decides the rest, per collider.
      const std::uint32_t layer_bit = 1u << (w.game_object().layer & 31);
      const float reach = row.travel + row.radius;
      // The ray looks further, by a radius (the circle of a tilted tyre reaches lower than the
      // ray along the suspension) and a step's travel of the top point, so a wheel still in the
      // air knows the ground it is about to meet and its pose does not dip into it.
      const float cast = reach + row.radius + glm::length(scratch[0].velocity(row.top)) * dt;
      ColliderRec* ground = nullptr;
      RayHit best;
      ray_world(
          *world, to_bt(row.top), to_bt(row.top - row.up * cast),
          [&](const btCollisionObject& o) {
            const ObjectTag* tag = tag_of(&o);
            if (!tag) return false;
            if (tag->kind == ObjectTag::Kind::Body) return static_cast<const BodyRec*>(tag) != &b;
            const auto* c = static_cast<const ColliderRec*>(tag);
            return !c->trigger && c->body != &b;
          },
          [&](const ColliderRec& c) { return !c.trigger && layers_collide(layer_bit, 1u << c.layer); },
          [&](ColliderRec& c, const RayHit& h) {
            if (!ground || h.fraction < best.fraction || (h.fraction == best.fraction && c.id < ground->id)) {
              ground = &c;
              best = h;
            }
          },
          true);
      if (ground) {
        const float d = best.fraction * cast;
        row.point = row.top - row.up * d;
        row.normal = math::normalized(to_vec(best.normal));
        row.near_ground = true;
      }
      if (ground && best.fraction * cast <= reach) {
        const float d = best.fraction * cast;
        row.grounded = true;
        row.ground_rec = ground;
        row.compression = row.travel + row.radius - d;  // above the travel: bottomed out
        if (BodyRec* g = ground->body) {
          auto it = std::find_if(scratch.begin(), scratch.end(), [&](const Scratch& s) { return s.rec == g; });
          if (it == scratch.end()) {
            scratch.push_back(make_scratch(*g, dt));
            it = scratch.end() - 1;
          }
          row.ground = static_cast<int>(it - scratch.begin());
        }
      }
      rows.push_back(row);
    }
    sprung_masses(tops, kinematic ? 0.0f : b.rb->mass(), sprung);

    // Spring and damper (implicit in the sprung mass, so any stiffness stays stable), motor
    // and spin damping, and the tyre's set-up for the rows.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Row& row = rows[i];
      WheelCollider& w = *row.wheel;
      w.sprung_mass_ = sprung[i];
      const WheelSettings& st = w.settings;
      row.omega = (row.omega + w.motor_torque * dt / row.inertia) /
                  (1.0f + std::max(0.0f, st.damping_rate) * dt / row.inertia);
      if (!row.grounded) continue;
      Scratch& s = scratch[0];
      Scratch* g = row.ground >= 0 ? &scratch[row.ground] : nullptr;
      const float target = math::clamp01(st.suspension_spring.target_position) * row.travel;
      const float lift = st.force_app_point_distance * std::fabs(w.transform().lossy_scale().y);
      row.app = row.top - row.up * (row.travel - target + row.radius - lift);
      const Vec3 v_rel = to_vec(b.body->getVelocityInLocalPoint(to_bt(row.top - s.com))) -
                         (g ? to_vec(g->rec->body->getVelocityInLocalPoint(to_bt(row.point - g->com))) : Vec3(0));
      const float x = std::min(row.compression, row.travel);
      const float x_dot = -glm::dot(v_rel, row.up);  // compression speed
      const float m = std::max(sprung[i], 1e-3f);
      const float k = std::max(0.0f, st.suspension_spring.spring), c = std::max(0.0f, st.suspension_spring.damper);
      const float x_dot_next = (m * x_dot - dt * k * (x - target)) / (m + k * dt * dt + c * dt);
      float force = m * std::max(0.0f, -glm::dot(gravity, row.up)) + k * (x + x_dot_next * dt - target) +
                    c * x_dot_next;
      row.load = std::max(0.0f, force);
      if (!kinematic) s.push(row.normal * (row.load * dt), row.app);
      if (g) g->push(-row.normal * (row.load * dt), row.point);
      // The bump stop keeps the fully compressed tyre out of the ground: the top point (that
      // tyre's centre) may come no nearer the ground, along its normal, than the tyre's circle
      // reaches below it, by the end of the step; one already nearer is pushed back out. (Along
      // the normal, not the suspension: a tilted truck running along flat ground does not close
      // its suspension. On level ground this is the full travel.) Only for ground within 45
      // degrees of the wheel's up: a steeper face (a car's tail, a kerb) is an obstacle the tyre
      // rides into, and a stop along its normal would act as a wall and throw the truck back.
      row.cos_tilt = glm::dot(row.up, row.normal);
      if (row.cos_tilt > kStopMinCos) {
        const float axle_n = glm::dot(row.axle, row.normal);
        const float tyre_below = row.radius * std::sqrt(std::max(0.0f, 1.0f - axle_n * axle_n));
        const float left = glm::dot(row.top - row.point, row.normal) - tyre_below;
        row.stop_closing = (left >= 0 ? left : kStopRecovery * left) / dt;
        row.stop_k = glm::dot(row.normal, s.response(row.app, row.normal, row.top)) +
                     (g ? glm::dot(row.normal, g->response(row.point, row.normal, row.point)) : 0.0f);
      }

      const Vec3 f = row.heading - row.normal * glm::dot(row.heading, row.normal);
      if (glm::length(f) < 1e-4f) continue;  // standing on its tread's edge: no tyre force (grip 0)
      row.fwd = glm::normalize(f);
      row.side = glm::normalize(glm::cross(row.normal, row.fwd));
      const PhysicMaterial* mat = row.ground_rec->material;
      row.grip = row.load * (mat ? std::max(0.0f, mat->dynamic_friction) : 1.0f);
      const Vec3 v0 = to_vec(b.body->getVelocityInLocalPoint(to_bt(row.app - s.com))) -
                      (g ? to_vec(g->rec->body->getVelocityInLocalPoint(to_bt(row.point - g->com))) : Vec3(0));
      const float vf = glm::dot(v0, row.fwd), vs = glm::dot(v0, row.side), rim = row.omega * row.radius;
      row.holds = std::fabs(vf) < kStaticSpeed && std::fabs(vs) < kStaticSpeed && std::fabs(rim) < kStaticSpeed;
      row.ref_fwd = std::max({std::fabs(vf), std::fabs(rim), kSlipFloor});
      row.ref_side = std::max(std::fabs(vf), kSlipFloor);
    }

    // Bump stop, brake and tyre rows, a few passes over all wheels.
    for (int pass = 0; pass < kPasses; ++pass) {
      for (Row& row : rows) {
        if (!row.grounded || row.stop_k <= 1e-12f) continue;
        Scratch& s = scratch[0];
        Scratch* g = row.ground >= 0 ? &scratch[row.ground] : nullptr;
        const float closing = -glm::dot(s.velocity(row.top) - (g ? g->velocity(row.point) : Vec3(0)), row.normal);
        const float j = std::max(0.0f, row.j_stop + (closing - row.stop_closing) / row.stop_k);
        const Vec3 push = row.normal * (j - row.j_stop);
        s.push(push, row.app);
        if (g) g->push(-push, row.point);
        row.j_stop = j;
      }
      for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (!row.grounded || row.load <= 0 || row.grip <= 0) continue;
        WheelCollider& w = *row.wheel;
        const WheelSettings& st = w.settings;
        const float brake = std::max(0.0f, w.brake_torque) * dt;  // N m s this step
        Scratch& s = scratch[0];
        Scratch* g = row.ground >= 0 ? &scratch[row.ground] : nullptr;
        auto rel = [&] { return s.velocity(row.app) - (g ? g->velocity(row.point) : Vec3(0)); };
        auto push = [&](const Vec3& j) {
          s.push(j, row.app);
          if (g) g->push(-j, row.point);
        };
        const float cap_f = st.forward_friction.peak() * row.grip * dt;
        const float cap_s = st.sideways_friction.peak() * row.grip * dt;
        const float k_body_f = s.inv_mass_along(row.app, row.fwd) + (g ? g->inv_mass_along(row.point, row.fwd) : 0.0f);
        auto tread = [&](float j_old, float u, float k) {
          return row.holds ? std::clamp(j_old - u / k, -cap_f, cap_f)
                           : tyre_impulse(j_old, u, k, row.ref_fwd, st.forward_friction, row.grip, dt);
        };

        // Along the tread. A brake that can hold the wheel still makes it part of the body: the
        // row is solved as a locked wheel (alternating a brake row and a free-wheel row would
        // converge far too slowly, the wheel being so much lighter than the body).
        bool locked = false;
        float jf = row.j_fwd;
        if (brake > 0 && k_body_f > 1e-12f) {
          jf = tread(row.j_fwd, glm::dot(rel(), row.fwd), k_body_f);
          const float jb = row.j_brake - row.omega * row.inertia + (jf - row.j_fwd) * row.radius;
          if (std::fabs(jb) <= brake) {
            locked = true;
            row.j_brake = jb;
            row.omega = 0;
          }
        }
        if (!locked) {
          if (brake > 0) {
            const float jb = std::clamp(row.j_brake - row.omega * row.inertia, -brake, brake);
            row.omega += (jb - row.j_brake) / row.inertia;
            row.j_brake = jb;
          }
          const float u_f = glm::dot(rel(), row.fwd) - row.omega * row.radius;
          jf = tread(row.j_fwd, u_f, k_body_f + row.radius * row.radius / row.inertia);
          row.omega -= (jf - row.j_fwd) * row.radius / row.inertia;
        }
        push(row.fwd * (jf - row.j_fwd));
        row.j_fwd = jf;

        // Across the tread.
        const float u_s = glm::dot(rel(), row.side);
        const float k_s = s.inv_mass_along(row.app, row.side) + (g ? g->inv_mass_along(row.point, row.side) : 0.0f);
        float js = row.j_side;
        if (k_s > 1e-12f)
          js = row.holds ? std::clamp(row.j_side - u_s / k_s, -cap_s, cap_s)
                         : tyre_impulse(row.j_side, u_s, k_s, row.ref_side, st.sideways_friction, row.grip, dt);
        // Both directions share the grip: the pair stays inside the ellipse of the two peaks.
        const float q = (cap_f > 0 ? (jf / cap_f) * (jf / cap_f) : 0.0f) +
                        (cap_s > 0 ? (js / cap_s) * (js / cap_s) : 0.0f);
        if (q > 1.0f) {
          const float scale = 1.0f / std::sqrt(q);
          const float jf2 = jf * scale;
          push(row.fwd * (jf2 - jf));
          if (locked)
            row.j_brake += (jf2 - jf) * row.radius;
          else
            row.omega -= (jf2 - jf) * row.radius / row.inertia;
          row.j_fwd = jf2;
          js *= scale;
        }
        push(row.side * (js - row.j_side));
        row.j_side = js;
      }
    }

    // Wheels without tyre rows (in the air, on a frictionless ground): the brake stops the
    // spin, never reverses it.
    for (Row& row : rows) {
      if (row.grounded && row.load > 0 && row.grip > 0) continue;
      const float brake = std::max(0.0f, row.wheel->brake_torque) * dt / row.inertia;
      row.omega = std::fabs(row.omega) <= brake ? 0.0f : row.omega - std::copysign(brake, row.omega);
    }

    // Results to the bodies and the wheels.
    for (Scratch& s : scratch) {
      if (s.inv_m <= 0) continue;
      const Vec3 dv = s.v - s.v0, dw = s.w - s.w0;
      if (dv == Vec3(0) && dw == Vec3(0)) continue;
      btRigidBody& rb = *s.rec->body;
      rb.setLinearVelocity(rb.getLinearVelocity() + to_bt(dv));
      rb.setAngularVelocity(rb.getAngularVelocity() + to_bt(dw));
      if (!rb.isActive()) rb.activate(true);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Row& row = rows[i];
      WheelCollider& w = *row.wheel;
      w.omega_ = row.omega;
      w.spin_angle_ = std::fmod(w.spin_angle_ + row.omega * dt, 2.0f * math::kPi);
      w.grounded_ = row.grounded;
      w.compression_ = row.grounded ? std::min(row.compression, row.travel) : 0.0f;
      w.pose_on_ground_ = row.near_ground;
      w.pose_point_ = row.point;
      w.pose_normal_ = row.normal;
      w.hit_collider_ = row.grounded ? Ref<Collider>(row.ground_rec->collider) : Ref<Collider>();
      if (!row.grounded) {
        w.hit_ = WheelHit{};
        continue;
      }
      WheelHit& h = w.hit_;
      h.point = row.point;
      h.normal = row.normal;
      h.forward_dir = row.fwd;
      h.sideways_dir = row.side;
      h.force = row.load;
      h.forward_force = row.j_fwd / dt;
      h.sideways_force = row.j_side / dt;
      if (row.load > 0 && row.grip > 0) {
        Scratch& s = scratch[0];
        const Scratch* g = row.ground >= 0 ? &scratch[row.ground] : nullptr;
        const Vec3 rel = s.velocity(row.app) - (g ? g->velocity(row.point) : Vec3(0));
        h.forward_slip = (glm::dot(rel, row.fwd) - row.omega * row.radius) / row.ref_fwd;
        h.sideways_slip = glm::dot(rel, row.side) / row.ref_side;
      } else {
        h.forward_slip = h.sideways_slip = 0;
      }
    }
  }
}

}  // namespace engine
