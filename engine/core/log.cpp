#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine::log {
namespace {

const char* prefix(Level level) {
  switch (level) {
    case Level::Debug: return "[debug] ";
    case Level::Warning: return "[warning] ";
    case Level::Error: return "[error] ";
  }
  return "";
}

void default_sink(const Line& line) {
  std::fprintf(stderr, "%s%s\n", prefix(line.level), line.text.c_str());
}

struct State {
  std::function<void(const Line&)> sink = default_sink;
  bool echo_debug = true;
  std::vector<Capture*> captures;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void write(Level level, std::string_view text) {
  State& s = state();
  Line line{level, std::string(text)};
  for (Capture* c : s.captures) c->lines_.push_back(line);
  if (level == Level::Debug && !s.echo_debug) return;
  if (s.sink) s.sink(line);
}

void debug(std::string_view text) { write(Level::Debug, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void error(std::string_view text) { write(Level::Error, text); }

void set_sink(std::function<void(const Line&)> sink) { state().sink = std::move(sink); }
void reset_sink() { state().sink = default_sink; }
void set_echo_debug(bool on) { state().echo_debug = on; }
bool echo_debug() { return state().echo_debug; }

Capture::Capture() { state().captures.push_back(this); }
Capture::~Capture() {
  auto& v = state().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

std::size_t Capture::count(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(text) != std::string::npos;
  }));
}

std::vector<std::string> Capture::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

}  // namespace engine::log
