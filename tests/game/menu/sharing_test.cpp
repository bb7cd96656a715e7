// The sharing panel on fake services: the four posts (network, text, link, picture, pop-up, log
// line), the Twitter status with the frame time, image posts with this capture's file, none, an
// old one or a broken one, the switches, the sign-ins by the capability query, the capture-only
// operations after their wait, and the five buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/services_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/image.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "game/common/keys.hpp"
#include "game/common/links.hpp"
#include "game/menu/social_sharing.hpp"
#include "tests/engine/services/temp_dir.hpp"

namespace game {
namespace {

using engine::services::SocialNetwork;
// Its value also appears in the expected Twitter text as 0.016666668, so another frame length
// needs another text in that table.
constexpr float kFrame = 1.0f / 60.0f;
const std::string kStore(links::kStoreLink);

// Runs the sharing control on fake services whose captures go to a temporary folder. Posts are
// read from fakes.sharing, and a test makes time pass by running engine frames.
class Sharing : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    fakes.capture->folder = dir.path();
    // Ties the services to the engine's frames, so a requested capture is written as the frames
    // run.
    e.add_system(&services);
  }
  // The system must leave the engine here, because it is declared after the engine and is
  // therefore destroyed before it. The services are reset after that, when no system is using
  // them.
  void TearDown() override {
    e.remove_system(&services);
    engine::services::reset();
  }
  // Can be called again once the earlier control has been destroyed. Only the Facebook switch gets
  // its scene objects; the Twitter ones stay unset.
  void build() {
    e.build([&] {
      control = e.create_object("MyFaceBookTwitterControl")->add_component<MyFaceBookTwitterControl>();
      fb = e.create_object("FaceBookDialough");
      tw = e.create_object("TwitterDialough");
      control->FaceBookDialough = fb;
      control->TwitterDialough = tw;
      fb_knob = e.create_object("FbKnob");
      // The knob's place for "on" is x = 20; flipping the switch mirrors it to -20. The green back
      // belongs to the same state.
      fb_knob->transform().set_local_position({20, 0, 0});
      control->FaceBookCanPublishToggle = fb_knob;
      fb_back = engine::ui::add_widget<engine::ui::Sprite>(ui.parent(), "FbBack", {0, 0});
      fb_back->color = engine::Color(0, 1, 0, 1);
      control->FaceBookCanPublishbackColor = fb_back;
    });
    e.step(kFrame);
  }
  // A picture as the renderer would give it: what the fake capture writes at the frame's end.
  void camera_gives_a_frame() {
    // Four by two pixels with three bytes each make 24 bytes; the size is small but uneven, so
    // swapped width and height would be noticed.
    engine::services::RgbImage img;
    img.width = 4;
    img.height = 2;
    img.rgb.assign(4 * 2 * 3, 200);
    fakes.capture->frame = img;
  }
  // The same file name that the control requests from the capture service; the two must agree for
  // the file checks to mean anything.
  std::filesystem::path shot() const { return dir / "someScreenshot.png"; }
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  // Binary mode keeps the bytes of a picture header unchanged.
  void write_file(const std::string& bytes) const { std::ofstream(shot(), std::ios::binary) << bytes; }

  // Declared first and so destroyed last, after the engine and the fakes that were given its path.
  test_services::TempDir dir;
  engine::Engine e;
  engine::ServicesSystem services;
  engine::services::FakeSet fakes;
  engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
  MyFaceBookTwitterControl* control = nullptr;
  engine::GameObject *fb = nullptr, *tw = nullptr, *fb_knob = nullptr;
  engine::ui::Sprite* fb_back = nullptr;
};

