// The screens the platform services draw: the video overlay with its skip button, the bottom
// banner, the game-services lists and dialogs, the sign-in notice, and their hook-up to the
// frame loop and the renderer. Buttons are pressed through the UI's pointer feed.
#include "engine/app/services_screens.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "engine/app/runner.hpp"
#include "engine/app/services_system.hpp"
#include "engine/core/paths.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/device.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "tests/engine/services/temp_dir.hpp"

namespace engine {
namespace {

namespace svc = services;
using ui::PointerPhase;
using ui::Rect;

// The frame size in pixels. The height also turns top-left points into the pointer's bottom-left
// ones and fixes the banner height the tests expect.
constexpr float kW = 1280, kH = 720;
// Sixty calls of frame() make one second of game time.
constexpr float kDt = 1.0f / 60.0f;

// The local services in a temporary data folder, an engine with the services and their
// screens as the runner sets them up, and a scripted pointer.
class ServicesScreensTest : public testing::Test {
 protected:
  // The order matters: the data folder points at the temporary one before the services are built,
  // and the services system joins the engine before the screens that show its services are made.
  // The captures and outbox entries that tests look for are then found under dir. The store is in
  // memory, so each test starts without scores or achievements.
  void SetUp() override {
    input.size = {kW, kH};
    set_data_folder(dir.path());
    svc::ServiceSettings settings;
    settings.database = ":memory:";
    settings.password_cost = svc::PasswordCost::minimum();
    settings.video_seconds = 3;
    svc::install(svc::Services::local(settings));
    services_system = std::make_unique<ServicesSystem>();
    eng.add_system(services_system.get());
    screens = std::make_unique<ServicesScreens>(eng);
  }
  // Takes things down in the reverse order of SetUp. The services and the data folder belong to
  // the whole process, not to the fixture, so both are put back here; otherwise the next test
  // would start with this one's services and a folder that is gone.
  void TearDown() override {
    screens.reset();
    services_system.reset();
    svc::reset();
    set_data_folder({});
  }

  // Casting to a reference throws if another implementation is installed, so a wrong set-up fails
  // at once and not through a null pointer later.
  svc::LocalVideoAds& video() { return dynamic_cast<svc::LocalVideoAds&>(*svc::current().video); }
  svc::LocalGameServices& game() { return dynamic_cast<svc::LocalGameServices&>(*svc::current().game); }
  svc::LocalGameCenter& center() { return dynamic_cast<svc::LocalGameCenter&>(*svc::current().game_center); }

  void frame() { eng.step(kDt); }
  // Down at a top-left point in one frame, up in the next.
  void tap(Vec2 top_left) {
    // The feed counts y from the bottom and the screens count it from the top. A tap 50 pixels
    // below the top edge is sent as 720 - 50 = 670.
    const Vec2 p{top_left.x, kH - top_left.y};
    input.touch(0, PointerPhase::Began, p);
    frame();
    input.touch(0, PointerPhase::Ended, p);
    frame();
  }
  // Returns a pointer into the screens' own item list, or null if no such button is shown. Use it
  // before the next frame, as that may change the list; press() reads the centre before tap()
  // steps the engine.
  const ScreenItem* button(const std::string& id) const {
    for (const ScreenItem& i : screens->items())
      if (i.kind == ScreenItem::Kind::Button && i.id == id) return &i;
    return nullptr;
  }
  // The whole text must match, so "3" is not found inside a longer line. Button labels count as
  // text, boxes do not.
  bool shows_text(const std::string& text) const {
    for (const ScreenItem& i : screens->items())
      if (i.kind != ScreenItem::Kind::Box && i.text == text) return true;
    return false;
  }
  void press(const std::string& id) {
    const ScreenItem* b = button(id);
    // A fatal check in a helper leaves only the helper. The calling test goes on without a tap,
    // and its own checks then fail too.
    ASSERT_NE(b, nullptr) << "no " << id << " button";
    tap(b->rect.center());
  }

