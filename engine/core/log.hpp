// The debug log: debug, warning and error lines with the game's own texts.
// Lines go to stderr (or a sink set by the host) and can be captured by tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Warning, Error };

struct Line {
  Level level;
  std::string text;
};

void debug(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// Where lines go besides any capture; the default prints "[debug] text" to stderr.
// Passing an empty function silences the output.
void set_sink(std::function<void(const Line&)> sink);
void reset_sink();  // back to stderr
// When false, debug lines are dropped before the sink (captures still see them).
void set_echo_debug(bool on);
bool echo_debug();

// Collects every line written while it lives (nesting allowed; all live captures get the line).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view text) const;  // any line whose text contains `text`
  std::size_t count(std::string_view text) const;
  std::vector<std::string> texts() const;
  void clear() { lines_.clear(); }

 private:
  friend void write(Level, std::string_view);
  std::vector<Line> lines_;
};

}  // namespace engine::log

namespace engine {

// Outside text (file names, input files, services.conf, peer messages) made safe to quote in a
// log line: control characters (0x00-0x1f, 0x7f, and U+0080-U+009F) and bytes that are not part
// of valid UTF-8 become "\xNN" per byte, so no escape sequence reaches a terminal and every line
// stays one line. Printable text, Arabic included, is kept as it is.
std::string escape_control(std::string_view text);

}  // namespace engine
