// The scripted input feed's text form: what a script file may say and how bad lines are told.
#include <gtest/gtest.h>

#include "engine/input/input_script.hpp"

using namespace engine;
using Kind = InputEvent::Kind;

// Parses a script with one line per verb, checks the fields each verb fills, then writes the
// script out and parses that again. The second round compares to_text with to_text, not with the
// input, so the comment line, spacing and letter case of the source need not survive.
TEST(InputScriptText, ReadsEveryVerbAndWritesItBack) {
  const char* text =
      "# a comment, then a blank line\n"
      "\n"
      "0      key_down Space\n"
      "0.5    key_up space\n"
      "f3     key_press Return\n"
      "0.1    touch_begin 0 100 200\n"
      "0.2    touch_move 0 140.5 200\n"
      "0.3    touch_end 0 140.5 200\n"
      "0.3    touch_cancel 2 1 2\n"
      "0.3    mouse_move 320 240\n"
      "0.3    mouse_down 1\n"
      "0.35   mouse_up 1\n"
      "0.4    scroll 0 -1\n"
      "1      tilt 0.3 0 -0.95\n"
      "1.25   tilt_release\n"
      "1.5    text  Hello\\tworld\\n\n"
      "2      focus 0\n";
  std::string error;
  const auto s = InputScript::parse(text, &error);
  ASSERT_TRUE(s) << error;
  const auto& ev = s->events();
  // Seventeen lines less the comment and the blank one. The indices below count events, not lines,
  // so ev[2] is the f3 line.
  ASSERT_EQ(ev.size(), 15u);
  EXPECT_EQ(ev[0].kind, Kind::KeyDown);
  EXPECT_EQ(ev[0].key, KeyCode::Space);
  EXPECT_EQ(ev[1].key, KeyCode::Space);  // names are read without regard to case
  // A time written with a leading f is a frame number, not seconds.
  EXPECT_EQ(ev[2].frame, 3);
  EXPECT_EQ(ev[2].kind, Kind::KeyPress);
  EXPECT_EQ(ev[4].position, Vec2(140.5f, 200));
  EXPECT_EQ(ev[6].finger, 2);
  EXPECT_EQ(ev[8].finger, 1);  // mouse button
  EXPECT_EQ(ev[10].position, Vec2(0, -1));
  EXPECT_EQ(ev[11].tilt, Vec3(0.3f, 0, -0.95f));
  // The doubled backslashes put a backslash and a letter in the script, and the parser turns them
  // into a tab and a new line. Both blanks after the verb are skipped, so a leading space that
  // belongs to the text needs other treatment when written.
  EXPECT_EQ(ev[13].text, "Hello\tworld\n");
  EXPECT_FALSE(ev[14].focused);
  EXPECT_DOUBLE_EQ(s->duration(), 2.0);

  const auto again = InputScript::parse(s->to_text(), &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->to_text(), s->to_text());
  EXPECT_EQ(again->events()[13].text, "Hello\tworld\n");
}

// Plain blanks before the text are skipped on reading, so to_text has to write edge spaces in a
// form the parser keeps.
TEST(InputScriptText, TextKeepsEdgeSpacesThroughARoundTrip) {
  InputScript s;
  s.text(0, " a b ");
  const auto back = InputScript::parse(s.to_text());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->events()[0].text, " a b ");
}

// Carriage returns, tabs, new lines, backslashes and edge spaces all survive the text form,
// wherever they are in the typed text.
TEST(InputScriptText, TextControlCharactersSurviveARoundTrip) {
  // The entry "\\r" is a backslash followed by the letter r. It must not come back as a carriage
  // return, so backslashes need escaping too.
  const std::string texts[] = {"a\rb",    "\r",        "line\r",
                               "\rstart", "\r\n",      " \r ",
                               "\\r",     "tab\t\\\n", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7\r"};
  InputScript s;
  // Every event has time 0, and the loop below compares by index, so events of equal time must
  // keep the order in which they were added.
  for (const std::string& t : texts) s.text(0, t);
  const std::string form = s.to_text();
  const auto back = InputScript::parse(form);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->events().size(), std::size(texts));
  for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(back->events()[i].text, texts[i]) << i;
  EXPECT_EQ(form.find('\r'), std::string::npos);  // one event per line, nothing raw
}

TEST(InputScriptText, BadLinesAreRejectedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The first case has a good line before the bad one: one bad line rejects the whole script. The
  // tilt case shows that comments and blank lines count towards the line number.
  const Case cases[] = {
      {"0 key_down Space\nsoon key_up Space\n", "line 2: bad time"},
      {"-1 key_down Space\n", "line 1: bad time"},
      {"fx key_down Space\n", "line 1: bad frame"},
      {"0 jump\n", "line 1: unknown event \"jump\""},
      {"0 key_down Hyper\n", "line 1: unknown key \"Hyper\""},
      {"0 key_down None\n", "line 1: unknown key"},
      {"0 touch_begin 0 100\n", "line 1: bad arguments for touch_begin"},
      {"0 touch_begin 0 100 1e\n", "line 1: bad arguments"},
      {"0 mouse_down 3\n", "line 1: bad arguments for mouse_down"},
      {"0 focus 2\n", "line 1: bad arguments for focus"},
      {"0 key_up A B\n", "line 1: extra words after key_up"},
      {"# c\n\n0 tilt 1 2\n", "line 3: bad arguments for tilt"},
      // Words of the file are quoted with their control characters escaped.
      {"0 \x1b[31mjump\n", "line 1: unknown event \"\\x1b[31mjump\""},
      {"0 key_down \x1b]0;x\x07\n", "line 1: unknown key \"\\x1b]0;x\\x07\""},
      {"\x9b"
       "5 key_down A\n",
       "line 1: bad time \"\\x9b5\""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier case cannot satisfy the search below.
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(InputScriptText, AMissingFileIsAnErrorNotAnEmptyScript) {
  std::string error;
  EXPECT_FALSE(InputScript::load("/nonexistent/dir/input.txt", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  EXPECT_FALSE(InputScript::load("/nonexistent/\x1b[2Jinput.txt", &error));
  EXPECT_NE(error.find("cannot read /nonexistent/\\x1b[2Jinput.txt"), std::string::npos) << error;
}

// A name shared by two keys would fail here, since it could read back as only one of them.
TEST(KeyNames, EveryKeyReadsBackByItsName) {
  for (int i = 1; i < kKeyCodeCount; ++i) {
    const auto k = static_cast<KeyCode>(i);
    EXPECT_EQ(key_from_name(key_name(k)), k) << key_name(k);
  }
  EXPECT_EQ(key_from_name("7"), KeyCode::Alpha7);
  EXPECT_EQ(key_from_name("leftarrow"), KeyCode::LeftArrow);
  EXPECT_FALSE(key_from_name("Alpha10"));
  EXPECT_EQ(key_name(KeyCode::Count), "None");
}