TEST_F(Sharing, TheFourPosts) {
  camera_gives_a_frame();
  build();
  struct Case {
    void (MyFaceBookTwitterControl::*post)();
    SocialNetwork network;
    std::string text, link;
    bool image;
    bool fb_hidden, tw_hidden;
    const char* log_line;
  };
  // Facebook posts carry the store link in its own field, while Twitter posts have it inside the
  // text and leave the field empty. The blank at the end of the Facebook texts is part of the
  // expected value.
  const Case cases[] = {
      {&MyFaceBookTwitterControl::PostFaceBookMessageOnly, SocialNetwork::Facebook,
       "Playing Dunebrawl from Kestrovane ", kStore, false, false, false,
       "Posted FaceBook Status Update without image"},
      {&MyFaceBookTwitterControl::PostFaceBookMessageLinkImage, SocialNetwork::Facebook,
       "Playing Dunebrawl from Kestrovane at ", kStore, true, true, false, "Posted FaceBook Status Update with image"},
      {&MyFaceBookTwitterControl::PostTwitterStatusUpdate, SocialNetwork::Twitter,
       "Playing Dunebrawl from Kestrovane at " + kStore + " 0.016666668", "", false, false, true,
       "Posted Twitter Status Update"},
      {&MyFaceBookTwitterControl::PostTwitterStatusWithImage, SocialNetwork::Twitter,
       "Dunebrawl from Kestrovane at " + kStore, "", true, false, true, "Posted Twitter Status Update with image"},
  };
  for (const Case& c : cases) {
    // The preceding case hid one of the pop-ups, so both are shown again to prove which one this
    // post hides.
    fb->set_active(true);
    tw->set_active(true);
    fakes.sharing->posts.clear();
    engine::log::Capture log;
    std::invoke(c.post, *control);
    // Checked before any frame runs: the pop-up must close during the call, not when the post goes
    // out.
    EXPECT_EQ(fb->active_self(), !c.fb_hidden) << c.log_line;
    EXPECT_EQ(tw->active_self(), !c.tw_hidden) << c.log_line;
    // Long enough for the 1 s wait of the picture posts; the text posts are held to the same
    // checks.
    e.run_for(1.2f, kFrame);
    ASSERT_EQ(fakes.sharing->posts.size(), 1u) << c.log_line;
    const auto& p = fakes.sharing->posts[0];
    EXPECT_EQ(p.network, c.network) << c.log_line;
    EXPECT_EQ(p.text, c.text) << c.log_line;
    EXPECT_EQ(p.link, c.link) << c.log_line;
    // Stops the test here on a mismatch, because the picture is read through the optional just
    // below.
    ASSERT_EQ(p.image.has_value(), c.image) << c.log_line;
    if (c.image) {
      EXPECT_EQ(p.image->width, 4);
      EXPECT_EQ(p.image->height, 2);
    }
    EXPECT_EQ(log.count(c.log_line), 1u) << c.log_line;
  }
}

TEST_F(Sharing, TheFrameTimeIsWrittenInItsShortestFormAfterABlank) {
  // The shortest digits that read back as the same float are expected, so 0.016f must not appear
  // with its long tail of further decimals.
  EXPECT_EQ(MyFaceBookTwitterControl::twitter_status(0.016f),
            "Playing Dunebrawl from Kestrovane at " + kStore + " 0.016");
  EXPECT_EQ(MyFaceBookTwitterControl::twitter_status(0.5f), "Playing Dunebrawl from Kestrovane at " + kStore + " 0.5");
}

TEST_F(Sharing, AnImagePostTakesOnlyThisCapturesFile) {
  struct Case {
    const char* name;
    bool camera;      // the capture is written
    const char* old;  // a file there before the request ("" none)
    bool posted;
    const char* log;
  };
  // The old file must give the same refusal as no file at all; finding something under the right
  // name is not enough.
  const Case cases[] = {
      {"this capture", true, "", true, "Posted FaceBook Status Update with image"},
      {"no file", false, "", false, "does not exist on disk. Aborting attempting to post it."},
      {"only an old file", false, "old", false, "does not exist on disk. Aborting attempting to post it."},
  };
  for (const Case& c : cases) {
    fakes.capture->frame.reset();
    if (c.camera) camera_gives_a_frame();
    // A picture from an earlier case would otherwise turn "no file" into "only an old file".
    std::filesystem::remove(shot());
    if (c.old[0]) {
      camera_gives_a_frame();
      // The old file is made by a real capture, so it is a valid picture and a refusal can only be
      // about its age. The frame is then taken away, so the post's own request writes nothing.
      fakes.capture->request_capture("someScreenshot.png");
      fakes.capture->end_of_frame();
      ASSERT_TRUE(std::filesystem::exists(shot()));
      fakes.capture->frame.reset();
    }
    build();
    fakes.sharing->posts.clear();
    engine::log::Capture log;
    control->PostFaceBookMessageLinkImage();
    // At 0.9 s nothing may have been sent; the next run reaches 1.2 s, past the wait.
    e.run_for(0.9f, kFrame);
    EXPECT_TRUE(fakes.sharing->posts.empty()) << c.name;  // not before the 1 s wait
    e.run_for(0.3f, kFrame);
    EXPECT_EQ(fakes.sharing->posts.size(), c.posted ? 1u : 0u) << c.name;
    EXPECT_EQ(log.count(c.log), 1u) << c.name;
    if (!c.posted) {
      EXPECT_EQ(log.count("problem no photo found"), 1u) << c.name;
      EXPECT_EQ(log.count("Posted"), 0u) << c.name;
    }
    e.destroy(&control->game_object());
    e.step(kFrame);
  }
}

