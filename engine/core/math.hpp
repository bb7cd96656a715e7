// Vectors, quaternions and the angle, interpolation and smoothing helpers the game uses.
//
// The world is y-up with z forward and x right (a left-handed frame, as the game's levels are
// laid out: side-view levels run along +z). The numbers of a rotation are the usual ones: a turn
// of +90 degrees about y takes +z to +x. Euler angles are degrees, applied z first, then x, then y,
// and read back in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// A colour: red, green, blue, alpha in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // The standard label and sprite colours, as 8-bit channel values over 255.
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color yellow() { return {1, 235 / 255.0f, 4 / 255.0f, 1}; }
  static Color lerp(const Color& a, const Color& b, float t);
  // Hue, saturation, value in 0..1.
  static Color hsv(float h, float s, float v, float a = 1.0f);
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kBack{0, 0, -1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kDown{0, -1, 0};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kLeft{-1, 0, 0};

// ---- scalars
// The small ones are defined here: the frame calls them hundreds of thousands of times.
inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }  // t clamped to 0..1
inline float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
// Clamped; 0 when a == b.
inline float inverse_lerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
float move_towards(float current, float target, float max_delta);
// t wrapped into [0, length).
inline float repeat(float t, float length) {
  if (length <= 0) return 0;
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float ping_pong(float t, float length);
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }  // 1 for v >= 0, else -1
bool approximately(float a, float b);
float delta_angle(float current, float target);  // shortest signed difference in degrees, -180..180
float lerp_angle(float a, float b, float t);     // the short way round, t clamped
float move_towards_angle(float current, float target, float max_delta);
float normalize_angle(float degrees);  // into [0, 360)

// Critically damped smoothing toward `target` (a spring that never overshoots the target);
// `velocity` is carried between calls. smooth_time in seconds, dt the step.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = INFINITY);
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt,
                        float max_speed = INFINITY);
Vec3 smooth_damp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed = INFINITY);

// ---- vectors
Vec3 lerp(const Vec3& a, const Vec3& b, float t);  // t clamped
Vec3 move_towards(const Vec3& current, const Vec3& target, float max_distance);
float angle(const Vec3& from, const Vec3& to);                           // unsigned, degrees 0..180
float signed_angle(const Vec3& from, const Vec3& to, const Vec3& axis);  // degrees -180..180
Vec3 project_on_plane(const Vec3& v, const Vec3& normal);
Vec3 clamp_magnitude(const Vec3& v, float max_length);
Vec3 normalized(const Vec3& v);  // zero stays zero
float magnitude(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);

// ---- rotations
// A quaternion from its parts, always normalised (a zero quaternion gives identity).
Quat quat(float x, float y, float z, float w);
Quat identity();
Quat normalize(const Quat& q);
Quat euler(float x_deg, float y_deg, float z_deg);  // z first, then x, then y
Quat euler(const Vec3& degrees);
Vec3 to_euler(const Quat& q);  // degrees, each in [0, 360)
Quat angle_axis(float degrees, const Vec3& axis);
Quat look_rotation(const Vec3& forward, const Vec3& up = kUp);  // identity for a zero forward
Quat from_to_rotation(const Vec3& from, const Vec3& to);
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped, the short way round
// Vectors: the direction turns from a's to b's by the fraction t of the angle between them (t
// clamped) and the length blends linearly. Opposite vectors turn about an axis at right angles to
// them; a zero vector at either end gives the straight blend.
Vec3 slerp(const Vec3& a, const Vec3& b, float t);
Quat lerp(const Quat& a, const Quat& b, float t);  // normalised linear blend, short way
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);
float angle(const Quat& a, const Quat& b);  // degrees between two rotations
Quat inverse(const Quat& q);

// Pose matrix of a translation, rotation and scale.
Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);

}  // namespace math

// A keyframed curve with tangents (cubic Hermite between keys); clamped outside its keys.
struct Keyframe {
  float time = 0;
  float value = 0;
  float in_tangent = 0;
  float out_tangent = 0;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);
  static Curve constant(float value);
  static Curve linear(float t0, float v0, float t1, float v1);
  static Curve ease_in_out(float t0, float v0, float t1, float v1);

  float evaluate(float t) const;  // 0 for an empty curve
  void add_key(Keyframe k);       // kept sorted by time
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