  // Members are destroyed from the bottom up, so this order is part of the set-up: the engine goes
  // before the input scope, the scope before the input it refers to, and the folder last.
  test_services::TempDir dir;
  ui::ScriptedInput input;
  ui::InputSourceScope scope{input};
  Engine eng;
  std::unique_ptr<ServicesSystem> services_system;
  std::unique_ptr<ServicesScreens> screens;
};

// What the game reads of the feed each frame.
struct FeedReader : Behaviour {
  std::string typed;
  int touches = 0;
  // typed gathers the text of all frames while touches holds only the latest count, so a test can
  // see whether any text ever got through.
  void update() override {
    typed += ui::InputFeed::typed_text();
    touches = ui::InputFeed::touch_count();
  }
};

// Solid quads of the 2D list covering exactly `r` (top-left pixels).
int quads_at(const std::vector<Draw2DQuad>& quads, const Rect& r) {
  // Corner 0 is the top left and corner 2 the bottom right. The comparison is exact, which works
  // for rectangles on whole pixels.
  int n = 0;
  for (const Draw2DQuad& q : quads)
    if (q.fill == Draw2DQuad::Fill::Solid && q.corners[0] == Vec2(r.x, r.y) &&
        q.corners[2] == Vec2(r.x + r.width, r.y + r.height))
      ++n;
  return n;
}
int quads_at(const Rect& r) { return quads_at(Draw2DList::gui().quads(), r); }

TEST_F(ServicesScreensTest, OverlayCountsDownAndItsSkipButtonEndsTheVideoSkipped) {
  std::vector<svc::ShowResult> results;
  video().show(svc::kRewardedPlacement, [&](svc::ShowResult r) { results.push_back(r); });
  frame();
  EXPECT_TRUE(shows_text("3"));
  EXPECT_EQ(quads_at({0, 0, kW, kH}), 1) << "one full-screen dark cover";
  // The first frame and these sixty make 61/60 s, leaving about 1.98 s of the 3. The overlay
  // rounds up, so it reads "2".
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_TRUE(shows_text("2"));
  EXPECT_FALSE(shows_text("3"));
  // press() steps two frames, down and up, and the callback has already run when it returns. The
  // items disappear only with the frame after that.
  press("skip");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], svc::ShowResult::Skipped);
  frame();
  EXPECT_TRUE(screens->items().empty()) << "nothing is drawn once the video is over";
}

TEST_F(ServicesScreensTest, OverlayIsDrawnAboveTheGameAndTakesItsTouches) {
  ui::UiRootParts ui_root = ui::make_ui_root(eng);
  auto* under = ui::add_widget<ui::Button>(ui_root.parent(), "Under");
  // Filling the screen means any tap the overlay lets through would raise the click count,
  // wherever it lands.
  under->size = {1280, 720};  // the whole screen
  // Without the overlay a tap reaches the game's button: the control case.
  tap({kW - 100, 50});
  ASSERT_EQ(under->click_count(), 1u);

  // A finger holds the game's button when the video starts...
  input.touch(1, PointerPhase::Began, {300, 300});
  frame();
  ASSERT_TRUE(under->pressed());
  std::vector<svc::ShowResult> results;
  video().show(svc::kRewardedPlacement, [&](svc::ShowResult r) { results.push_back(r); });
  // The finger moves ten pixels and stays over the button, so the button can only lose its pressed
  // state because the overlay took the pointer away.
  input.touch(1, PointerPhase::Moved, {310, 300});
  frame();
  EXPECT_FALSE(under->pressed()) << "the held finger is let go of";
  input.touch(1, PointerPhase::Ended, {310, 300});
  frame();
  // Typing and finger counts are the overlay's too while it shows.
  auto* reader = eng.create_object("Reader")->add_component<FeedReader>();
  // Text and a finger count are put into the source while the video shows; the reader, an ordinary
  // behaviour in the same engine, must see neither.
  input.text = "x";
  input.touches = 1;
  frame();
  EXPECT_EQ(reader->typed, "");
  EXPECT_EQ(reader->touches, 0);
  input.touches = 0;
  // ...and the tap on skip goes to the overlay only.
  press("skip");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], svc::ShowResult::Skipped);
  EXPECT_EQ(under->click_count(), 1u);
  input.text = "y";
  frame();
  // Exactly "y" also shows that the "x" typed during the video was dropped and not handed over
  // late.
  EXPECT_EQ(reader->typed, "y") << "the game types again once the video is over";

  // Drawn above the game: in the 2D list the overlay's cover comes after the game's button.
  video().show(svc::kRewardedPlacement, nullptr);
  frame();
  const auto& quads = Draw2DList::gui().quads();
  int button_at = -1, cover_at = -1;
  // Both quads cover the whole screen, so corners cannot tell them apart and colour has to: nearly
  // opaque with very little red is the cover, anything else of that size is the button. The first
  // button quad and the last cover quad are kept, and a higher index means drawn later.
  for (std::size_t i = 0; i < quads.size(); ++i) {
    if (quads[i].corners[0] != Vec2(0, 0) || quads[i].corners[2] != Vec2(kW, kH)) continue;
    if (quads[i].color.a > 0.9f && quads[i].color.r < 0.1f)
      cover_at = static_cast<int>(i);
    else if (button_at < 0)
      button_at = static_cast<int>(i);
  }
  ASSERT_GE(button_at, 0);
  EXPECT_GT(cover_at, button_at);
}