TEST_F(Sharing, AFileThatIsNoPicturePostsNothingWithOneErrorLine) {
  // A PNG header whose picture data is missing: the header reads, the decode fails.
  engine::services::RgbImage img{4, 2, std::vector<std::uint8_t>(24, 9)};
  const std::vector<std::uint8_t> png = engine::services::encode_png(img);
  // A PNG starts with an 8-byte signature and a 25-byte header chunk, together 33 bytes, so the
  // cut falls just before the next chunk.
  const std::string header_only(png.begin(), png.begin() + 33);
  // The first text has the signature but no valid header; the second has a valid header with junk
  // behind it, so it fails later, at decoding.
  for (const std::string& bytes : {std::string("\x89PNG\r\n\x1a\nnot really a picture"), header_only + "junk"}) {
    build();
    // The capture is lost (no frame); a broken file appears in its place before the wait ends.
    control->PostTwitterStatusWithImage();
    e.step(kFrame);
    // Written after the request and before the wait ends, so the file counts as this capture's and
    // the post goes on to read it.
    write_file(bytes);
    engine::log::Capture log;
    e.run_for(1.2f, kFrame);
    EXPECT_TRUE(fakes.sharing->posts.empty());
    std::size_t errors = 0;
    // Error lines are counted by level and not by text, so a second error with any wording would
    // fail the test.
    for (const auto& l : log.lines()) errors += l.level == engine::log::Level::Error;
    EXPECT_EQ(errors, 1u) << bytes.size();
    EXPECT_EQ(log.count("Posted"), 0u);
    e.destroy(&control->game_object());
    e.step(kFrame);
  }
}

TEST_F(Sharing, TheSwitchesFlipBetweenRedAndGreen) {
  build();
  control->ToggleFaceBookPublish();
  EXPECT_FALSE(control->CanPublishFaceBook);
  EXPECT_EQ(fb_knob->transform().local_position(), engine::Vec3(-20, 0, 0));
  EXPECT_EQ(fb_back->color, engine::Color(1, 0, 0, 1));
  control->ToggleFaceBookPublish();
  EXPECT_TRUE(control->CanPublishFaceBook);
  EXPECT_EQ(fb_knob->transform().local_position(), engine::Vec3(20, 0, 0));
  EXPECT_EQ(fb_back->color, engine::Color(0, 1, 0, 1));
  // The Twitter switch works without its scene objects; posts ignore both switches.
  control->ToggleTwitterPublish();
  EXPECT_FALSE(control->CanPublishTwitter);
  // Turns Facebook off as well, so both switches are off when the two text posts are made, and
  // both must still go out.
  control->ToggleFaceBookPublish();
  control->PostFaceBookMessageOnly();
  control->PostTwitterStatusUpdate();
  EXPECT_EQ(fakes.sharing->posts.size(), 2u);
}

TEST_F(Sharing, TwitterSignsInOnlyWithTheSwitchOnAndTheShareSheet) {
  for (bool on : {true, false})
    for (bool sheet : {true, false}) {
      // The sign-in is stored in the prefs, so a leftover key from an earlier combination would
      // spoil the check that nothing was written.
      engine::prefs().delete_all();
      fakes.sharing->twitter_available = sheet;
      build();
      // The switch starts on, so one flip turns it off.
      if (!on) control->ToggleTwitterPublish();
      control->StartTwitter();
      EXPECT_EQ(control->AuthintecatedTW, on && sheet) << on << sheet;
      EXPECT_EQ(engine::prefs().has_key(keys::AuthintecatedTW), on && sheet) << on << sheet;
      e.destroy(&control->game_object());
      e.step(kFrame);
    }
}

