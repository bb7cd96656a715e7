// The weak-handle table behind Ref and TransformRef: a slot per live object, with a generation
// that changes on reuse so a stale handle never reaches the slot's next tenant. Resolving a handle
// is inline and one compare in the common case (the slot's generation against the handle's):
// the frame resolves millions of them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/value.hpp"

namespace engine {
class Object;
namespace detail {

struct HandleSlot {
  Object* ptr = nullptr;
  std::uint32_t generation = 1;
};

struct HandleTable {
  // Slot 0 (made with the first object) stays empty with generation 1, so a default handle
  // (slot 0, generation 0) never matches.
  std::vector<HandleSlot> slots;
  std::vector<std::uint32_t> free;
};

// Constant-initialised: objects made while other files' statics are initialised find it ready.
constinit inline HandleTable handle_table;

inline Object* resolve(ObjectRef ref) {
  const std::vector<HandleSlot>& slots = handle_table.slots;
  if (ref.slot >= slots.size()) return nullptr;
  const HandleSlot& s = slots[ref.slot];
  return s.generation == ref.generation ? s.ptr : nullptr;
}

}  // namespace detail
}  // namespace engine
