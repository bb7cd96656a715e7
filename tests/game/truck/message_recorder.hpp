// A component that writes down the messages a test listens for, with their value and the game
// time. A test names its messages in two X-macro lists, those without a value and those with an
// int, and makes its recorder with MESSAGE_RECORDER(Plain, Valued).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"

// Pasted once per listed name inside the constructor. Because #N and Recorder::N come from the
// same token, the message string and its handler cannot drift apart, and each list entry has to be
// a valid member name.
#define DUNEBRAWL_RECORDER_REGISTER(N) on(#N, &Recorder::N);
// A message without a value is stored with 0, so in the record it looks the same as a valued
// message that carried 0.
#define DUNEBRAWL_RECORDER_PLAIN(N) \
  void N() { got.push_back({#N, 0, engine::Time::time()}); }
// The time is read when the handler runs, so an entry holds the moment of delivery in game time.
#define DUNEBRAWL_RECORDER_VALUED(N) \
  void N(int v) { got.push_back({#N, v, engine::Time::time()}); }

// Each list is expanded twice, first to register the names in the constructor and then to define
// the handlers, so a name repeated within one list fails to compile. The class is called Recorder,
// which allows one use per scope. Entries stay in order of arrival. The pointer from first()
// points into got, so a message recorded later may leave it dangling; it is null when the name
// never arrived.
#define MESSAGE_RECORDER(PLAIN_LIST, VALUED_LIST)                                                 \
  class Recorder final : public engine::Behaviour {                                               \
   public:                                                                                        \
    struct Entry {                                                                                \
      std::string name;                                                                           \
      int value = 0;                                                                              \
      float time = 0;                                                                             \
    };                                                                                            \
    Recorder(){PLAIN_LIST(DUNEBRAWL_RECORDER_REGISTER)                                            \
                   VALUED_LIST(DUNEBRAWL_RECORDER_REGISTER)} PLAIN_LIST(DUNEBRAWL_RECORDER_PLAIN) \
        VALUED_LIST(DUNEBRAWL_RECORDER_VALUED) std::vector<Entry> got;                            \
    int count(std::string_view name) const {                                                      \
      int n = 0;                                                                                  \
      for (const Entry& e : got) n += e.name == name;                                             \
      return n;                                                                                   \
    }                                                                                             \
    const Entry* first(std::string_view name) const {                                             \
      for (const Entry& e : got)                                                                  \
        if (e.name == name) return &e;                                                            \
      return nullptr;                                                                             \
    }                                                                                             \
  };