TEST_F(ServicesScreensTest, BannerIsDrawnEveryFrameOnceCreatedAndNeverStacked) {
  // Measured from the top left, the banner covers y from 670 to 720 over the full width.
  const Rect banner{0, kH - 50, kW, 50};  // adaptive height of a 720-pixel screen
  frame();
  EXPECT_EQ(quads_at(banner), 0);
  svc::BannerAds& ads = *svc::current().banner;
  EXPECT_TRUE(ads.create_bottom_banner("unit-a"));
  // The second request is refused while the first banner stands. The count of one in each of the
  // three frames below also shows that quads from earlier frames do not pile up.
  EXPECT_FALSE(ads.create_bottom_banner("unit-b"));
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_EQ(quads_at(banner), 1) << "frame " << i;
  }
  // Not modal: the game's input under it is untouched.
  EXPECT_FALSE(services_screen_is_modal());
}

TEST_F(ServicesScreensTest, GameScreensListTheirRowsAndCloseOnTheirButton) {
  struct Case {
    const char* name;
    bool second_platform;
    bool boards;
    std::vector<std::string> texts;
  };
  // texts holds what must be on the screen, not all of it. The second-platform rows expect the
  // values reported through the other platform's service.
  const Case cases[] = {
      {"achievements", false, false, {"Achievements", "big_air", "45.5%", "first_crush", "100%", "near", "99.9%"}},
      {"boards", false, true, {"Leaderboards", "arena", "1200", "race", "98"}},
      {"second platform achievements", true, false, {"Achievements", "big_air", "45.5%"}},
      {"second platform boards", true, true, {"Leaderboards", "arena", "1200"}},
  };
  // Both platforms' forms share the one store.
  game().report_achievement("first_crush", 100);
  game().report_achievement("big_air", 45.5);
  // Rounded to one decimal, 99.96 would read 100.0; the list has to cut it down to 99.9.
  game().report_achievement("near", 99.96);  // not yet unlocked: must not read 100%
  game().report_score("arena", 1200);
  game().report_score("race", 98);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each platform has its own screen state. The test keeps the one it opened, so that it checks
    // the closing on the same one.
    svc::LocalGameScreens& lists = c.second_platform ? center().screens() : game().screens();
    if (c.second_platform)
      c.boards ? center().show_leaderboards() : center().show_achievements();
    else
      c.boards ? game().show_leaderboards() : game().show_achievements();
    frame();
    for (const std::string& t : c.texts) EXPECT_TRUE(shows_text(t)) << t;
    EXPECT_TRUE(services_screen_is_modal());
    press("close");
    EXPECT_EQ(lists.screen(), svc::GameScreen::None);
    // The state changes with the press, but the drawn items follow at the next frame, so the
    // button is looked for only after it.
    frame();
    EXPECT_EQ(button("close"), nullptr);
  }
}

