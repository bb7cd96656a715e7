// The display truck's touch handling in the garage view, and the room's spinning spare tyre.
#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/gesture_status.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/widget.hpp"
#include "game/assets/objects.hpp"
#include "game/garage/customise_control_deck.hpp"
#include "game/garage/display_input.hpp"
#include "game/menu/deck_control.hpp"
#include "game/scenes/detail/menu_extras.hpp"

namespace game::scenes {
namespace {

// The tyre belongs to the garage room: drawn only while the room is (the garage view).
class ShownWithRoom final : public engine::Behaviour {
 public:
  engine::Ref<engine::Renderer> room, own;
  void late_update() override {
    engine::Renderer* r = room.get();
    if (engine::Renderer* o = own.get()) o->set_enabled(r && r->enabled());
  }
};

}  // namespace

void build_display_truck_input(engine::Engine& engine, DeckControl& deck, CustomiseControlDeck& garage) {
  if (!engine.find_object_of_type<engine::ui::GestureKit>(true))
    engine.create_object("Gestures")->add_component<engine::ui::GestureKit>();
  engine::GameObject* truck = engine.find("DisplayTruck");
  engine::GameObject* camera = engine.find("Main Camera");
  // What the camera keeps facing: a point on the truck's turning axis, so turning leaves it still.
  engine::GameObject* look = engine.create_object("CarToLookAt");
  if (truck) {
    look->transform().set_parent(&truck->transform());
    look->transform().set_local_position({0, 1.0f, 0});
  }

  // Behind the garage view's buttons (lower depth), over the truck.
  if (engine::GameObject* view = deck.TrucksButtons.get()) {
    auto* area = engine::ui::add_widget<engine::ui::HitBox>(view->transform(), "TruckDragArea", {0, 20});
    area->size = {900, 470};
    area->depth = -5;
    auto* spin = area->game_object().add_component<SpinWithMouseMine>();
    spin->target = truck;
    auto* pan = area->game_object().add_component<PanWithMouseMine>();
    pan->target = camera;
    pan->CarToLookAt = look;
  }

  // Swipes browse only in the truck view: hiding TrucksContainer disables the listener.
  if (engine::GameObject* container = garage.TrucksContainer.get()) {
    engine::GameObject* swipes = engine.create_object("OneFingerSwipeMenu");
    swipes->transform().set_parent(&container->transform());
    swipes->add_component<engine::ui::GestureStatusDisplay>();  // kept, not drawn
    swipes->add_component<OneFingerSwipeMenu>()->Menu = &garage.game_object();
  }

  // A spare tyre on the back wall of the garage room, turning slowly; its own body for Jump().
  engine::GameObject* tyre = engine.create_object("SpareTyre");
  tyre->transform().set_position({-6.0f, 1.2f, 7.2f});
  tyre->transform().set_euler_angles({0, 90, 0});
  engine::GameObject* mesh = engine.create_object("Mesh");
  mesh->transform().set_parent(&tyre->transform(), false);
  mesh->add_component<engine::MeshFilter>(assets::shared_truck_wheel(0));
  auto* renderer = mesh->add_component<engine::MeshRenderer>();
  renderer->set_shared_material(assets::lit_material());
  auto* shown = tyre->add_component<ShownWithRoom>();
  shown->room = deck.GarageRenderer;
  shown->own = renderer;
  auto* body = tyre->add_component<engine::Rigidbody>();
  body->set_use_gravity(false);
  tyre->add_component<RotateWheel>();
}

}  // namespace game::scenes
