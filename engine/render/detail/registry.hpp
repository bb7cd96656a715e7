// Live components of one kind (cameras, renderers, lights...), kept as they are made and
// destroyed, so that the renderer walks them without searching every object each frame. The
// list holds every instance in the process; users filter by engine and by active-and-enabled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::detail {

template <class T>
class Registry {
 public:
  static std::vector<T*>& all() {
    static std::vector<T*> items;
    return items;
  }
  // Grows with every add and remove: a reader that kept positions in the list knows them good
  // while it reads the same.
  static std::uint64_t version() { return version_ref(); }
  static void add(T* t) {
    all().push_back(t);
    ++version_ref();
  }
  static void remove(T* t) {
    auto& v = all();
    auto it = std::find(v.begin(), v.end(), t);
    if (it != v.end()) v.erase(it);  // keeps creation order, which draw order ties fall back on
    ++version_ref();
  }

 private:
  static std::uint64_t& version_ref() {
    static std::uint64_t v = 0;
    return v;
  }
};

}  // namespace engine::detail