TEST_F(Sharing, AFacebookSignInNeedsTheComposerAndASecondOneEndsAtOnce) {
  // Without the composer the sign-in must leave both the flag and the stored key unset, even with
  // the switch on.
  fakes.sharing->facebook_available = false;
  build();
  control->StartFaceBook();
  EXPECT_FALSE(control->AuthintecatedFB);
  EXPECT_FALSE(engine::prefs().has_key(keys::AuthintecatedFB));
  e.destroy(&control->game_object());
  e.step(kFrame);

  fakes.sharing->facebook_available = true;
  build();
  control->ToggleFaceBookPublish();  // switch off: nothing happens
  control->StartFaceBook();
  EXPECT_FALSE(control->AuthintecatedFB);
  control->ToggleFaceBookPublish();
  // The same sign-in is reached through another entry point; it succeeds now that the switch is on
  // and the composer is there.
  control->LoginGetReadPermissions();
  EXPECT_TRUE(control->AuthintecatedFB);
  EXPECT_EQ(engine::prefs().get_int(keys::AuthintecatedFB), 1);
  // With the key deleted while the control still counts as signed in, a second sign-in that ran
  // through would write it back and be caught.
  engine::prefs().delete_key(keys::AuthintecatedFB);
  engine::log::Capture log;
  control->StartFaceBook();
  EXPECT_EQ(log.count("login with publish permissions"), 0u);
  EXPECT_FALSE(engine::prefs().has_key(keys::AuthintecatedFB));  // nothing written again
}

TEST_F(Sharing, CaptureOnlyOperationsLookForTheFileAfterTheirWait) {
  build();
  struct Case {
    void (MyFaceBookTwitterControl::*op)();
    bool camera;
    const char* line;
  };
  // The first row has a camera frame, so the file left by write_file() is replaced by a new
  // capture and found. In the other rows it stays old and must count as missing.
  const Case cases[] = {
      {&MyFaceBookTwitterControl::PostTwitterWithImageComposer, true, "Screenshot saved for the Twitter composer"},
      {&MyFaceBookTwitterControl::PostTwitterWithImageComposer, false, "problem no photo found"},
      {&MyFaceBookTwitterControl::ShareScreenShot, false, "there is no screenshot avaialable at path: "},
      {&MyFaceBookTwitterControl::ShareScreenShotText, false, "there is no screenshot avaialable at path: "},
  };
  control->StartTwitter();
  for (const Case& c : cases) {
    fakes.capture->frame.reset();
    if (c.camera) camera_gives_a_frame();
    // An earlier capture's file, which must not count for this one.
    write_file("old");
    engine::log::Capture log;
    std::invoke(c.op, *control);
    // The request is made during the call itself; only the look for the file waits.
    EXPECT_EQ(fakes.capture->requests.back(), "someScreenshot.png");
    e.run_for(0.9f, kFrame);
    EXPECT_EQ(log.count(c.line), 0u) << c.line;
    e.run_for(0.3f, kFrame);
    EXPECT_EQ(log.count(c.line), 1u) << c.line;
  }
  EXPECT_TRUE(fakes.sharing->posts.empty());
  // The Facebook composer without a possible sign-in captures nothing.
  fakes.sharing->facebook_available = false;
  // A fresh control is built so that no sign-in state from the cases above can let the composer
  // through.
  e.destroy(&control->game_object());
  e.step(kFrame);
  build();
  // The number of requests is compared before and after, since the cases above have already left
  // some in the list.
  const std::size_t requests = fakes.capture->requests.size();
  control->ShowFaceBookComposerScreenShot();
  EXPECT_EQ(fakes.capture->requests.size(), requests);
}

