// The one argument a message may carry, and the fixed rules that convert it for a handler.
//
//   sent \ handler   int            float        bool        string   Vec3   object
//   none             0              0            false       ""       zero   empty
//   int              same           same number  != 0        ""       zero   empty
//   float            toward zero    same         != 0        ""       zero   empty
//   bool             0 / 1          0 / 1        same        ""       zero   empty
//   string           0              0            false       same     zero   empty
//   Vec3             0              0            false       ""       same   empty
//   object           0              0            false       ""       zero   same
//
// A handler without a parameter ignores whatever was sent.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "engine/core/math.hpp"

namespace engine {

class Object;
class GameObject;
class Transform;

// A weak reference to an object or component: reads empty once its target is destroyed.
struct ObjectRef {
  std::uint32_t slot = 0;  // 0 is never used: a default ref is empty
  std::uint32_t generation = 0;
  bool operator==(const ObjectRef&) const = default;
};

using Value = std::variant<std::monostate, int, float, bool, std::string, Vec3, ObjectRef>;

namespace value {

inline int to_int(const Value& v) {
  if (auto p = std::get_if<int>(&v)) return *p;
  if (auto p = std::get_if<float>(&v)) {
    // Truncation toward zero; out-of-range and NaN become 0 rather than undefined behaviour.
    if (!std::isfinite(*p) || *p >= 2147483648.0f || *p < -2147483648.0f) return 0;
    return static_cast<int>(*p);
  }
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  return 0;
}

inline float to_float(const Value& v) {
  if (auto p = std::get_if<float>(&v)) return *p;
  if (auto p = std::get_if<int>(&v)) return static_cast<float>(*p);
  if (auto p = std::get_if<bool>(&v)) return *p ? 1.0f : 0.0f;
  return 0.0f;
}

inline bool to_bool(const Value& v) {
  if (auto p = std::get_if<bool>(&v)) return *p;
  if (auto p = std::get_if<int>(&v)) return *p != 0;
  if (auto p = std::get_if<float>(&v)) return *p != 0.0f;
  return false;
}

inline std::string to_string(const Value& v) {
  if (auto p = std::get_if<std::string>(&v)) return *p;
  return {};
}

inline Vec3 to_vec3(const Value& v) {
  if (auto p = std::get_if<Vec3>(&v)) return *p;
  return Vec3(0);
}

inline ObjectRef to_ref(const Value& v) {
  if (auto p = std::get_if<ObjectRef>(&v)) return *p;
  return {};
}

}  // namespace value
}  // namespace engine
