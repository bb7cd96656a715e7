// The pieces the start-up and menu screens are built from: button faces drawn in code, buttons
// with a caption from the text table (so the language switch changes them), labels, panels and
// check marks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/sprite.hpp"

namespace game::scenes {

// The game's standard yellow.
inline constexpr engine::Color kMenuYellow = engine::Color::yellow();

// Faces "Green", "Orange", "Blue", "Grey", "Dark" (buttons), "Check" (a tick), "Badge" (a disc),
// and the garage's "Coin" and "Geez" (currency marks) and "Crate" (a delivery crate).
std::shared_ptr<engine::ui::SpriteAtlas> menu_atlas();

// Adds the text-table entry `key` with its two forms (the Arabic in logical order).
void add_text(std::string_view key, std::string_view english, std::string_view arabic);

struct Place {
  engine::Vec2 at{0, 0};
  engine::Vec2 size{100, 40};
  engine::ui::Anchor anchor = engine::ui::Anchor::None;
};

engine::ui::Panel* add_panel(engine::Transform& parent, std::string name, Place place,
                             engine::Color background = engine::Color::clear());
// A label, bold with a dark outline; the keyed form shows a text-table entry.
engine::ui::Label* add_label(engine::Transform& parent, std::string name, Place place, float font_size,
                             std::string_view text, engine::Color color = engine::Color::white());
engine::ui::Label* add_keyed_label(engine::Transform& parent, std::string name, Place place, float font_size,
                                   std::string_view key, engine::Color color = engine::Color::white());
// A button with a keyed caption ("" for none) on a face of the menu atlas.
engine::ui::Button* add_button(engine::Transform& parent, std::string name, Place place, std::string_view key,
                               const std::shared_ptr<engine::ui::SpriteAtlas>& atlas, const char* face,
                               float font_size = 32);
// A tick mark object (a sprite) on the top-right corner of a button.
engine::ui::Sprite* add_check_mark(engine::ui::Button& button, const std::shared_ptr<engine::ui::SpriteAtlas>& atlas);

}  // namespace game::scenes
