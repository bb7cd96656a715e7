#include <gtest/gtest.h>

#include "engine/core/log.hpp"

using namespace engine;

TEST(Log, CapturesKeepTextsExactlyAndNest) {
  log::Capture outer;
  log::debug("CurCar in TorkCarController is 3");
  {
    log::Capture inner;
    log::warning("cars counts: 12");
    EXPECT_EQ(inner.texts(), (std::vector<std::string>{"cars counts: 12"}));
  }
  log::error("Removing UI");
  ASSERT_EQ(outer.lines().size(), 3u);
  EXPECT_EQ(outer.lines()[0].level, log::Level::Debug);
  EXPECT_EQ(outer.lines()[0].text, "CurCar in TorkCarController is 3");
  EXPECT_EQ(outer.lines()[1].level, log::Level::Warning);
  EXPECT_EQ(outer.count("UI"), 1u);
}

TEST(Log, SinkSeesLinesAndDebugEchoCanBeSilenced) {
  std::vector<std::string> seen;
  log::set_sink([&](const log::Line& l) { seen.push_back(l.text); });
  log::set_echo_debug(false);
  log::debug("quiet");
  log::error("loud");
  log::set_echo_debug(true);
  log::debug("now heard");
  log::reset_sink();
  log::set_echo_debug(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"loud", "now heard"}));
}

// Outside text quoted in a log line: controls and broken UTF-8 come out as \xNN, printable text
// (Arabic included) as it was.
TEST(Log, EscapeControlKeepsPrintableTextAndHexesTheRest) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"prefs.sqlite3", "prefs.sqlite3"},
      {"", ""},
      {"a b~\\c", "a b~\\c"},
      {"\x1b[2J", "\\x1b[2J"},
      {"one\ntwo\r\t", "one\\x0atwo\\x0d\\x09"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"\xd8\xb4\xd8\xa7\xd8\xad\xd9\x86\xd8\xa9", "\xd8\xb4\xd8\xa7\xd8\xad\xd9\x86\xd8\xa9"},  // Arabic
      {"\xe2\x82\xac \xf0\x9f\x9a\x9a", "\xe2\x82\xac \xf0\x9f\x9a\x9a"},                        // 3- and 4-byte forms
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // C1 CSI as UTF-8
      {"\x9b"
       "31m",
       "\\x9b31m"},                         // a lone 8-bit CSI byte
      {"\xc0\xaf", "\\xc0\\xaf"},           // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a UTF-16 surrogate
      {"cut \xd8", "cut \\xd8"},            // a sequence cut short at the end
      {"\xc2\xa0", "\xc2\xa0"},             // no-break space is printable
  };
  for (const Case& c : cases) EXPECT_EQ(escape_control(c.in), c.out) << c.out;
}
