/*
 * Passes each log line first to the live captures and then to a single sink, and turns outside
 * text into something that can be quoted on one line. The three level functions go through write,
 * which reads one state shared by the whole process. A capture enters itself in that state when
 * constructed and leaves it when destroyed. The escaping is separate from the writing: callers
 * apply it to the parts of a message that come from outside.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine::log {
namespace {

const char* prefix(Level level) {
  switch (level) {
    case Level::Debug:
      return "[debug] ";
    case Level::Warning:
      return "[warning] ";
    case Level::Error:
      return "[error] ";
  }
  return "";
}

void default_sink(const Line& line) { std::fprintf(stderr, "%s%s\n", prefix(line.level), line.text.c_str()); }

struct State {
  std::function<void(const Line&)> sink = default_sink;
  bool echo_debug = true;
  std::vector<Capture*> captures;
};

// Built on first use, so code that logs while other files' statics are being initialised finds it
// ready.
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
  // Calling an empty std::function would throw, and an empty sink is the way to silence output.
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
  // Removal is by address, so captures may end in any order, not just the reverse of their
  // creation.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

// Counts lines, not occurrences: a line that holds the text twice counts once, and an empty text
// matches every line.
std::size_t Capture::count(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

std::vector<std::string> Capture::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

}  // namespace engine::log

namespace engine {
namespace {

// The length of the valid UTF-8 sequence starting at s[i], or 0 (overlong forms, surrogates and
// code points above U+10FFFF are not valid).
std::size_t utf8_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  std::size_t n = 0;
  unsigned min_second = 0x80, max_second = 0xbf;
  // C0 and C1 could only begin overlong forms, 80..BF are continuation bytes and F5 upwards would
  // pass U+10FFFF, so none of them can lead.
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3;
    // After E0 a second byte below A0 would be overlong, and after ED one above 9F would be a
    // surrogate.
    if (b == 0xe0) min_second = 0xa0;
    if (b == 0xed) max_second = 0x9f;
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4;
    if (b == 0xf0) min_second = 0x90;
    if (b == 0xf4) max_second = 0x8f;
  } else {
    return 0;
  }
  // This must come before the reads below, or a sequence cut off at the end of the text would be
  // read past its end.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < min_second || byte(i + 1) > max_second) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
  return n;
}

void append_hex(std::string& out, unsigned char b) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0xf];
}

}  // namespace

std::string escape_control(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7f) {
      out += text[i++];
      continue;
    }
    const std::size_t n = b < 0x80 ? 0 : utf8_length(text, i);
    // U+0080..U+009F (C2 80..C2 9F) are the C1 controls, CSI among them.
    const bool c1 = n == 2 && b == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
    if (n == 0 || c1) {
      // An invalid byte is escaped alone and the scan resumes at the very next one, so E2 41
      // becomes "\xe2A" and the letter survives. A C1 control is escaped as both its bytes.
      for (std::size_t k = 0; k < (c1 ? 2 : 1); ++k) append_hex(out, static_cast<unsigned char>(text[i + k]));
      i += c1 ? 2 : 1;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace engine
