// The sharing panel's buttons: the one that opens the Facebook or Twitter pop-up, and the four
// that each start one post.
#include "engine/core/engine.hpp"
#include "game/menu/deck_control.hpp"
#include "game/menu/social_sharing.hpp"

namespace game {

FaceBookTwitterOnClick::FaceBookTwitterOnClick() { on("OnClick", &FaceBookTwitterOnClick::OnClick); }

// The panel is chosen at the click, so changing `IsFaceBook` later redirects the button.
void FaceBookTwitterOnClick::OnClick() { set_shown(IsFaceBook ? FaceBookPopup : TwitterPopup, true); }

// The four buttons differ only in the status text and the controller method passed here; one
// `OnClick` serves them all.
FaceBookTwitterPostButton::FaceBookTwitterPostButton(std::string_view status, void (MyFaceBookTwitterControl::*post)())
    : status_(status), post_(post) {
  on("OnClick", &FaceBookTwitterPostButton::OnClick);
}

// Label, parent and controller are each optional, and a missing one does not stop the other steps.
// The text appears before the post is attempted, so it says nothing about the outcome.
void FaceBookTwitterPostButton::OnClick() {
  if (engine::ui::Label* l = CurMessageLabel.get()) l->set_text(status_);
  if (engine::Transform* parent = transform().parent()) parent->game_object().set_active(false);
  // The post's routine is started by the controller, not by this button, whose parent has just
  // been switched off.
  if (MyFaceBookTwitterControl* c = FbTwController.get()) (c->*post_)();
}

FaceBookTwitterOnClickAppDownload::FaceBookTwitterOnClickAppDownload()
    : FaceBookTwitterPostButton("Sharing Proccessd...", &MyFaceBookTwitterControl::PostFaceBookMessageOnly) {}
// This one and the tweet button below lead to the posts that first take a screenshot.
FaceBookTwitterOnClickScreenShot::FaceBookTwitterOnClickScreenShot()
    : FaceBookTwitterPostButton("Sharing Proccessed...", &MyFaceBookTwitterControl::PostFaceBookMessageLinkImage) {}
FaceBookTwitterOnClickStatus::FaceBookTwitterOnClickStatus()
    : FaceBookTwitterPostButton("Status Proccessed...", &MyFaceBookTwitterControl::PostTwitterStatusUpdate) {}
FaceBookTwitterOnClickTweet::FaceBookTwitterOnClickTweet()
    : FaceBookTwitterPostButton("Tweet Proccessed...", &MyFaceBookTwitterControl::PostTwitterStatusWithImage) {}

}  // namespace game
