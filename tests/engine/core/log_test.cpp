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
