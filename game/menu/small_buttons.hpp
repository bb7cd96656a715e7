// One-line button components of the menu (each acts on its button's "OnClick") and the keeper of
// the menu music.
//
// `MenuMusicControl` decides once, when its object is created: in a scene whose build index is
// below 6 the object survives every later scene load; at 6 or more it is destroyed at once. Only
// one music object plays: one created while a kept one exists removes itself before that test and
// before it plays, so loading "Menu" again never starts a second music.
#pragma once

#include <string>

#include "engine/core/object.hpp"

namespace game {

class OpenEmailComposer final : public engine::Behaviour {
 public:
  OpenEmailComposer();
  std::string EmailAddress;
  void OnClick();
  // "mailto:" + address + the subject and body, joined as they are (one argument, no shell).
  static std::string mail_link(const std::string& address);
};

class OpenURL final : public engine::Behaviour {
 public:
  OpenURL();
  std::string URLAddress;
  void OnClick();
};

class DeckOnClickCloseMe final : public engine::Behaviour {
 public:
  DeckOnClickCloseMe();
  engine::Ref<engine::GameObject> PopScorePanel;
  void OnClick();
};

class DeckOnClickOpenPopScorePanel final : public engine::Behaviour {
 public:
  DeckOnClickOpenPopScorePanel();
  engine::Ref<engine::GameObject> PopScorePanel;
  void OnClick();
};

class MenuMusicControl final : public engine::Behaviour {
 public:
  static constexpr int kLastKeptIndex = 5;
  void awake() override;
  // Starts the music on this object's audio source once, when kept.
  void start() override;
  bool kept() const { return kept_; }

 private:
  bool kept_ = false;
};

}  // namespace game
