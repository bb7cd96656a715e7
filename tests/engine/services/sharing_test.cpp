/*
 * Checks how links are vetted and opened and how posts are written to the outbox. A link first
 * passes url_refusal(), and if allowed goes to a launcher as an argument list, with no shell in
 * between. Posts never reach the launcher: they become numbered folders holding a text file and
 * perhaps an image. A recording launcher replaces the real one in most link tests, while one test
 * starts a real process to see what arrives. The fake applies the same link check but keeps posts
 * and links in lists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "engine/services/sharing.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::read_file;
using test_services::TempDir;

namespace {

// Notes each argument list and answers with succeed, read at call time so that a test can change
// it. The launcher points at this object, which must therefore outlive any call.
struct RecordingLauncher {
  std::vector<std::vector<std::string>> calls;
  bool succeed = true;
  Launcher get() {
    return [this](const std::vector<std::string>& argv) {
      calls.push_back(argv);
      return succeed;
    };
  }
};

}  // namespace

TEST(Url, OnlyHttpHttpsAndMailtoLinksMayBeOpened) {
  // The rows fix these rules: the scheme is matched without regard to case, http and https need
  // "//" and a host, and mailto may stand alone. A leading space or dash, a line break or any
  // other scheme is refused. Shell characters are allowed.
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"http://example.com", true},
      {"https://example.com/store?id=1&x=2", true},
      {"HTTPS://Example.com", true},
      {"mailto:", true},
      {"mailto:?subject=Tell us what you think&body=I <b>really</b> like this App!", true},
      {"https://example.com/a b;$(touch pwned)`id`|&&'\"", true},  // reaches no shell
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"file:", false},
      {"data:text/html,hi", false},
      {"ftp://example.com", false},
      {"http:example.com", false},
      {"http://", false},
      {"https:///path", false},
      {"example.com", false},
      {"", false},
      {"-n", false},
      {"--help", false},
      {" https://example.com", false},
      {"https://example.com\n--help", false},
      {"https://example.com\r", false},
      {"1http://x", false},
  };
  for (const auto& c : cases) {
    // url_refusal() returns the reason for refusing, so an empty string means the link is allowed.
    EXPECT_EQ(url_refusal(c.url).empty(), c.allowed) << c.url;
  }
  // The length is given because the text holds a zero byte: 12 characters of link, the zero and an
  // x make 14. Without it the string would end at the zero and be an allowed link.
  EXPECT_TRUE(url_refusal(std::string("https://a.b/\0x", 14)).size() > 0);
}

TEST(Url, TheLinkIsHandedOnAsOneArgumentOfXdgOpen) {
  RecordingLauncher launcher;
  const std::string url = "https://example.com/?q=a b;rm -rf ~&x=$(id)";
  EXPECT_TRUE(open_url(url, launcher.get()));
  ASSERT_EQ(launcher.calls.size(), 1u);
  // Exactly two arguments, with the link unchanged: spaces and semicolons neither split it nor get
  // escaped.
  EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST(Url, ARefusedSchemeNeverReachesTheLauncherAndIsLogged) {
  RecordingLauncher launcher;
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "sh -c reboot"}) {
    // A new capture for each link, so a message logged for one cannot satisfy the check for the
    // next.
    engine::log::Capture cap;
    EXPECT_FALSE(open_url(url, launcher.get())) << url;
    EXPECT_TRUE(cap.contains("refused to open a link")) << url;
  }
  EXPECT_TRUE(launcher.calls.empty());
}

TEST(Url, AFailingLauncherIsReportedAsFailure) {
  RecordingLauncher launcher;
  launcher.succeed = false;
  engine::log::Capture cap;
  // The link itself is allowed, so the failure comes from the launcher and is logged with a
  // different text from a refusal.
  EXPECT_FALSE(open_url("https://example.com", launcher.get()));
  EXPECT_TRUE(cap.contains("could not hand"));
}

// The real launcher starts a program with the link as its one argument: a stand-in for
// xdg-open writes how many arguments it got and the first one.
TEST(Url, TheRealLauncherPassesShellCharactersThroughLiterally) {
  TempDir dir;
  const auto script = dir / "record-args";
  const auto out = dir / "args.txt";
  {
    // The block closes the script before it is run. Linux refuses to execute a file that is still
    // open for writing, and the text might not be fully written.
    std::ofstream s(script);
    // The doubled backslash leaves \n for the shell's printf to turn into a line break. The format
    // ends without one, so the file is exactly the count, a line break and the first argument.
    s << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  chmod(script.c_str(), 0700);
  const std::string url = "https://example.com/a b;touch " + (dir / "pwned").string() + ";$(id)";
  ASSERT_TRUE(launch_process({script.string(), url}));
  // Waits for the started program to end, since args.txt is read next.
  reap_launched(true);
  EXPECT_EQ(read_file(out), "1\n" + url);
  // Would exist if a shell had run the touch command inside the link.
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  // A program that cannot be started is reported to the caller, as is an empty argument list.
  EXPECT_FALSE(launch_process({(dir / "no-such-program").string()}));
  EXPECT_FALSE(launch_process({}));
}

TEST(LocalSharing, EachPostIsWrittenToTheOutboxAndLogged) {
  TempDir dir;
  RecordingLauncher launcher;
  LocalSharing sharing(dir / "outbox", launcher.get());
  // The fields are width, height and the encoded bytes. The bytes are no real PNG, and the outbox
  // writes them as they are.
  EncodedImage image{2, 1, {1, 2, 3, 4}};
  engine::log::Capture cap;
  sharing.post_facebook("Playing Dunebrawl from Kestrovane at ", "https://example.com/store", &image);
  sharing.post_twitter("Playing Dunebrawl from Kestrovane at https://example.com/store0.016");

  const auto fb = dir / "outbox" / "000001-facebook";
  const std::string fb_post = read_file(fb / "post.txt");
  // Header lines come first, then an empty line, then the text with no line break added. The image
  // line names the file beside post.txt.
  EXPECT_EQ(fb_post,
            "network: Facebook\nlink: https://example.com/store\nimage: image.png\n\n"
            "Playing Dunebrawl from Kestrovane at ");
  EXPECT_EQ(read_file(fb / "image.png"), std::string("\x01\x02\x03\x04", 4));
  const auto tw = dir / "outbox" / "000002-twitter";
  // Without a link or an image their header lines are left out, not written empty.
  EXPECT_EQ(read_file(tw / "post.txt"),
            "network: Twitter\n\nPlaying Dunebrawl from Kestrovane at https://example.com/store0.016");
  EXPECT_FALSE(std::filesystem::exists(tw / "image.png"));
  EXPECT_TRUE(cap.contains("Facebook post written to"));
  EXPECT_TRUE(cap.contains("Twitter post written to"));
  EXPECT_TRUE(launcher.calls.empty());
}

TEST(LocalSharing, ALinkWithALineBreakCannotAddHeaderLines) {
  TempDir dir;
  LocalSharing sharing(dir / "outbox", RecordingLauncher().get());
  sharing.post_facebook("text", "https://x.y\nimage: ../../evil.png");
  const std::string post = read_file(dir / "outbox" / "000001-facebook" / "post.txt");
  // The line break in the link becomes a space, so the would-be image line stays part of the link
  // line and the header keeps its shape.
  EXPECT_EQ(post, "network: Facebook\nlink: https://x.y image: ../../evil.png\n\ntext");
}

TEST(LocalSharing, OpensOnlyAllowedLinksThroughItsLauncher) {
  TempDir dir;
  RecordingLauncher launcher;
  LocalSharing sharing(dir / "outbox", launcher.get());
  EXPECT_TRUE(sharing.open_url("mailto:?subject=Tell us what you think"));
  EXPECT_FALSE(sharing.open_url("javascript:alert(1)"));
  // One call for two links: the refused one did not get as far as the launcher.
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0][1], "mailto:?subject=Tell us what you think");
}

TEST(Sharing, TheCapabilityQueryIsTrueOnTheDesktopAndScriptedInTheFake) {
  TempDir dir;
  LocalSharing local(dir / "outbox", RecordingLauncher().get());
  EXPECT_TRUE(local.can_post(SocialNetwork::Facebook));
  EXPECT_TRUE(local.can_post(SocialNetwork::Twitter));
  FakeSharing fake;
  EXPECT_TRUE(fake.can_post(SocialNetwork::Facebook));
  // The switch covers Twitter alone; Facebook keeps its own answer.
  fake.twitter_available = false;
  EXPECT_TRUE(fake.can_post(SocialNetwork::Facebook));
  EXPECT_FALSE(fake.can_post(SocialNetwork::Twitter));
}

TEST(Outbox, NumbersCountOnFromTheHighestEntryAndBadKindsAreRefused) {
  TempDir dir;
  // Numbers are shared between kinds: after 41 for a Twitter post, the Facebook post gets 42. The
  // folder "notes" carries no number and does not disturb the count.
  std::filesystem::create_directories(dir / "outbox" / "000041-twitter");
  std::filesystem::create_directories(dir / "outbox" / "notes");
  Outbox outbox(dir / "outbox");
  const auto entry = outbox.write("facebook", {}, "x");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->filename(), "000042-facebook");
  engine::log::Capture cap;
  // The kind becomes part of a folder name, so one with a path in it could lead out of the outbox.
  EXPECT_FALSE(outbox.write("../up", {}, "x"));
  EXPECT_FALSE(outbox.write("", {}, "x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "up"));
}

TEST(FakeSharing, RecordsPostsAndChecksLinksAsTheDesktopDoes) {
  FakeSharing sharing;
  EncodedImage image{4, 4, {9}};
  sharing.post_facebook("hello", "https://x.y", &image);
  sharing.post_twitter("tweet");
  ASSERT_EQ(sharing.posts.size(), 2u);
  EXPECT_EQ(sharing.posts[0].network, SocialNetwork::Facebook);
  ASSERT_TRUE(sharing.posts[0].image);
  EXPECT_EQ(sharing.posts[0].image->width, 4);
  EXPECT_TRUE(sharing.posts[1].link.empty());
  EXPECT_TRUE(sharing.open_url("https://x.y"));
  EXPECT_FALSE(sharing.open_url("file:///etc/passwd"));
  EXPECT_EQ(sharing.opened, std::vector<std::string>{"https://x.y"});
  // Refused links go to a list of their own, so opened holds just those that passed the check.
  EXPECT_EQ(sharing.refused, std::vector<std::string>{"file:///etc/passwd"});
}
