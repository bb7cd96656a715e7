/*
 * Computes the blends, angles, damping, vector and rotation helpers and keyframed curves behind
 * the header. The functions keep no state: damping carries its velocity in the caller's variable,
 * and a curve owns just its sorted keys. Angles are degrees at the interface and radians only
 * inside the trigonometry. The rotation builders pass their input through the normalising helpers,
 * which turn degenerate input into a zero vector or the identity, and they test for that before
 * going on.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Color Color::lerp(const Color& a, const Color& b, float t) {
  t = math::clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::hsv(float h, float s, float v, float a) {
  h = math::repeat(h, 1.0f) * 6.0f;
  // The hue picks one of six sectors and f is the position within it. The remainder is needed
  // because repeat can round up to its full length, and 6 must fall back to sector 0. A hue of 0.5
  // with s and v at 1 gives sector 3, f 0 and so (0, 1, 1), cyan.
  const int i = static_cast<int>(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

namespace math {

float move_towards(float current, float target, float max_delta) {
  // Landing exactly on the target within one step prevents overshoot and jitter around it. A
  // negative max_delta fails this test and moves away from the target.
  if (std::fabs(target - current) <= max_delta) return target;
  return current + sign(target - current) * max_delta;
}

// A triangle wave between 0 and length: with length 3, t = 4 gives 3 - |4 - 3| = 2.
float ping_pong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// The tolerance is a millionth of the larger magnitude, but at least 8e-6, so values near zero can
// still compare equal.
bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

// The difference is wrapped to one turn, then its upper half is made negative: 350 to 10 gives 20,
// and 10 to 350 gives -20. Exactly half a turn stays +180.
float delta_angle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }

float move_towards_angle(float current, float target, float max_delta) {
  const float d = delta_angle(current, target);
  if (-max_delta < d && d < max_delta) return target;
  // Aiming at current + d takes the short way round, and the result may leave [0, 360): from 350
  // towards 10 by 15 gives 365.
  return move_towards(current, current + d, max_delta);
}

float normalize_angle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;  // fmod of a value just below 0 can round up to 360
  return a;
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt, float max_speed) {
  // The critically damped spring of Game Programming Gems 4 (ch. 1.10), with the exponential
  // approximated by its Pade form; the result is clamped so it never passes the target.
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original_to = target;
  const float max_change = max_speed * smooth_time;
  // Limiting the distance to max_speed * smooth_time is what caps the speed. The working target
  // moves along with it, so the real one is kept in original_to for the overshoot test.
  change = clamp(change, -max_change, max_change);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Both sides agree when the output has passed the target, from below or from above. Reaching it
  // exactly from above counts too.
  if ((original_to - current > 0.0f) == (output > original_to)) {
    output = original_to;
    // The output has just been set to the target, so the velocity becomes 0. The dt test avoids
    // dividing 0 by 0.
    velocity = dt > 0 ? (output - original_to) / dt : 0.0f;
  }
  return output;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt, float max_speed) {
  // Restating the target as the equivalent angle nearest to current makes the plain spring take
  // the short way round.
  target = current + delta_angle(current, target);
  return smooth_damp(current, target, velocity, smooth_time, dt, max_speed);
}

Vec3 smooth_damp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  const Vec3 original_to = target;
  // The length is clamped rather than each component, so a speed limit doesn't bend the path.
  change = clamp_magnitude(change, max_speed * smooth_time);
  const Vec3 to = current - change;
  const Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  Vec3 output = to + (change + temp) * exp;
  // A positive dot product means that the output lies beyond the target in the direction of
  // travel.
  if (glm::dot(original_to - current, output - original_to) > 0.0f) {
    output = original_to;
    velocity = dt > 0 ? (output - original_to) / dt : Vec3(0);
  }
  return output;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

Vec3 move_towards(const Vec3& current, const Vec3& target, float max_distance) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  // The zero test matters when max_distance is negative: the first test then fails and the
  // division below would be by zero.
  if (len <= max_distance || len == 0.0f) return target;
  return current + d / len * max_distance;
}

float magnitude(const Vec3& v) { return glm::length(v); }
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Vec3 normalized(const Vec3& v) {
  const float len = glm::length(v);
  // Very short vectors give exactly zero, which callers such as angle_axis and look_rotation
  // compare against.
  return len > 1e-5f ? v / len : Vec3(0);
}

float angle(const Vec3& from, const Vec3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1 or -1, where acos returns NaN.
  return std::acos(clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float signed_angle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float a = angle(from, to);
  // From +z to +x about +y the cross product points along +y, so the angle is +90; swapping the
  // vectors gives -90.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

Vec3 project_on_plane(const Vec3& v, const Vec3& normal) {
  const float n2 = glm::dot(normal, normal);
  if (n2 < 1e-12f) return v;
  // Dividing by the squared length means that the normal needn't be a unit vector.
  return v - normal * (glm::dot(v, normal) / n2);
}

Vec3 clamp_magnitude(const Vec3& v, float max_length) {
  const float len = glm::length(v);
  if (len > max_length && len > 0.0f) return v / len * max_length;
  return v;
}

Quat quat(float x, float y, float z, float w) { return normalize(Quat(w, x, y, z)); }
Quat identity() { return Quat(1, 0, 0, 0); }

Quat normalize(const Quat& q) {
  const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // The finite test also catches NaN parts, for which the first comparison is false.
  if (len < 1e-12f || !std::isfinite(len)) return identity();
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

Quat angle_axis(float degrees, const Vec3& axis) {
  const Vec3 a = normalized(axis);
  if (a == Vec3(0)) return identity();
  return glm::angleAxis(degrees * kDeg2Rad, a);
}

Quat euler(float x, float y, float z) { return angle_axis(y, kUp) * angle_axis(x, kRight) * angle_axis(z, kForward); }
Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }

Vec3 to_euler(const Quat& q_in) {
  // m = Ry * Rx * Rz; m(1,2) = -sin x, m(0,2)/m(2,2) give y, m(1,0)/m(1,1) give z.
  const Mat3 m = glm::mat3_cast(normalize(q_in));  // column-major: m[col][row]
  const float m12 = m[2][1];
  float x, y, z;
  const float sx = clamp(-m12, -1.0f, 1.0f);
  x = std::asin(sx);
  // Both arguments of each atan2 scale with the cosine of the pitch, so within about a quarter of
  // a degree of straight up or down they are too small to give a reliable angle.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock (pitch +-90): the roll folds into the yaw; report it all as yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {normalize_angle(x * kRad2Deg), normalize_angle(y * kRad2Deg), normalize_angle(z * kRad2Deg)};
}

Quat look_rotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = normalized(forward);
  if (f == Vec3(0)) return identity();
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // forward parallel to up: any right-angle axis will do
    r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
  }
  r = normalized(r);
  // Up is recomputed from the other two axes, so the matrix is orthonormal even when the given up
  // isn't at right angles to forward.
  const Vec3 u = glm::cross(f, r);
  Mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return normalize(glm::quat_cast(m));
}

Quat from_to_rotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = normalized(from), b = normalized(to);
  if (a == Vec3(0) || b == Vec3(0)) return identity();
  const float d = glm::dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite vectors the general formula below shrinks to a zero quaternion, so a half turn
  // about a perpendicular axis is used. The second cross product serves when a lies along x and
  // the first vanishes.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(kRight, a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
    return angle_axis(180.0f, axis);
  }
  const Vec3 c = glm::cross(a, b);
  // (1 + cos, sin * axis) is the half-angle quaternion times a common factor, so normalising gives
  // the rotation without trigonometry.
  return normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  // q and -q are the same rotation; negating b when the dot product is negative picks the shorter
  // arc.
  return normalize(glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, clamp01(t)));
}

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
  t = clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return a + (b - a) * t;
  const Vec3 ua = a / la, ub = b / lb;
  const float d = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
  const float theta = std::acos(d) * t;
  // The unit direction in the plane of the two, at right angles to a, towards b.
  Vec3 across = ub - ua * d;
  if (glm::length(across) < 1e-6f) {
    if (d > 0) return ua * (la + (lb - la) * t);  // the same direction: only the length changes
    across = glm::cross(ua, std::fabs(ua.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
  }
  across = glm::normalize(across);
  // Direction and length blend separately: (2, 0, 0) to (0, 4, 0) at 0.5 turns 45 degrees at
  // length 3, about (2.12, 2.12, 0).
  return (ua * std::cos(theta) + across * std::sin(theta)) * (la + (lb - la) * t);
}

Quat lerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  const Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return normalize(
      Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

float angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::fabs(glm::dot(normalize(a), normalize(b))), 1.0f);
  // Rotations closer than about 0.16 degrees count as equal. The exact 0 is what rotate_towards
  // tests before it divides by the angle.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
  const float a = angle(from, to);
  if (a == 0.0f) return to;
  return slerp(from, to, std::min(1.0f, max_degrees / a));
}

Quat inverse(const Quat& q) { return glm::inverse(normalize(q)); }

Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the columns applies the scale before the rotation, along the object's own axes; the
  // translation comes last.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t, 1.0f);
  return m;
}

}  // namespace math

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable so that keys sharing a time keep their given order, and two such keys can
  // form a step.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::constant(float value) { return Curve({{0, value, 0, 0}}); }

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  // With the slope as the tangent at both ends, the cubic reduces to a straight line.
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// Flat tangents give a slow start and end: from 0 to 1, a quarter of the way along the value is
// only 0.15625.
Curve Curve::ease_in_out(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

void Curve::add_key(Keyframe k) {
  // The new key goes after those with the same time, matching the order the constructor keeps.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  keys_.insert(at, k);
}

float Curve::evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // For a t that isn't NaN, the tests above leave it strictly between the first and last key, so
  // hi is a real key with another before it.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float tt, const Keyframe& key) { return tt < key.time; });
  const Keyframe& k1 = *hi;
  const Keyframe& k0 = *(hi - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, so they are scaled by the span
  // dt.
  return h00 * k0.value + h10 * dt * k0.out_tangent + h01 * k1.value + h11 * dt * k1.in_tangent;
}

}  // namespace engine
