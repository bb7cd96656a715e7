// The sharing panel: a fixed promotional text with the store link, posted to Facebook or Twitter
// through the platform's sharing service, two of the four posts with a screenshot. Posting is
// fire and forget: what goes wrong reaches only the log. `MyFaceBookTwitterControl` holds the
// publish switches, the sign-in flags and every operation; five button components on the panel's
// buttons start them.
//
// Screenshots: every capture request first removes an earlier "someScreenshot.png", so a lost
// capture never posts an old picture; the file is looked for 1 s after the request (the capture
// is written at the end of its frame), read whole and decoded once before it is posted, and a file
// that is missing, unreadable or no picture posts nothing. The sign-in flags come from the
// sharing service's capability query, and a Facebook sign-in is stored only when it is possible.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"

namespace game {

class MyFaceBookTwitterControl final : public engine::Behaviour {
 public:
  using Object = engine::Ref<engine::GameObject>;
  static constexpr std::string_view screenshotFilename = "someScreenshot.png";

  bool CanPublishFaceBook = true;
  bool CanPublishTwitter = true;
  Object FaceBookCanPublishToggle;  // the switch knobs
  engine::Ref<engine::ui::Sprite> FaceBookCanPublishbackColor;
  Object TwitterCanPublishToggle;
  engine::Ref<engine::ui::Sprite> TwitterCanPublishbackColor;
  bool AuthintecatedFB = false;
  bool AuthintecatedTW = false;
  bool _canUserUseFacebookComposer = false;
  bool _canUseTweetSheet = false;
  Object FaceBookDialough, TwitterDialough;
  std::string _userName, _userEmail, _userSex, _userId;
  std::shared_ptr<engine::Texture2D> _userPhoto;

  void awake() override;

  const std::string& UserName() const { return _userName; }
  const std::string& UserEmail() const { return _userEmail; }
  const std::string& UserSex() const { return _userSex; }
  const std::shared_ptr<engine::Texture2D>& UserPhoto() const { return _userPhoto; }

  // ---- posts
  void PostFaceBookMessageOnly();
  void PostFaceBookMessageLinkImage();
  void PostTwitterStatusUpdate();
  void PostTwitterStatusWithImage();
  // ---- switches and sign-ins
  void ToggleFaceBookPublish();
  void ToggleTwitterPublish();
  void StartFaceBook();
  void LoginGetPublishPermissions();
  void LoginGetReadPermissions();
  void StartTwitter();
  // ---- screenshots without a post
  void ShowFaceBookComposerScreenShot();
  void PostTwitterWithImageComposer();
  void ShareScreenShot();
  void ShareScreenShotText();
  // ---- timed routines and log-only operations
  void GetTwitterHomeTimeLine();
  engine::Routine IsLoggedIn();
  engine::Routine IsSessionValidCheck();
  engine::Routine GetGrantedPermissions();
  engine::Routine WaitandProceed();
  void LogOutFromFaceBook() {}
  void LogOutFromTwitter() {}
  void GetAccessToken() {}
  void GetUserInfo() {}
  void PostFaceBookAppDownload() {}
  void PostFaceBookScore() {}
  void ShareUrlText() {}
  // ---- notification handlers (log only; not connected to the service)
  void twitterInitializedEvent();
  void loginSucceeded(const std::string& user_name);
  void loginFailed(const std::string& error);
  void requestDidFailEvent(const std::string& error);
  void requestDidFinishEvent(const void* result);
  void tweetSheetCompletedEvent(bool did_succeed);
  void sessionOpenedEvent();
  void facebokDialogCompleted();
  void graphRequestCompletedEvent(const void* result);
  void facebookComposerCompletedEvent(bool did_succeed);
  void shareDialogSucceededEvent(const std::string& post_id);
  void completionHandler(const std::string& error, const void* result);

  // The screenshot's full path: the capture folder joined with the file name.
  static std::filesystem::path screenshot_path();
  // The Twitter status: the text, the store link, a blank and the frame time ("0.016").
  static std::string twitter_status(float frame_seconds);

 private:
  enum class Post { FacebookLinkImage, TwitterImage };
  engine::Routine post_with_image(Post which);
  engine::Routine test_capture_later(bool composer);
  void request_screenshot();
  void toggle(bool& on, const Object& knob, const engine::Ref<engine::ui::Sprite>& back);
};

class FaceBookTwitterOnClick final : public engine::Behaviour {
 public:
  FaceBookTwitterOnClick();
  engine::Ref<engine::GameObject> FaceBookPopup, TwitterPopup;
  bool IsFaceBook = true;
  void OnClick();
};

// The four post buttons: each sets its status text, hides the pop-up that holds it and starts
// its post.
class FaceBookTwitterPostButton : public engine::Behaviour {
 public:
  engine::Ref<MyFaceBookTwitterControl> FbTwController;
  engine::Ref<engine::ui::Label> CurMessageLabel;
  void OnClick();

 protected:
  FaceBookTwitterPostButton(std::string_view status, void (MyFaceBookTwitterControl::*post)());

 private:
  std::string status_;
  void (MyFaceBookTwitterControl::*post_)();
};

class FaceBookTwitterOnClickAppDownload final : public FaceBookTwitterPostButton {
 public:
  FaceBookTwitterOnClickAppDownload();
};
class FaceBookTwitterOnClickScreenShot final : public FaceBookTwitterPostButton {
 public:
  FaceBookTwitterOnClickScreenShot();
};
class FaceBookTwitterOnClickStatus final : public FaceBookTwitterPostButton {
 public:
  FaceBookTwitterOnClickStatus();
};
class FaceBookTwitterOnClickTweet final : public FaceBookTwitterPostButton {
 public:
  FaceBookTwitterOnClickTweet();
};

}  // namespace game
