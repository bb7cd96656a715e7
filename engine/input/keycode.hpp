// The keys the game and the tools name: letters, digits, arrows, the editing keys, the modifier
// keys and F1 to F12, with the names they have in input scripts and axis bindings ("A", "Alpha1",
// "LeftArrow", "Space", "LeftShift", "F5", ...).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The keys in rows, as a keyboard has them.
// clang-format off
enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Space,
  Escape,
  Return,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count  // not a key: the number of codes
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "A", "Alpha0", "UpArrow", "Space", "F1"... ("None" for None and anything out of range).
std::string_view key_name(KeyCode key);
// The key of a name as key_name() writes it, compared without regard to case; nullopt for an
// unknown name. Single digits "0" to "9" are also accepted for Alpha0 to Alpha9.
std::optional<KeyCode> key_from_name(std::string_view name);

}  // namespace engine
