/*
 * Builds input scripts, either from line-based text or through chained calls, and writes them back
 * as text. Both routes append to one event list, in the order given, without sorting by time. An
 * event is due either at a time in seconds or at a frame number, and a frame of 0 or more takes
 * precedence over the time. Parsing and writing share one verb table and a matching pair of escape
 * functions, so text made by the writer can be read back. Reading stops at the first bad line and
 * returns no script at all.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

struct Verb {
  std::string_view name;
  Kind kind;
};

// Read in both directions: parse() looks up the kind by name, to_text() the name by kind. A new
// kind needs a row here and a case in both of their switches.
constexpr Verb kVerbs[] = {
    {"key_down", Kind::KeyDown},
    {"key_up", Kind::KeyUp},
    {"key_press", Kind::KeyPress},
    {"touch_begin", Kind::TouchBegin},
    {"touch_move", Kind::TouchMove},
    {"touch_end", Kind::TouchEnd},
    {"touch_cancel", Kind::TouchCancel},
    {"mouse_move", Kind::MouseMove},
    {"mouse_down", Kind::MouseDown},
    {"mouse_up", Kind::MouseUp},
    {"scroll", Kind::Scroll},
    {"tilt", Kind::Tilt},
    {"tilt_release", Kind::TiltRelease},
    {"text", Kind::Text},
    {"focus", Kind::Focus},
};

std::string_view verb_name(Kind k) {
  for (const Verb& v : kVerbs)
    if (v.kind == k) return v.name;
  // Not in the table, so parse() would reject a line written with it.
  return "?";
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits off the next space-separated word of `rest`.
std::string_view next_word(std::string_view& rest) {
  std::size_t i = 0;
  while (i < rest.size() && is_space(rest[i])) ++i;
  std::size_t j = i;
  while (j < rest.size() && !is_space(rest[j])) ++j;
  // Leading blanks are dropped but the one after the word stays in `rest`: "  a b" gives "a" and
  // leaves " b". With no word left the result is empty, which callers treat as a missing argument.
  // The view points into the caller's text.
  std::string_view w = rest.substr(i, j - i);
  rest.remove_prefix(j);
  return w;
}

// Succeeds only when the whole word is a number that fits T: "12x" fails, and so does "1.5" for an
// int.
template <class T>
bool parse_number(std::string_view w, T& out) {
  if (w.empty()) return false;
  // std::from_chars accepts a leading minus but not a plus.
  if (w.front() == '+') w.remove_prefix(1);
  const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
  return r.ec == std::errc{} && r.ptr == w.data() + w.size();
}

// Undoes escape(). An unknown escape yields the character itself, which is also how a doubled
// backslash becomes one; a lone backslash at the very end is kept.
std::string unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c == 's' ? ' ' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Makes typed text fit on one script line. Inner spaces stay raw: once the first and last are
// written as "\s", the reader's trimming stops there, so two leading spaces become "\s " and both
// survive.
std::string escape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    // The reader takes a carriage return for a space (CRLF files), so it cannot stay raw.
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    // Spaces at the ends would be eaten by the reader.
    else if (c == ' ' && (i == 0 || i + 1 == s.size()))
      out += "\\s";
    else
      out += c;
  }
  return out;
}

// Gives the shortest digits that read back as the same double, at most 24 characters, so the
// buffer suffices. A float is widened first: 0.1f is written as 0.10000000149011612 and parses
// back to the same float.
std::string number(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

// Each line is a time or frame, a verb, then that verb's arguments: "1.5 key_down" plus a key
// name, or "f12 mouse_up 0". Blank lines and lines starting with '#' are skipped but still
// counted, so error line numbers match the file. `error` may be null and is written only on
// failure.
std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
  InputScript script;
  int line_no = 0;
  auto fail = [&](const std::string& why) -> std::optional<InputScript> {
    if (error) *error = "line " + std::to_string(line_no) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++line_no;
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack a newline; then all that remains is consumed, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);

    std::string_view rest = line;
    const std::string_view when = next_word(rest);
    if (when.empty() || when.front() == '#') continue;

    InputEvent e;
    if (when.front() == 'f' || when.front() == 'F') {
      if (!parse_number(when.substr(1), e.frame) || e.frame < 0)
        return fail("bad frame \"" + escape_control(when) + "\"");
    } else if (!parse_number(when, e.time) || e.time < 0) {
      return fail("bad time \"" + escape_control(when) + "\"");
    }

    const std::string_view verb = next_word(rest);
    const Verb* found = nullptr;
    for (const Verb& v : kVerbs)
      if (v.name == verb) found = &v;
    if (!found) return fail("unknown event \"" + escape_control(verb) + "\"");
    e.kind = found->kind;

    // Each read takes one word off `rest`, so the && chains below must list fields in their
    // written order. A missing word arrives empty and fails the parse.
    auto read_float = [&](float& out) { return parse_number(next_word(rest), out); };
    auto read_int = [&](int& out) { return parse_number(next_word(rest), out); };
    bool ok = true;
    switch (e.kind) {
      case Kind::KeyDown:
      case Kind::KeyUp:
      case Kind::KeyPress: {
        const std::string_view name = next_word(rest);
        const auto k = key_from_name(name);
        if (!k || *k == KeyCode::None) return fail("unknown key \"" + escape_control(name) + "\"");
        e.key = *k;
        break;
      }
      case Kind::TouchBegin:
      case Kind::TouchMove:
      case Kind::TouchEnd:
      case Kind::TouchCancel:
        ok = read_int(e.finger) && read_float(e.position.x) && read_float(e.position.y);
        break;
      case Kind::MouseMove:
      case Kind::Scroll:
        ok = read_float(e.position.x) && read_float(e.position.y);
        break;
      case Kind::MouseDown:
      case Kind::MouseUp:
        // The button number travels in `finger`; 0 to 2 matches InputSystem::kMouseButtons.
        ok = read_int(e.finger) && e.finger >= 0 && e.finger < 3;
        break;
      case Kind::Tilt:
        ok = read_float(e.tilt.x) && read_float(e.tilt.y) && read_float(e.tilt.z);
        break;
      case Kind::TiltRelease:
        break;
      case Kind::Text: {
        std::size_t i = 0;
        while (i < rest.size() && is_space(rest[i])) ++i;
        // Text takes the rest of the line, inner spaces included. Trimming has to come before
        // unescaping, or spaces written as "\s" at the ends would be lost: "\shi there\s" becomes
        // " hi there ".
        std::string_view body = rest.substr(i);
        while (!body.empty() && is_space(body.back())) body.remove_suffix(1);
        e.text = unescape(body);
        // Empties the remainder so the extra-words check below doesn't reject text of several
        // words.
        rest = {};
        break;
      }
      case Kind::Focus: {
        int f = 0;
        ok = read_int(f) && (f == 0 || f == 1);
        e.focused = f == 1;
        break;
      }
    }
    if (!ok) return fail("bad arguments for " + std::string(verb));
    if (!next_word(rest).empty()) return fail("extra words after " + std::string(verb));
    script.events_.push_back(std::move(e));
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
  // A folder opens as a stream that reads nothing, which would pass as an empty script.
  std::error_code ec;
  // The error_code overload doesn't throw; if the check itself fails, the open below decides.
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = path + " is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + escape_control(path);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string why;
  // The temporary string lives until parse() returns, which is long enough for the views taken
  // into it. An empty file gives a script with no events.
  auto s = parse(ss.str(), &why);
  if (!s && error) *error = escape_control(path) + ": " + why;
  return s;
}

std::string InputScript::to_text() const {
  std::string out;
  for (const InputEvent& e : events_) {
    // Same precedence as in duration(): a frame of 0 or more hides the time.
    out += e.frame >= 0 ? "f" + std::to_string(e.frame) : number(e.time);
    out += ' ';
    out += verb_name(e.kind);
    switch (e.kind) {
      case Kind::KeyDown:
      case Kind::KeyUp:
      case Kind::KeyPress:
        out += ' ';
        out += key_name(e.key);
        break;
      case Kind::TouchBegin:
      case Kind::TouchMove:
      case Kind::TouchEnd:
      case Kind::TouchCancel:
        out += ' ' + std::to_string(e.finger) + ' ' + number(e.position.x) + ' ' + number(e.position.y);
        break;
      case Kind::MouseMove:
      case Kind::Scroll:
        out += ' ' + number(e.position.x) + ' ' + number(e.position.y);
        break;
      case Kind::MouseDown:
      case Kind::MouseUp:
        out += ' ' + std::to_string(e.finger);
        break;
      case Kind::Tilt:
        out += ' ' + number(e.tilt.x) + ' ' + number(e.tilt.y) + ' ' + number(e.tilt.z);
        break;
      case Kind::TiltRelease:
        break;
      case Kind::Text:
        out += ' ' + escape(e.text);
        break;
      case Kind::Focus:
        out += e.focused ? " 1" : " 0";
        break;
    }
    out += '\n';
  }
  return out;
}

InputScript& InputScript::add(InputEvent e) {
  events_.push_back(std::move(e));
  return *this;
}

namespace {
// Leaves the frame at its default, so the event goes by time until at_frame() pins it.
InputEvent make(Kind k, double t) {
  InputEvent e;
  e.kind = k;
  e.time = t;
  return e;
}
}  // namespace

InputScript& InputScript::key_down(double t, KeyCode k) {
  InputEvent e = make(Kind::KeyDown, t);
  e.key = k;
  return add(e);
}
InputScript& InputScript::key_up(double t, KeyCode k) {
  InputEvent e = make(Kind::KeyUp, t);
  e.key = k;
  return add(e);
}
InputScript& InputScript::key_press(double t, KeyCode k) {
  InputEvent e = make(Kind::KeyPress, t);
  e.key = k;
  return add(e);
}

// Also serves the mouse and scroll builders below: `finger` then carries the button and `p` the
// pointer position or scroll steps, the same fields parse() fills.
static InputEvent touch_event(Kind k, double t, int finger, Vec2 p) {
  InputEvent e = make(k, t);
  e.finger = finger;
  e.position = p;
  return e;
}

InputScript& InputScript::touch_begin(double t, int f, Vec2 p) { return add(touch_event(Kind::TouchBegin, t, f, p)); }
InputScript& InputScript::touch_move(double t, int f, Vec2 p) { return add(touch_event(Kind::TouchMove, t, f, p)); }
InputScript& InputScript::touch_end(double t, int f, Vec2 p) { return add(touch_event(Kind::TouchEnd, t, f, p)); }
InputScript& InputScript::touch_cancel(double t, int f, Vec2 p) { return add(touch_event(Kind::TouchCancel, t, f, p)); }
InputScript& InputScript::mouse_move(double t, Vec2 p) { return add(touch_event(Kind::MouseMove, t, 0, p)); }
InputScript& InputScript::mouse_down(double t, int b) { return add(touch_event(Kind::MouseDown, t, b, {})); }
InputScript& InputScript::mouse_up(double t, int b) { return add(touch_event(Kind::MouseUp, t, b, {})); }
InputScript& InputScript::scroll(double t, Vec2 steps) { return add(touch_event(Kind::Scroll, t, 0, steps)); }

InputScript& InputScript::tilt(double t, Vec3 g) {
  InputEvent e = make(Kind::Tilt, t);
  e.tilt = g;
  return add(e);
}
InputScript& InputScript::tilt_release(double t) { return add(make(Kind::TiltRelease, t)); }
InputScript& InputScript::text(double t, std::string utf8) {
  InputEvent e = make(Kind::Text, t);
  e.text = std::move(utf8);
  return add(e);
}
InputScript& InputScript::focus(double t, bool focused) {
  InputEvent e = make(Kind::Focus, t);
  e.focused = focused;
  return add(e);
}

// Changes only the event added last, so it belongs right after that event in a chain: key_press(0,
// k).at_frame(10). A negative frame becomes 0, since below 0 means timed. On an empty script it
// does nothing.
InputScript& InputScript::at_frame(int f) {
  if (!events_.empty()) {
    events_.back().frame = std::max(0, f);
    events_.back().time = 0;
  }
  return *this;
}

// Latest time among the timed events, in whatever order they were added. Frame-pinned ones don't
// count: events at 0.5, 2 and f100 give 2, and a script with only pinned events gives 0.
double InputScript::duration() const {
  double d = 0;
  for (const InputEvent& e : events_)
    if (e.frame < 0) d = std::max(d, e.time);
  return d;
}

}  // namespace engine
