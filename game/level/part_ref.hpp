// A weak link to a component known by an interface it implements (the coin chain of the race
// arenas): reads null once the component carrying it is destroyed. engine::Ref<T> needs T to be
// the component's own class; this takes any base the component has.
#pragma once

#include "engine/core/object.hpp"

namespace game::level {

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

}  // namespace game::level
