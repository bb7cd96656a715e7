// A weak link to a part (an interface a component carries) on some object: reads null once the
// component carrying it is destroyed. Components hold their scene links to each other this way.
#pragma once

#include "engine/core/object.hpp"

namespace game::parts {

template <class Part>
class PartRef {
 public:
  PartRef() = default;
  PartRef(Part* part) : ref_(dynamic_cast<engine::Behaviour*>(part)) {}  // NOLINT: implicit on purpose
  Part* get() const { return dynamic_cast<Part*>(ref_.get()); }
  Part* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::Ref<engine::Behaviour> ref_;
};

// The part of that type on the object, or null.
template <class Part>
Part* find_part(const engine::GameObject* object) {
  return object ? object->get_component<Part>() : nullptr;
}

}  // namespace game::parts
