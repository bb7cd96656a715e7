/*
 * Hands out resource ids and tells each subscriber when a resource is destroyed, by its kind and
 * id.
 */
#include "engine/render/detail/resource.hpp"

#include <algorithm>
#include <atomic>
#include <vector>

namespace engine::detail {
namespace {

struct Subscriber {
  int token;
  ResourceDestroyedFn fn;
  void* context;
};

// Built on first use, so subscribing during static initialisation works.
std::vector<Subscriber>& subscribers() {
  static std::vector<Subscriber> s;
  return s;
}

// Starts at 1, so 0 is not given to the first resource.
std::atomic<std::uint64_t> g_next_id{1};
int g_next_token = 1;

}  // namespace

std::uint64_t next_resource_id() { return g_next_id++; }

int subscribe_resource_destroyed(ResourceDestroyedFn fn, void* context) {
  const int token = g_next_token++;
  subscribers().push_back({token, fn, context});
  return token;
}

void unsubscribe_resource_destroyed(int token) {
  auto& s = subscribers();
  s.erase(std::remove_if(s.begin(), s.end(), [token](const Subscriber& x) { return x.token == token; }), s.end());
}

void notify_resource_destroyed(ResourceKind kind, std::uint64_t id) {
  // A copy: a subscriber may unsubscribe while it is told.
  const std::vector<Subscriber> subs = subscribers();
  // A subscriber removed during this round is still called, so its context must outlive the round.
  for (const Subscriber& s : subs) s.fn(s.context, kind, id);
}

}  // namespace engine::detail
