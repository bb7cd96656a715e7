// An unbiased Fisher-Yates shuffle in place, drawing from the engine's shared generator: for i
// from the last index down to 1, j uniform in 0..i, swap i and j. Lengths 0 and 1 stay as they are.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/random.hpp"

namespace game {

template <class T>
void ShuffleArray(std::vector<T>& array) {
  for (int i = static_cast<int>(array.size()) - 1; i >= 1; --i) {
    const int j = engine::random::range_inclusive(0, i);
    using std::swap;
    swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
  }
}

}  // namespace game