TEST_F(Sharing, TheButtonsSetTheirStatusHideTheirPopUpAndPost) {
  build();
  engine::ui::Label* label = engine::ui::add_widget<engine::ui::Label>(ui.parent(), "CurMessageLabel", {0, 0});
  auto* pop = engine::ui::add_widget<engine::ui::Panel>(ui.parent(), "FaceBookPopup", {0, 0});
  auto* other = engine::ui::add_widget<engine::ui::Panel>(ui.parent(), "TwitterPopup", {0, 0});
  pop->hide();
  other->hide();
  auto* opener = e.create_object("Open")->add_component<FaceBookTwitterOnClick>();
  opener->FaceBookPopup = &pop->game_object();
  opener->TwitterPopup = &other->game_object();
  // Of the two pop-ups, which are both hidden at first, this opener must show the Facebook one
  // alone.
  opener->OnClick();
  EXPECT_TRUE(pop->shown());
  EXPECT_FALSE(other->shown());

  // The button sits directly under the pop-up, because a post button hides its parent object; that
  // is why the pop-up disappears after the click.
  auto* b = engine::ui::add_widget<engine::ui::Button>(pop->transform(), "AppDownload", {0, 0});
  auto* post = b->game_object().add_component<FaceBookTwitterOnClickAppDownload>();
  post->FbTwController = control;
  post->CurMessageLabel = label;
  b->game_object().send("OnClick");
  // Status texts are compared letter by letter, so the spelling here has to match the one in the
  // component.
  EXPECT_EQ(label->text(), "Sharing Proccessd...");
  EXPECT_FALSE(pop->shown());
  ASSERT_EQ(fakes.sharing->posts.size(), 1u);
  EXPECT_EQ(fakes.sharing->posts[0].network, SocialNetwork::Facebook);

  struct Case {
    // Each entry adds another button type but returns the common base, so one loop can wire and
    // click them all.
    std::function<FaceBookTwitterPostButton*(engine::GameObject&)> add;
    const char* status;
  };
  const Case cases[] = {
      {[](engine::GameObject& g) { return g.add_component<FaceBookTwitterOnClickScreenShot>(); },
       "Sharing Proccessed..."},
      {[](engine::GameObject& g) { return g.add_component<FaceBookTwitterOnClickStatus>(); }, "Status Proccessed..."},
      {[](engine::GameObject& g) { return g.add_component<FaceBookTwitterOnClickTweet>(); }, "Tweet Proccessed..."},
  };
  for (const Case& c : cases) {
    engine::GameObject* holder = e.create_object("Holder");
    engine::GameObject* g = e.create_object("Button");
    // The holder takes the place of a pop-up: it must be hidden by the click, as the parent of the
    // button.
    g->transform().set_parent(&holder->transform());
    FaceBookTwitterPostButton* p = c.add(*g);
    p->FbTwController = control;
    p->CurMessageLabel = label;
    g->send("OnClick");
    EXPECT_EQ(label->text(), c.status);
    EXPECT_FALSE(holder->active_self()) << c.status;
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// On the desktop set: the screenshot post lands in the outbox with its picture.
TEST(SharingOnTheDesktop, AScreenshotPostAppearsInTheOutboxWithItsPicture) {
  // Uses the local services instead of the fakes, with the database in memory and both folders
  // under a temporary directory, so nothing is left in the player's own files.
  engine::prefs_use_memory();
  test_services::TempDir dir;
  engine::services::ServiceSettings settings;
  settings.database = ":memory:";
  settings.outbox = dir / "outbox";
  settings.captures = dir / "captures";
  // The lowest hashing cost keeps the set-up quick; no password is checked in this test.
  settings.password_cost = engine::services::PasswordCost::minimum();
  engine::services::install(engine::services::Services::local(settings));
  // The grabber can be set only on the local capture class, so the general service is cast to it
  // and the test stops if another kind is installed.
  auto* capture = dynamic_cast<engine::services::LocalScreenCapture*>(engine::services::current().capture.get());
  ASSERT_NE(capture, nullptr);
  // Takes the place of the renderer: 8 by 4 pixels with three bytes each make the 96 bytes.
  capture->set_grabber([] {
    return std::optional<engine::services::RgbImage>(
        engine::services::RgbImage{8, 4, std::vector<std::uint8_t>(96, 120)});
  });
  {
    // The engine lives in an inner block, so it is gone before the outbox is read and the services
    // are reset.
    engine::Engine e;
    engine::ServicesSystem services;
    e.add_system(&services);
    // No pop-ups or switches are attached, so the post must work without its scene objects.
    auto* control = e.create_object("MyFaceBookTwitterControl")->add_component<MyFaceBookTwitterControl>();
    e.step(kFrame);
    control->PostTwitterStatusWithImage();
    e.run_for(1.2f, kFrame);
    // The system is destroyed before the engine at the end of the block, so it has to be removed
    // first.
    e.remove_system(&services);
  }
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "outbox")) entries.push_back(entry.path());
  // One post makes one entry, a folder holding the text and the picture; the size is checked
  // before the first entry is used.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(entries[0] / "image.png"));
  std::ifstream post(entries[0] / "post.txt");
  // The extra parentheses around the first iterator keep this line from being read as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(post)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Dunebrawl from Kestrovane at " + kStore), std::string::npos);
  engine::services::reset();
}

}  // namespace
}  // namespace game
