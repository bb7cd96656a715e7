/*
 * Sends text or a screenshot to Facebook and Twitter through the sharing service, and keeps the
 * switches and sign-in flags for both. A picture post hides its dialogue, requests a capture, and
 * leaves the rest to a routine that waits, checks the file and posts it. The capture file is
 * shared by all the screenshot methods, so each request removes the earlier one first. Sign-in
 * methods return nothing: callers read `AuthintecatedFB` or `AuthintecatedTW` afterwards to learn
 * the result. The remaining handlers only write to the log.
 */
#include "game/menu/social_sharing.hpp"

#include <charconv>
#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/image.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/links.hpp"
#include "game/menu/deck_control.hpp"

namespace game {

namespace {

using engine::services::SocialNetwork;

constexpr float kCaptureWait = 1;  // seconds of game time before the file is looked for
constexpr float kSessionWait = 2;
const engine::Vec3 kKnobOn{-20, 0, 0}, kKnobOff{20, 0, 0};

const char* truth(bool b) { return b ? "True" : "False"; }
std::string quoted(const std::filesystem::path& p) { return engine::escape_control(p.string()); }

}  // namespace

// Asked once per object; the sign-in methods use these stored answers and do not ask the service
// again.
void MyFaceBookTwitterControl::awake() {
  const auto& sharing = *engine::services::current().sharing;
  _canUserUseFacebookComposer = sharing.can_post(SocialNetwork::Facebook);
  _canUseTweetSheet = sharing.can_post(SocialNetwork::Twitter);
}

std::filesystem::path MyFaceBookTwitterControl::screenshot_path() {
  const std::filesystem::path folder = engine::services::current().capture->capture_folder();
  // An empty path means there is no capture folder. Joining the name to an empty folder would
  // instead give a relative path, and callers would look in the working directory.
  if (folder.empty()) return {};
  return folder / std::string(screenshotFilename);
}

std::string MyFaceBookTwitterControl::twitter_status(float frame_seconds) {
  char number[32];
  // `to_chars` writes no terminator and ignores the locale, so the text is built from the pointer
  // pair: 0.02 gives "0.02" everywhere. The shortest form of a float fits well within 32
  // characters.
  const auto end = std::to_chars(number, number + sizeof number, frame_seconds).ptr;  // shortest form
  return "Playing Dunebrawl from Kestrovane at " + std::string(links::kStoreLink) + " " + std::string(number, end);
}

// An earlier file would be taken for this capture's if this one is lost.
void MyFaceBookTwitterControl::request_screenshot() {
  if (const std::filesystem::path path = screenshot_path(); !path.empty()) {
    std::error_code ec;
    // The `error_code` overload does not throw for a failed removal, and a missing file is no
    // error. The capture is requested in either case.
    std::filesystem::remove(path, ec);
  }
  engine::services::current().capture->request_capture(screenshotFilename);
}

// ---- posts

void MyFaceBookTwitterControl::PostFaceBookMessageOnly() {
  engine::services::current().sharing->post_facebook("Playing Dunebrawl from Kestrovane ", links::kStoreLink);
  engine::log::debug("Posted FaceBook Status Update without image");
}

void MyFaceBookTwitterControl::PostFaceBookMessageLinkImage() {
  // Hidden before the capture is requested, so that the dialogue is not in the picture.
  set_shown(FaceBookDialough, false);
  request_screenshot();
  start_routine("post_with_image", post_with_image(Post::FacebookLinkImage));
}

void MyFaceBookTwitterControl::PostTwitterStatusUpdate() {
  engine::services::current().sharing->post_twitter(twitter_status(engine::Time::delta_time()));
  engine::log::debug("Posted Twitter Status Update");
  set_shown(TwitterDialough, false);
}

void MyFaceBookTwitterControl::PostTwitterStatusWithImage() {
  set_shown(TwitterDialough, false);
  request_screenshot();
  start_routine("post_with_image", post_with_image(Post::TwitterImage));
}

// Both picture posts share this routine, and `which` matters only at the end. Each failure before
// that ends it without a post. The routine's locals live on across its waits, so the encoded image
// is still there when it is posted.
engine::Routine MyFaceBookTwitterControl::post_with_image(Post which) {
  co_await engine::wait_seconds(kCaptureWait);
  const std::filesystem::path path = screenshot_path();
  std::error_code ec;
  // An empty path is caught first. The `error_code` overload makes an inaccessible file count as
  // missing instead of throwing out of the routine.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    engine::log::error("The file " + quoted(path) + " does not exist on disk. Aborting attempting to post it.");
    engine::log::debug("problem no photo found");
    co_return;
  }
  std::optional<engine::services::EncodedImage> image = engine::services::load_image_url("file://" + path.string());
  if (!image) co_return;  // the loader has said why
  std::string why;
  // Decoded to prove that the file is a readable picture; what gets posted is the encoded `image`,
  // not this texture. A file that cannot be decoded, such as a partly written one, stops here.
  std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::from_png_bytes(image->png.data(), image->png.size(),
                                                                                 &why);
  if (!texture) {
    engine::log::error("The screenshot " + quoted(path) + " cannot be read (" + engine::escape_control(why) +
                       "); nothing posted");
    co_return;
  }
  // Loading and decoding happen in one frame, and the post goes out at the end of a later one.
  co_await engine::next_frame();
  co_await engine::end_of_frame();
  // Fetched after the waits, so no reference to the service is held while the routine is
  // suspended.
  auto& sharing = *engine::services::current().sharing;
  if (which == Post::FacebookLinkImage) {
    // Facebook takes the link as an argument of its own; the Twitter call below has it in the text
    // and passes an empty one.
    sharing.post_facebook("Playing Dunebrawl from Kestrovane at ", links::kStoreLink, &*image);
    texture.reset();
    engine::log::debug("Posted FaceBook Status Update with image");
  } else {
    sharing.post_twitter("Dunebrawl from Kestrovane at " + std::string(links::kStoreLink), {}, &*image);
    texture.reset();
    engine::log::debug("Posted Twitter Status Update with image");
  }
}