TEST_F(ServicesScreensTest, LongListsEndWithHowManyMoreThereAre) {
  // Adding 100 gives every name three digits, so the boards have the same order by text as by
  // number: board100 comes first and board139 last.
  for (int i = 0; i < 40; ++i) game().report_score("board" + std::to_string(100 + i), i);
  game().show_leaderboards();
  frame();
  EXPECT_TRUE(shows_text("board100"));
  EXPECT_FALSE(shows_text("board139"));
  bool more = false;
  // rfind with position 0 can only match at the start, so this asks whether the text begins with
  // "and ".
  for (const ScreenItem& i : screens->items()) more = more || i.text.rfind("and ", 0) == 0;
  EXPECT_TRUE(more);
  EXPECT_NE(button("close"), nullptr);
}

TEST_F(ServicesScreensTest, DialogsReportTheAnswerOfTheButtonPressed) {
  struct Case {
    bool invitation;
    const char* button;
    bool sent;
  };
  const Case cases[] = {{true, "send", true}, {true, "cancel", false}, {false, "send", true}, {false, "cancel", false}};
  std::vector<bool> answers;
  // Only invitations report through this event. The friend-request rows are judged by their screen
  // closing and by the outbox alone.
  game().invitation_result.subscribe([&](bool sent) { answers.push_back(sent); });
  // Counts the entries in the outbox. The error code keeps a folder that does not exist yet from
  // throwing: ec is set, the loop never starts and the count is 0.
  auto outbox_entries = [&] {
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir / "outbox", ec);
         !ec && it != std::filesystem::directory_iterator(); ++it)
      ++n;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.invitation ? "invitation " : "friend request ") + c.button);
    answers.clear();
    // Entries from earlier rows stay in the folder, so each row compares with its own starting
    // count. From an empty outbox the counts after the four rows are 1, 1, 2 and 2: a cancelled
    // dialog must add nothing.
    const std::size_t before = outbox_entries();
    if (c.invitation)
      game().open_invitation({"Race me", "Beat my time in the dunes", "https://example.org/join", "Invite"});
    else
      center().send_friend_request();
    frame();
    EXPECT_TRUE(shows_text(c.invitation ? "Race me" : "Friend request"));
    if (c.invitation) {
      EXPECT_TRUE(shows_text("Invite")) << "the call to action names the send button";
    }
    press(c.button);
    frame();  // the invitation's answer arrives from the next update
    if (c.invitation) {
      ASSERT_EQ(answers.size(), 1u);
      EXPECT_EQ(answers[0], c.sent);
      EXPECT_EQ(game().screens().screen(), svc::GameScreen::None);
    } else {
      EXPECT_EQ(center().screens().screen(), svc::GameScreen::None);
    }
    EXPECT_EQ(outbox_entries(), before + (c.sent ? 1 : 0));
    EXPECT_EQ(button("send"), nullptr);
  }
}

TEST_F(ServicesScreensTest, SecondPlatformSignInShowsANoticeForAFewSeconds) {
  frame();
  EXPECT_FALSE(shows_text("Signed in"));
  center().authenticate();
  frame();  // signed in at this frame's end
  frame();
  EXPECT_TRUE(shows_text("Signed in"));
  EXPECT_FALSE(services_screen_is_modal());
  // The extra 0.2 s carries the run clearly past the end of the notice, so the check does not hang
  // on the exact frame at which it goes.
  eng.run_for(kSignInNoticeSeconds + 0.2, kDt);
  EXPECT_FALSE(shows_text("Signed in"));
}

