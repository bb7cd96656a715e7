// What every platform service shares: a per-frame update hook, notification events that the
// game subscribes to and unsubscribes from, and the guard that keeps a throwing game handler
// from unwinding through the frame loop.
//
// Services run on the game's thread. Results and notifications that a real platform would send
// later are delivered from update(), never from inside the call that asked for them, unless a
// service's header says otherwise.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace engine::services {

class Service {
 public:
  virtual ~Service() = default;
  // Called once a frame by the host with the unscaled frame time in seconds: platform ads and
  // dialogs run on real time, whatever the game's time scale.
  virtual void update(double /*real_dt*/) {}
};

// Runs a game handler; an exception it throws is logged and swallowed.
template <class F, class... A>
void call_guarded(std::string_view what, F& handler, A&&... args) noexcept {
  if (!handler) return;
  try {
    handler(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    log::error(std::string(what) + " handler failed: " + e.what());
  } catch (...) {
    log::error(std::string(what) + " handler failed");
  }
}

// A notification with any number of subscribers. The same handler may be subscribed twice and
// then runs twice; unsubscribe() removes one subscription by the id subscribe() gave.
// Handlers may subscribe or unsubscribe while the event is being emitted: an emit runs the
// subscribers present when it began, minus those removed before their turn.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  explicit Event(std::string name = "event") : name_(std::move(name)) {}

  Id subscribe(Handler handler) {
    const Id id = ++last_id_;
    entries_.push_back({id, std::move(handler)});
    return id;
  }
  bool unsubscribe(Id id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  std::size_t size() const { return entries_.size(); }

  void emit(const Args&... args) {
    std::vector<Id> ids;
    ids.reserve(entries_.size());
    for (const auto& e : entries_) ids.push_back(e.id);
    for (Id id : ids) {
      for (auto& e : entries_) {
        if (e.id != id) continue;
        Handler h = e.handler;  // a copy: the handler may unsubscribe itself while it runs
        call_guarded(name_, h, args...);
        break;
      }
    }
  }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  std::string name_;
  std::vector<Entry> entries_;
  Id last_id_ = 0;
};

}  // namespace engine::services
