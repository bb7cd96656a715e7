// Text in the world: a label at its object's position that always faces the camera (the
// floating cash texts over crushed cars). It is drawn in the GUI pass at the point where the main
// camera sees the object, as large as `character_size` metres times the object's scale would look
// from there, and not at all behind the camera.
#pragma once

#include <optional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/text/arabic.hpp"

namespace engine {
class Camera;
}

namespace engine::ui {

class WorldText final : public Behaviour {
 public:
  std::string text;
  float character_size = 0.5f;  // metres: the font's em at scale 1
  Color color = Color::white();
  std::optional<text::ArabicForm> arabic_form;  // draws the Arabic display form of the text

  // Where and how large it shows for a camera: top-left-origin screen centre and font size in
  // pixels; nothing when it is behind the camera or too small to see.
  struct Placement {
    Vec2 center{0};
    float pixel_size = 0;
  };
  std::optional<Placement> placement(const Camera& camera) const;

  void on_gui() override;

 private:
  mutable text::ShapedText shaped_;
};

}  // namespace engine::ui