// ---- switches

void MyFaceBookTwitterControl::toggle(bool& on, const Object& knob, const engine::Ref<engine::ui::Sprite>& back) {
  engine::GameObject* k = knob.get();
  engine::ui::Sprite* b = back.get();
  if (on) {
    if (k) k->transform().set_local_position(kKnobOn);
    if (b) b->color = engine::Color::red();
  } else {
    if (k) k->transform().set_local_position(kKnobOff);
    if (b) b->color = engine::Color(0, 1, 0, 1);
  }
  on = !on;
}

void MyFaceBookTwitterControl::ToggleFaceBookPublish() {
  toggle(CanPublishFaceBook, FaceBookCanPublishToggle, FaceBookCanPublishbackColor);
}
void MyFaceBookTwitterControl::ToggleTwitterPublish() {
  toggle(CanPublishTwitter, TwitterCanPublishToggle, TwitterCanPublishbackColor);
}

// ---- sign-ins

void MyFaceBookTwitterControl::StartFaceBook() {
  // With the publish switch off nothing happens, so `AuthintecatedFB` keeps its value and callers
  // that test it give up.
  if (!CanPublishFaceBook) return;
  engine::log::debug(std::string("_canUserUseFacebookComposer is") + truth(_canUserUseFacebookComposer));
  engine::log::debug("Request debugging switched on");
  if (_canUserUseFacebookComposer) {
    engine::log::debug(" We can use Facebook, Initializing FaceBook");
    engine::log::debug("We can use facebook, init after this");
    engine::log::debug("Setting the log-in behaviour next");
  } else {
    engine::log::debug("We can NOT use Facebook, Initializing FaceBook");
    engine::log::debug("We can NOT use facebook");
  }
  engine::log::debug("We can use facebook, Logingetpermissions after this");
  // Called in both cases; `LoginGetPublishPermissions` tests the composer itself and marks nothing
  // when it is unavailable.
  LoginGetPublishPermissions();
}

void MyFaceBookTwitterControl::LoginGetPublishPermissions() {
  if (AuthintecatedFB) return;  // signed in already: flag and key stay as they are
  engine::log::debug("login with publish permissions");
  if (!_canUserUseFacebookComposer) return;  // no sign-in possible here: nothing is marked
  engine::log::debug("Starting couroutine IsLoggedIn()");
  // The stored key and the member are set together, before the routine starts, so a caller can
  // test the flag as soon as this method returns.
  engine::prefs().set_int(keys::AuthintecatedFB, 1);
  AuthintecatedFB = true;
  engine::log::debug("AuthintecatedFB sat to true");
  start_routine("IsLoggedIn", IsLoggedIn());
}

// Tries one sign-in if there is none. The flag is read a second time because `StartFaceBook` has
// no other way to report its result.
void MyFaceBookTwitterControl::LoginGetReadPermissions() {
  if (!AuthintecatedFB) {
    StartFaceBook();
    if (!AuthintecatedFB) return;
  }
  engine::log::debug("login with read permissions");
  LoginGetPublishPermissions();
}

void MyFaceBookTwitterControl::StartTwitter() {
  // Needs both the player's switch and the answer stored by `awake`; otherwise flag and key stay
  // as they are.
  if (!(CanPublishTwitter && _canUseTweetSheet)) return;
  engine::prefs().set_int(keys::AuthintecatedTW, 1);
  AuthintecatedTW = true;
}

// ---- screenshots without a post

void MyFaceBookTwitterControl::ShowFaceBookComposerScreenShot() {
  if (!AuthintecatedFB) {
    StartFaceBook();
    if (!AuthintecatedFB) return;
  }
  request_screenshot();
  start_routine("WaitandProceed", WaitandProceed());
}