// A device with a fixed two-pixel picture and a software renderer's name.
class PictureDevice final : public Device {
 public:
  // llvmpipe is Mesa's software rasterizer. The quality check at the end of the next test depends
  // on this name being recognised as one.
  std::string renderer_name() const override { return "llvmpipe (LLVM 15.0.6, 256 bits)"; }
  void begin_frame(int, int) override {}
  void set_target(RenderTexture*) override {}
  void set_viewport(int, int, int, int) override {}
  void clear(bool, bool, Color) override {}
  void set_view(const ViewState&, const SceneLighting&) override {}
  void draw(const DrawItem&) override {}
  void blit(const Texture*, RenderTexture*, const Material*, int) override {}
  void draw_quads(RenderTexture*, const Material&, int, const std::vector<QuadVertex>&) override {}
  void draw_2d(const Draw2DList&, int, int) override {}
  // Gives the same red and blue pixel whatever was drawn and whichever target is asked for, so the
  // expected bytes are known in advance.
  bool read_pixels(const RenderTexture*, Image& out) override {
    out.width = 2;
    out.height = 1;
    out.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    return true;
  }
  bool supports(const Shader&) override { return true; }
  void end_frame() override {}
};

TEST_F(ServicesScreensTest, TheRendererFeedsTheCaptureAndNamesItselfToTheQualityDetector) {
  EXPECT_FALSE(grab_rendered_frame()) << "no renderer, no frame";
  PictureDevice device;
  RenderSystem renderer(eng, device);
  connect_services_to_renderer(renderer);

  const std::optional<svc::RgbImage> grabbed = grab_rendered_frame();
  ASSERT_TRUE(grabbed);
  EXPECT_EQ(grabbed->width, 2);
  // The alpha bytes are dropped: eight RGBA bytes become six RGB ones, red and then blue.
  EXPECT_EQ(grabbed->rgb, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255}));
  // This only places the request. The picture is taken and written in the course of the following
  // frame, so the file is read after it.
  ASSERT_TRUE(svc::current().capture->request_capture("shot.png"));
  frame();
  const std::string png = test_services::read_file(dir / "captures" / "shot.png");
  // The length is checked first because substr throws when it starts past the end. A PNG file
  // begins with an eight-byte signature whose second to fourth bytes spell "PNG".
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");

  svc::MachineInfo machine = svc::read_machine();
  // The expected level comes from the machine the test runs on with only the renderer name
  // replaced, so the comparison holds on any host.
  machine.renderer = device.renderer_name();
  EXPECT_EQ(svc::current().quality->rate().level, svc::rate_machine(machine).level);
  EXPECT_LE(svc::current().quality->rate().level, 1) << "a software renderer holds the level down";
}

TEST(ServicesScreensInTheRunner, HeadlessRunDrawsTheBannerIntoTheTwoDList) {
  // The run's engine, its screen and its 2D list go with the run: a system added by the scene
  // keeps the last frame's list and screen height.
  struct KeepLastFrame final : EngineSystem {
    std::vector<Draw2DQuad> quads;
    int width = 0, height = 0;
    // Copies the quads by value and overwrites them every frame, so after the run they are those
    // of the last frame.
    void frame_end() override {
      quads = Draw2DList::gui(*attached_engine()).quads();
      width = Screen::width();
      height = Screen::height();
    }
  } kept;
  SceneRegistry registry;
  registry.add("Menu", 0, [&kept](Engine& e) {
    // The engine is given a pointer to a local of the test, which is sound because kept is
    // declared before run() is called and outlives it.
    e.add_system(&kept);
    svc::current().banner->create_bottom_banner("menu-banner");
  });
  RunOptions o;
  o.headless = true;
  o.scene = "Menu";
  o.seconds = 0.1;
  std::ostringstream out;
  ASSERT_EQ(run(o, registry, out), 0) << out.str();
  const float w = static_cast<float>(kept.width), h = static_cast<float>(kept.height);
  // The run chooses its own screen size, so the banner's height is worked out from the recorded
  // one and not written down as a number.
  const float bh = static_cast<float>(svc::adaptive_banner_height(kept.height));
  EXPECT_EQ(quads_at(kept.quads, {0, h - bh, w, bh}), 1) << out.str();
  // The run leaves its services installed for the process; clearing them keeps this banner out of
  // later tests.
  svc::reset();
}

