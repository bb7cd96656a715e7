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
#include "game/level/car_deck.hpp"
#include "game/level/detail/truck_links.hpp"
#include "game/truck/cameras/spring_follow_camera.hpp"

namespace game {

namespace {

using engine::Vec2;
using engine::ui::Anchor;

// Side view: the camera stands this far out on +x and looks back along -x at the track.
constexpr float kCameraDistance = 14;
constexpr float kCameraHeight = 2;
constexpr engine::Vec3 kCameraAngles{8, -90, 0};  // pitched down a little, turned to face -x

engine::ui::Label* hud_label(engine::Transform& parent, const char* name, Anchor anchor, Vec2 offset, float font_size,
                             bool shown = true) {
  auto* l = engine::ui::add_widget<engine::ui::Label>(parent, name, offset);
  l->anchor = anchor;
  l->font_size = font_size;
  l->size = {360, font_size * 1.6f};
  l->game_object().set_active(shown);
  return l;
}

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

engine::GameObject* make_camera(engine::Engine& engine, engine::GameObject* truck, SpringFollowCamera*& follow) {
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
  camera->add_component<parts::SourceAudio>();
  follow = camera->add_component<SpringFollowCamera>();
  follow->target = truck;
  follow->distance = kCameraDistance;
  follow->height = kCameraHeight;
  return camera;
}

}  // namespace

LevelRig add_level_rig(engine::Engine& engine, engine::GameObject* truck) {
  LevelRig rig;
  if (!truck) {
    engine::log::error("add_level_rig: no truck to follow");
    return rig;
  }
  // A scope of its own, so every set-up below sees its values even when called outside a builder.
  engine.build([&] {
    if (!engine.find_object_of_type<engine::ui::GestureKit>(true))
      engine.create_object("Gestures")->add_component<engine::ui::GestureKit>();
    if (!engine.find_object_of_type<engine::ui::ScreenFader>(true))
      engine::ui::make_screen_fader(engine);

    rig.camera = make_camera(engine, truck, rig.follow);

    const engine::ui::UiRootParts ui = engine::ui::make_ui_root(engine);
    rig.hud = &ui.root->game_object();
    engine::Transform& hud = ui.parent();

    if (!truck->get_component<parts::AudioPort>()) {
      if (!truck->get_component<engine::AudioSource>())
        truck->add_component<engine::AudioSource>()->play_on_awake = false;
      truck->add_component<parts::SourceAudio>();
    }
    CarDeck* deck = truck->add_component<CarDeck>();
    rig.deck = deck;
    deck->Player = truck;
    deck->Camera = rig.camera;
    link_truck(*truck, *rig.camera, *deck);

    deck->CurTime = hud_label(hud, "CurTime", Anchor::TopLeft, {190, -40}, 34, false);
    // Switched on by the clock when time runs short.
    animate(deck->CurTime->game_object(), "CurTimeWarning", pulse_clip("CurTimeWarning"))->set_enabled(false);
    deck->Cash = hud_label(hud, "Cash", Anchor::TopRight, {-190, -40}, 34, false);
    animate(deck->Cash->game_object(), "EarnPopUp", pop_clip("EarnPopUp", 0.3f, 1, 1.3f));
    deck->CarsLeftLabel = hud_label(hud, "CarsLeftLabel", Anchor::Top, {0, -40}, 28);
    deck->PrizeLabel = hud_label(hud, "PrizeLabel", Anchor::TopRight, {-190, -90}, 28);
    deck->RequirementLevel = hud_label(hud, "RequirementLevel", Anchor::TopLeft, {190, -90}, 24);
    auto* sprite = engine::ui::add_widget<engine::ui::Sprite>(hud, "RequirementColor", {20, -90});
    sprite->anchor = Anchor::TopLeft;
    sprite->size = {12, 28};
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
  });
  return rig;
}

}  // namespace game
