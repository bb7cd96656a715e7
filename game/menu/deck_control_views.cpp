// DeckControl: Play, and the two views of the scene "Menu". The garage view is the same scene
// behind a fade: the floors, lights, fog, ambient light, the garage room and the flares switch,
// and the garage panel is told to show its truck.
#include <string>

#include "engine/render/render_settings.hpp"
#include "game/common/scenes.hpp"
#include "game/menu/deck_control.hpp"

namespace game {

namespace {

constexpr float kFade = 0.5f;
// The low look's directional light, in the garage view and in the menu view.
constexpr float kGarageLowLight = 3;
constexpr float kMenuLowLight = 1.5f;

void set_light(const engine::Ref<engine::Light>& light, bool on) {
  if (engine::Light* l = light.get()) l->game_object().set_active(on);
}

void set_intensity(const engine::Ref<engine::Light>& light, float intensity) {
  if (engine::Light* l = light.get()) l->intensity = intensity;
}

}  // namespace

void DeckControl::loadselect() {
  start_routine("ShowSelect", engine::ui::fade_and_load(std::string(scene::SellectMode)));
}

void DeckControl::loadcustomise() {
  set_shown(SettingsPanel, false);
  start_routine("ShowGarage", ShowGarage());
}

void DeckControl::LoadMenu() { start_routine("ShowMenu", ShowMenu()); }

engine::Routine DeckControl::ShowGarage() {
  if (engine::ui::ScreenFader* f = ScreenFader.get()) f->fade_in(kFade);
  co_await engine::wait_seconds(kFade);
  if (engine::ui::ScreenFader* f = ScreenFader.get()) f->fade_out(kFade);
  set_shown(DeliveryReadyIndecator, false);
  set_shown(MainButtons, false);
  set_shown(TrucksButtons, true);
  set_shown(Sliders, true);

  engine::RenderSettings::set_fog(false);
  set_light(MyDirectionalLight, true);
  set_light(MySpotLight, false);
  if (engine::Renderer* r = GarageRenderer.get()) r->set_enabled(true);
  if (IsHighQuality) {
    set_shown(Ground, false);
    engine::RenderSettings::set_ambient_light(engine::Color::white());
  } else {
    set_shown(Ground01, false);
    set_intensity(MyDirectionalLight, kGarageLowLight);
  }
  for (const Object& o : LightFlares) set_shown(o, false);

  if (GaragePanelLink* garage = MyCustomiseController.get()) garage->CheckCurCarPendingUpgrades();
  if (GaragePanelLink* garage = MyCustomiseController.get()) garage->ChangeTruck();
}

engine::Routine DeckControl::ShowMenu() {
  if (engine::ui::ScreenFader* f = ScreenFader.get()) f->fade_in(kFade);
  co_await engine::wait_seconds(kFade);
  if (engine::ui::ScreenFader* f = ScreenFader.get()) f->fade_out(kFade);
  set_shown(DeliveryReadyIndecator, false);
  set_shown(MainButtons, true);
  set_shown(TrucksButtons, false);
  set_shown(Sliders, false);

  engine::RenderSettings::set_fog(true);
  if (IsHighQuality) {
    set_light(MyDirectionalLight, false);
    set_light(MySpotLight, true);
  } else {
    set_intensity(MyDirectionalLight, kMenuLowLight);
  }
  if (engine::Renderer* r = GarageRenderer.get()) r->set_enabled(false);
  if (IsHighQuality) {
    set_shown(Ground, true);
    engine::RenderSettings::set_ambient_light(engine::Color::black());
  } else {
    set_shown(Ground01, true);
  }
  for (const Object& o : LightFlares) set_shown(o, true);
}

}  // namespace game
