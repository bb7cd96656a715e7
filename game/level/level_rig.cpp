#include "game/level/level_rig.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/widget.hpp"
#include "game/common/level_kind.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/car_deck_event.hpp"
#include "game/level/detail/rig_buttons.hpp"
#include "game/level/detail/rig_parts.hpp"
#include "game/level/detail/truck_links.hpp"
#include "game/level/level_pedals.hpp"
#include "game/truck/cameras/spring_follow_camera.hpp"
#include "game/truck/cameras/spring_follow_camera_event.hpp"
#include "game/truck/cameras/spring_follow_camera_multiplayer.hpp"
#include "game/truck/cameras/tork_car_camera.hpp"
#include "game/truck/tork_car_controller_v2.hpp"
#include "game/truck/truck_effects.hpp"

namespace game {

namespace rig_detail {

// A pop: the widget grows past its size and settles, over `seconds`.
engine::AnimationClipPtr pop_clip(const char* name, float seconds, float from, float peak) {
  auto clip = engine::AnimationClip::create(name);
  const engine::Curve c = engine::linear_curve({{0, from}, {seconds * 0.6f, peak}, {seconds, 1}});
  clip->set_scale("", c, c, engine::Curve::constant(1));
  clip->wrap_mode = engine::AnimationWrapMode::Once;
  return clip;
}

// A steady pulse for the clock's warning, looping while its animator is on.
engine::AnimationClipPtr pulse_clip(const char* name) {
  auto clip = engine::AnimationClip::create(name);
  const engine::Curve c = engine::linear_curve({{0, 1}, {0.25f, 1.15f}, {0.5f, 1}});
  clip->set_scale("", c, c, engine::Curve::constant(1));
  clip->wrap_mode = engine::AnimationWrapMode::Loop;
  return clip;
}

engine::Animator* animate(engine::GameObject& o, const char* state, engine::AnimationClipPtr clip) {
  auto* a = o.add_component<engine::Animator>();
  a->add_state(state, std::move(clip));
  return a;
}

}  // namespace rig_detail

namespace {

using rig_detail::animate;
using rig_detail::pop_clip;
using rig_detail::pulse_clip;

using engine::Vec2;
using engine::ui::Anchor;

// Side view: the camera stands this far out on +x and looks back along -x at the track.
constexpr float kCameraDistance = 14;
constexpr float kCameraHeight = 2;
constexpr engine::Vec3 kCameraAngles{8, -90, 0};  // pitched down a little, turned to face -x

// The display's text reads over sky and sand alike: bold with a dark outline.
constexpr engine::Color kOutline{0, 0, 0, 0.85f};
// The box behind the corner figures, which sit over the sky.
constexpr engine::Color kBacking{0.05f, 0.06f, 0.09f, 0.55f};

// A display label with its pivot at its anchor's own point, `offset` in from the safe corner.
engine::ui::Label* hud_label(engine::Transform& parent, const char* name, Anchor anchor, Vec2 offset, float font_size,
                             bool shown = true) {
  auto* l = engine::ui::add_widget<engine::ui::Label>(parent, name);
  l->anchor_to(anchor, offset);
  l->font_size = font_size;
  l->size = {320, font_size * 1.5f};
  l->bold = true;
  l->effect = engine::ui::TextEffect::Outline;
  l->effect_color = kOutline;
  l->effect_size = 2;
  const engine::Vec2 f = engine::ui::anchor_fraction(anchor);
  l->alignment = f.x == 0   ? engine::ui::TextAlign::Left
                 : f.x == 1 ? engine::ui::TextAlign::Right
                            : engine::ui::TextAlign::Center;
  l->game_object().set_active(shown);
  return l;
}

engine::ui::Label* backed(engine::ui::Label* l) {
  l->backing = kBacking;
  return l;
}

// The chase camera of the arenas starts at the values its resets return to: the pitch of
// "ResetAngle", so a truck can reach a spin's window A (10 to 20 degrees between the camera's
// forward and its own, never below the pitch), and the leash and height of "ResetDirection" and
// "ResetHeight", which frame the whole monster truck (the component's own 6 and 2 look at its
// tailgate from under the bed).
constexpr float kChasePitch = 15;
constexpr float kChaseDistance = 18;
constexpr float kChaseHeight = 8;

engine::GameObject* make_chase_camera(engine::Engine& engine, engine::GameObject* truck, TorkCarCamera*& chase) {
  engine::GameObject* camera = engine.create_object("ChaseCamera");
  camera->add_component<engine::Camera>();
  if (!engine.find_object_of_type<engine::AudioListener>(true)) camera->add_component<engine::AudioListener>();
  camera->add_component<engine::AudioSource>()->play_on_awake = false;
  chase = camera->add_component<TorkCarCamera>();
  chase->playerCar = truck->transform();
  chase->PlayerTruck = truck;
  chase->LimitCamAngle = kChasePitch;
  chase->distance = kChaseDistance;
  chase->height = kChaseHeight;
  // Facing the way the truck starts, on its leash behind it.
  const float heading = truck->transform().euler_angles().y;
  chase->GameOrient = heading;
  const engine::Vec3 at = truck->transform().position();
  engine::Vec3 behind = at - engine::math::euler(kChasePitch, heading, 0) * engine::math::kForward * chase->distance;
  behind.y = at.y + chase->height;
  camera->transform().set_position_and_rotation(behind, engine::math::euler(kChasePitch, heading, 0));
  return camera;
}

engine::GameObject* make_camera(engine::Engine& engine, engine::GameObject* truck, LevelCamera kind,
                                SpringFollowCamera*& follow, SpringFollowCameraMultiPlayer*& multiplayer) {
  engine::GameObject* camera = engine.create_object("FollowCamera");
  const engine::Vec3 at = truck ? truck->transform().position() : engine::Vec3(0);
  camera->transform().set_position({kCameraDistance, at.y + kCameraHeight, at.z});
  camera->transform().set_euler_angles(kCameraAngles);
  camera->add_component<engine::Camera>();
  if (!engine.find_object_of_type<engine::AudioListener>(true)) camera->add_component<engine::AudioListener>();
  auto* body = camera->add_component<engine::Rigidbody>();
  body->set_is_kinematic(true);
  body->set_use_gravity(false);
  camera->add_component<engine::AudioSource>()->play_on_awake = false;
  if (kind == LevelCamera::MultiPlayer) {
    multiplayer = camera->add_component<SpringFollowCameraMultiPlayer>();
    multiplayer->target = truck;
    multiplayer->distance = kCameraDistance;
    multiplayer->height = kCameraHeight;
    // The level controller made below pays the level's total at the finish: its payout is the
    // stored cash, not the truck's own run cash.
    multiplayer->StoreCash = false;
    return camera;
  }
  if (kind == LevelCamera::Event)
    follow = camera->add_component<SpringFollowCameraEvent>();
  else
    follow = camera->add_component<SpringFollowCamera>();
  follow->target = truck;
  follow->distance = kCameraDistance;
  follow->height = kCameraHeight;
  return camera;
}

}  // namespace

LevelRig add_level_rig(engine::Engine& engine, engine::GameObject* truck, LevelCamera camera) {
  LevelRig rig;
  if (!truck) {
    engine::log::error("add_level_rig: no truck to follow");
    return rig;
  }
  // A scope of its own, so every set-up below sees its values even when called outside a builder.
  engine.build([&] {
    if (!engine.find_object_of_type<engine::ui::GestureKit>(true))
      engine.create_object("Gestures")->add_component<engine::ui::GestureKit>();
    // The event-city controller opens without a fade: its screen starts clear.
    const bool event_city = classify_level(engine.scene_name()).event_city;
    if (!engine.find_object_of_type<engine::ui::ScreenFader>(true)) engine::ui::make_screen_fader(engine, !event_city);

    rig.camera = camera == LevelCamera::Chase ? make_chase_camera(engine, truck, rig.chase)
                                              : make_camera(engine, truck, camera, rig.follow, rig.multiplayer);

    const engine::ui::UiRootParts ui = engine::ui::make_ui_root(engine);
    rig.hud = &ui.root->game_object();
    engine::Transform& hud = ui.parent();
    rig.widgets = &hud;

    if (!truck->get_component<engine::AudioSource>())
      truck->add_component<engine::AudioSource>()->play_on_awake = false;
    // The event-city races have their own variant of the controller.
    CarDeck* deck = event_city ? truck->add_component<CarDeckEvent>() : truck->add_component<CarDeck>();
    rig.deck = deck;
    deck->Player = truck;
    deck->Camera = rig.camera;
    link_truck(*truck, *rig.camera, *deck);
    // The boost jet out of the truck's back, shown from "BoostOn" to "BoostOff".
    deck->BoostParticles = add_boost_jet(engine, truck->transform());

    // Top left: the difficulty word behind its colour tab, under it the clock; top right: the
    // prize and under it the points; the gates counter at the top middle. What every level shows
    // sits in the corners.
    constexpr float kRow = -58;  // the second row, below the first and a small gap
    deck->CurTime = backed(hud_label(hud, "CurTime", Anchor::TopLeft, {0, kRow}, 34, false));
    // Switched on by the clock when time runs short.
    animate(deck->CurTime->game_object(), "CurTimeWarning", pulse_clip("CurTimeWarning"))->set_enabled(false);
    deck->Cash = backed(hud_label(hud, "Cash", Anchor::TopRight, {0, kRow}, 34, false));
    animate(deck->Cash->game_object(), "EarnPopUp", pop_clip("EarnPopUp", 0.3f, 1, 1.3f));
    deck->CarsLeftLabel = hud_label(hud, "CarsLeftLabel", Anchor::Top, {0, 0}, 28);
    deck->PrizeLabel = backed(hud_label(hud, "PrizeLabel", Anchor::TopRight, {0, 0}, 32));
    constexpr float kTab = 10;  // the difficulty colour's width
    deck->RequirementLevel = backed(hud_label(hud, "RequirementLevel", Anchor::TopLeft, {kTab, 0}, 32));
    auto* sprite = engine::ui::add_widget<engine::ui::Sprite>(hud, "RequirementColor");
    sprite->anchor_to(Anchor::TopLeft);
    sprite->size = {kTab, deck->RequirementLevel->size.y};
    // Clear until the controller colours it: the event-city races name only two difficulties and
    // leave the tab as it is for any other (a bare white bar would stand there).
    sprite->color = engine::Color{1, 1, 1, 0};
    deck->RequirementColor = sprite;

    // The stunt banner: a band across the upper middle with one line of text, down until needed.
    auto* band = engine::ui::add_widget<engine::ui::Panel>(hud, "WheelyHeader", {0, 170});
    engine::GameObject* header = &band->game_object();
    band->raycast_target = false;
    band->color = {0.05f, 0.05f, 0.05f, 0.6f};
    band->size = {560, 86};
    animate(*header, "WheelyAnim", pop_clip("WheelyAnim", 0.25f, 0.6f, 1.1f));
    auto* text = engine::ui::add_widget<engine::ui::Label>(header->transform(), "WheelyLabel");
    text->font_size = 52;
    text->size = {540, 80};
    text->color = {1, 0.85f, 0.1f, 1};
    deck->WheelyHeader = header;
    deck->WheelyLabel = text;
    header->set_active(false);

    // The pedals, which the truck's set-up finds on their holder. A boost ends only in the pedal
    // reader, so every level drives by them, desktops through the keys bound to them.
    const LevelPedals pedals = add_level_pedals(engine, hud, rig.camera, truck);
    rig.buttons = pedals.buttons;
    rig.pedal_keys = pedals.keys;
    if (auto* drive = truck->get_component<TorkCarControllerV2>()) {
      drive->mobileController = true;
      drive->_mobileControllerType = TorkCarControllerV2::MobileGUIType::DeckController;
    }

    // The prize pops as the results pay it.
    animate(deck->PrizeLabel->game_object(), "EarnPopUp", pop_clip("EarnPopUp", 0.3f, 1, 1.3f));
    rig_detail::add_results_panel(engine, hud, *deck);
    // Menu and restart, the camera buttons, the boost buttons, the offers and the results' way on.
    rig_detail::add_level_buttons(engine, hud, *truck, *deck);
    rig_detail::add_results_buttons(*deck);
  });
  return rig;
}

}  // namespace game