// The real window loop under SDL's offscreen driver: a scene with a red box shows a video; the
// capture service takes the frame with the overlay over the box through the renderer's read-back.
TEST(ServicesScreensInTheRunner, WindowDrawsTheOverlayOverTheSceneAndCapturesIt) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
  test_services::TempDir dir;
  set_data_folder(dir.path());
  svc::reset();
  Screen::set_size(640, 360);
  struct Director : Behaviour {
    void start() override { svc::current().video->show(svc::kRewardedPlacement, nullptr); }
    void update() override {
      // At 60 frames a second a run of 0.3 s has about 18 frames, so a request at frame 12 finds
      // the overlay up and leaves frames in which to write the file.
      if (Time::frame_count() == 12) svc::current().capture->request_capture("overlay.png");
    }
  };
  SceneRegistry registry;
  registry.add("Stage", 0, [](Engine& e) {
    GameObject* cam = e.create_object("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().set_position({0, 0, -5});
    auto* c = cam->add_component<Camera>();
    c->clear_flags = CameraClearFlags::SolidColor;
    // The background's red of 0.2 and the box's red of 1 are both above the 0.15 allowed below, so
    // the middle pixel passes only if the cover darkens the scene.
    c->background_color = Color(0.2f, 0.5f, 0.9f, 1);
    GameObject* box = create_primitive(e, PrimitiveType::Cube);
    box->transform().set_local_scale({3, 3, 3});
    auto m = Material::create("Unlit/Internal-Color");
    m->set_color(Color(1, 0, 0, 1));
    box->get_component<MeshRenderer>()->set_shared_material(m);
    e.create_object("Director")->add_component<Director>();
  });
  RunOptions o;
  o.scene = "Stage";
  o.seconds = 0.3;
  // Keeps the run's stored preferences inside the temporary folder.
  o.prefs_file = (dir / "prefs.sqlite3").string();
  std::ostringstream out, err;
  const int code = run(o, registry, out, err);
  // Exit code 2 counts as a window that could not be opened here, so the test is skipped with the
  // reason printed. The skip returns at once, which is why the clean-up comes before it.
  if (code == 2) {
    svc::reset();
    set_data_folder({});
    GTEST_SKIP() << err.str();
  }
  ASSERT_EQ(code, 0) << out.str() << err.str();
  std::string error;
  auto shot = Texture2D::load_png(dir / "captures" / "overlay.png", &error);
  ASSERT_TRUE(shot) << error << "\n" << out.str();
  const Image img = shot->to_image();
  EXPECT_EQ(img.width, Screen::width());
  // The red box in the middle is behind the dark cover; the skip button at the top right is lit.
  const Color middle = img.at(img.width / 2 - 100, img.height / 2 + 60);
  EXPECT_LT(middle.r, 0.15f);
  // The overlay is scaled by the height over 720, held between 0.5 and 3. At 640 by 360 that is
  // 0.5, so the button is sampled at x = 640 - 95 = 545 and y = 15.
  const float s = std::clamp(img.height / 720.0f, 0.5f, 3.0f);
  const Color skip = img.at(static_cast<int>(img.width - 190 * s), static_cast<int>(30 * s));
  EXPECT_GT(skip.r, 0.2f);
  EXPECT_LT(svc::current().quality->rate().level, 2) << "the offscreen GL is Mesa's software renderer";
  // If the variable is set, the picture is copied to that path for a person to look at.
  // Overwriting lets repeated runs use the same path without an error.
  if (const char* keep = std::getenv("DUNEBRAWL_SHOT_OUT"))
    std::filesystem::copy_file(dir / "captures" / "overlay.png", keep,
                               std::filesystem::copy_options::overwrite_existing);
  svc::reset();
  set_data_folder({});
}

}  // namespace
}  // namespace engine