void MyFaceBookTwitterControl::PostTwitterWithImageComposer() {
  if (!AuthintecatedTW) {
    StartTwitter();
    if (!AuthintecatedTW) return;
  }
  request_screenshot();
  start_routine("WaitandProceed", WaitandProceed());
  // `true` selects the composer's messages: this routine logs whether the file is there, while
  // `WaitandProceed` only waits.
  start_routine("test_capture_later", test_capture_later(true));
}

void MyFaceBookTwitterControl::ShareScreenShot() {
  request_screenshot();
  start_routine("WaitandProceed", WaitandProceed());
  // With `false` a capture that worked stays silent, and only a missing file is logged.
  start_routine("test_capture_later", test_capture_later(false));
}

void MyFaceBookTwitterControl::ShareScreenShotText() { ShareScreenShot(); }

// The composer posts nothing: with the file it only says the picture is ready for it.
engine::Routine MyFaceBookTwitterControl::test_capture_later(bool composer) {
  co_await engine::wait_seconds(kCaptureWait);
  const std::filesystem::path path = screenshot_path();
  std::error_code ec;
  // The same test as in `post_with_image`, made after the same wait, but the file is not opened
  // here.
  const bool there = !path.empty() && std::filesystem::is_regular_file(path, ec);
  if (composer) {
    if (there) {
      engine::log::debug("Screenshot saved for the Twitter composer");
    } else {
      engine::log::error("The file " + quoted(path) + " does not exist on disk. Aborting attempting to post it.");
      engine::log::debug("problem no photo found");
    }
  } else if (!there) {
    engine::log::error("there is no screenshot avaialable at path: " + quoted(path));
  }
}

// ---- routines and log-only handlers

void MyFaceBookTwitterControl::GetTwitterHomeTimeLine() { engine::log::debug("Get Twitter Home Time Line"); }

// The three session routines wait and then end; they read and change no state, so the sign-in
// flags do not depend on them.
engine::Routine MyFaceBookTwitterControl::IsLoggedIn() { co_await engine::wait_seconds(kSessionWait); }
engine::Routine MyFaceBookTwitterControl::IsSessionValidCheck() { co_await engine::wait_seconds(kSessionWait); }
engine::Routine MyFaceBookTwitterControl::GetGrantedPermissions() { co_await engine::wait_seconds(kSessionWait); }
engine::Routine MyFaceBookTwitterControl::WaitandProceed() { co_await engine::wait_seconds(kCaptureWait); }

void MyFaceBookTwitterControl::twitterInitializedEvent() { engine::log::debug("twitterInitializedEvent"); }
void MyFaceBookTwitterControl::loginSucceeded(const std::string& user_name) {
  // Names, errors and ids handed to these handlers pass through `escape_control` before they are
  // logged; keep that for any new handler that logs received text.
  engine::log::debug("Successfully logged in to Twitter: " + engine::escape_control(user_name));
}
void MyFaceBookTwitterControl::loginFailed(const std::string& error) {
  engine::log::debug("Twitter login failed: " + engine::escape_control(error));
}
void MyFaceBookTwitterControl::requestDidFailEvent(const std::string& error) {
  engine::log::debug("requestDidFailEvent: " + engine::escape_control(error));
}
void MyFaceBookTwitterControl::requestDidFinishEvent(const void* result) {
  // A null result is passed over in silence; the pointer is only tested, not read.
  if (result) engine::log::debug("requestDidFinishEvent");
}
void MyFaceBookTwitterControl::tweetSheetCompletedEvent(bool did_succeed) {
  engine::log::debug(std::string("tweetSheetCompletedEvent didSucceed: ") + truth(did_succeed));
}
void MyFaceBookTwitterControl::sessionOpenedEvent() { engine::log::debug("Successfully logged in to Facebook"); }
void MyFaceBookTwitterControl::facebokDialogCompleted() { engine::log::debug("facebokDialogCompleted"); }
void MyFaceBookTwitterControl::graphRequestCompletedEvent(const void*) {
  engine::log::debug("graphRequestCompletedEvent");
}
void MyFaceBookTwitterControl::facebookComposerCompletedEvent(bool did_succeed) {
  engine::log::debug(std::string("facebookComposerCompletedEvent did succeed: ") + truth(did_succeed));
}
void MyFaceBookTwitterControl::shareDialogSucceededEvent(const std::string& post_id) {
  engine::log::debug("shareDialogSucceededEvent: " + engine::escape_control(post_id));
}
void MyFaceBookTwitterControl::completionHandler(const std::string& error, const void*) {
  // An empty error text stands for success. Otherwise the same text is logged twice, once as an
  // error and once at debug level.
  if (error.empty()) {
    engine::log::debug(" Object is logged");
    return;
  }
  engine::log::error(engine::escape_control(error));
  engine::log::debug(engine::escape_control(error));
}

}  // namespace game
