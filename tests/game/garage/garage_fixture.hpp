// A garage panel on a headless engine: an in-memory store with the first-run truck values, fake
// services (the clock at 10:00:30), a silent mixer, a recording stand-in for the main menu, the
// panel's widgets and a small display truck (13 bodies, two wheel sets, four wheels with their
// colliders, two axles with extensions, a box collider and two struts that record "SetSuspension").
#pragma once

#include <gtest/gtest.h>
#include <functional>

#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/first_run.hpp"
#include "game/common/messages.hpp"
#include "game/garage/customise_control_deck.hpp"

namespace game::testing_garage {

// The main menu as the panel calls it: every call written down.
class RecordingMenu : public engine::Behaviour, public MenuDeckLink {
 public:
  // Holds the names in call order. DeliverUpgradeNow and SetCarsCurMatOnFly leave no name here, so
  // their place among the other calls cannot be read from this list.
  std::vector<std::string> calls;
  // One entry for each ShowDeliveryReadyIndecator call, so the nth count belongs to the nth such
  // name in calls.
  std::vector<int> badge_counts;
  std::vector<int> cur_mat;
  int deliver_now_calls = 0;

  void ShowFreeTicketsOffer() override { calls.push_back("ShowFreeTicketsOffer"); }
  void HideFreeTicketsOffer() override { calls.push_back("HideFreeTicketsOffer"); }
  // The override keyword ties the spelling to MenuDeckLink. The recorded string uses the same
  // spelling, and a test must search for exactly that.
  void ShowDeliveryReadyIndecator(int count) override {
    calls.push_back("ShowDeliveryReadyIndecator");
    badge_counts.push_back(count);
  }
  void HideDeliveryReadyIndecator() override { calls.push_back("HideDeliveryReadyIndecator"); }
  void DeliverUpgradeNow() override { ++deliver_now_calls; }
  // The argument is dropped here and in the two button methods below, so a test can tell that the
  // call came but not with which value.
  void SetTruckColorsOnFly(int) override { calls.push_back("SetTruckColorsOnFly"); }
  void ShowCustomiseBodyButtons(int) override { calls.push_back("ShowCustomiseBodyButtons"); }
  void ShowCustomiseWheelsButtons(int) override { calls.push_back("ShowCustomiseWheelsButtons"); }
  void SetSavedColors() override { calls.push_back("SetSavedColors"); }
  void SetCarsCurMatOnFly(int to) override { cur_mat.push_back(to); }
};

// The handler is bound in the constructor, so it is in place before the engine runs its first
// step.
class StrutRecorder : public engine::Behaviour {
 public:
  StrutRecorder() { on(msg::SetSuspension, &StrutRecorder::SetSuspension); }
  void SetSuspension(int index) { received.push_back(index); }
  std::vector<int> received;
};

// SetUp prepares the store, the services and the physics but builds no scene. A test calls
// make_panel itself; until then panel, menu, audio and ui_camera are null, and the helpers that
// read them must not be used.
class GarageTest : public ::testing::Test {
 protected:
  using LocalDateTime = engine::services::LocalDateTime;

  // The store and the services are replaced before any scene exists, so the panel starts on the
  // memory store and the fake clock.
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    // The fields run year, month, day, hour, minute, second. Starting at second 30 rather than 0
    // makes a wait that ignores the start second end half a minute off.
    fakes.clock->set({2026, 12, 27, 10, 0, 30});
    e.add_system(&world);
  }
  // The fakes are installed for the whole process, so they are taken out again after each test.
  // TearDown runs before the fixture's members are destroyed, while the fakes member still exists.
  void TearDown() override { engine::services::reset(); }

  engine::Prefs& prefs() { return engine::prefs(); }

  // The panel and its scene, created and started (the first-run truck values stored first, as
  // the main menu does before the panel starts). `before` runs on the store first.
  void make_panel(bool start = true) {
    write_first_run_truck_values(prefs(), 3);
    // The panel's fields are filled inside the same build call that creates it, so they are all
    // set before the first step below.
    e.build([&] {
      menu = e.create_object("DeckControl")->add_component<RecordingMenu>();
      engine::GameObject* g = e.create_object("CustomiseControlDeck");
      audio = g->add_component<engine::AudioSource>();
      audio->play_on_awake = false;
      panel = g->add_component<CustomiseControlDeck>();
      // The recorder takes the main menu's place here: what the panel calls through
      // CarColorsControl ends up in its lists or its counter.
      panel->CarColorsControl = menu;
      // The clip names are what counts, since one_shots reports sounds by name. Each clip needs a
      // name of its own.
      panel->wrongclick = engine::AudioClip::create("wrongclick", 100, 1, 22050);
      panel->click = engine::AudioClip::create("click", 100, 1, 22050);
      panel->BoxTapSound = engine::AudioClip::create("BoxTapSound", 100, 1, 22050);
      // Both helpers write through the panel pointer, so they can run only after it has been
      // assigned above.
      widgets();
      display_truck();
    });
    // With start false the scene is built but no frame has run, so a test can still change fields
    // or stored values and then run the first step itself.
    if (start) e.step(1 / 60.0f);
  }

  engine::ui::Label* label(const char* name) { return e.create_object(name)->add_component<engine::ui::Label>(); }
  // Objects begin hidden unless asked otherwise, so a widget found shown later was switched on by
  // the code under test.
  engine::GameObject* object(const char* name, bool shown = false) {
    engine::GameObject* g = e.create_object(name);
    g->set_active(shown);
    return g;
  }

  // Sets the opening state of the screen: the truck container, both arrows, the customise and
  // upgrade buttons and the purchase button are shown, while the body, wheels and upgrade
  // containers are hidden.
  void widgets() {
    CustomiseControlDeck& p = *panel;
    p.mycash = label("mycash");
    p.GeezLabel = label("GeezLabel");
    p.curpricegui = label("curpricegui");
    p.buy = label("buy");
    p.message = label("message");
    p.CoinSprite = e.create_object("CoinSprite")->add_component<engine::ui::Sprite>();
    p.owned = object("owned");
    p.internetmessage = object("internetmessage");
    p.FirstTimeFreeGeez = object("FirstTimeFreeGeez");
    p.FreeGeezPlayerLevelPanel = object("FreeGeezPlayerLevelPanel");
    p.CustomiseBodyButton = object("CustomiseBodyButton", true);
    p.CustomiseWheelsButton = object("CustomiseWheelsButton", true);
    p.UpgradeButton = object("UpgradeButton", true);
    p.RightArrow = object("RightArrow", true);
    p.LeftArrow = object("LeftArrow", true);
    p.TrucksContainer = object("TrucksContainer", true);
    p.CustomiseBodyContainer = object("CustomiseBodyContainer");
    p.CustomiseWheelsContainer = object("CustomiseWheelsContainer");
    p.UpgradeContainer = object("UpgradeContainer");
    // Of the five select sprites this one alone starts shown, which matches the speed tab being
    // the selected one.
    p.SpeedSelectSprite = object("SpeedSelectSprite", true);
    p.AccelSelectSprite = object("AccelSelectSprite");
    p.BrakeSelectSprite = object("BrakeSelectSprite");
    p.SuspensionSelectSprite = object("SuspensionSelectSprite");
    p.WheelSizeSelectSprite = object("WheelSizeSelectSprite");
    p.UpgradeHeader = label("UpgradeHeader");
    p.CurUpgradePrice = label("CurUpgradePrice");
    p.PurchaseUpgradeButton = object("PurchaseUpgradeButton", true);
    p.UpgradeMessage = object("UpgradeMessage");
    p.UpgradeMessageLabel = label("UpgradeMessageLabel");
    p.WorkIsDone = object("WorkIsDone");
    // Pairs each slider field with its object name and assigns it through a member pointer. The
    // braced list needs one common pair type, so a field of another type cannot simply be added to
    // it.
    for (auto [field, name] : {std::pair{&CustomiseControlDeck::CarSpeed, "CarSpeed"},
                               std::pair{&CustomiseControlDeck::CarAccel, "CarAccel"},
                               std::pair{&CustomiseControlDeck::CarBrake, "CarBrake"},
                               std::pair{&CustomiseControlDeck::CarSuspension, "CarSuspension"},
                               std::pair{&CustomiseControlDeck::CarWheelSize, "CarWheelSize"}})
      p.*field = e.create_object(name)->add_component<engine::ui::Slider>();
    p.DeliveryInProgressLabel = object("DeliveryInProgressLabel");
    p.DeliveryProgressTime = label("DeliveryProgressTime");
    p.DeliveryCrate = object("DeliveryCrate");
    p.DeliverTapSlider = e.create_object("DeliverTapSlider")->add_component<engine::ui::Slider>();
    p.ShowAdsButton = object("ShowAdsButton");
    p.DeliverNowGeezButton = object("DeliverNowGeezButton");
    p.CurCarPendingUpgrades = object("CurCarPendingUpgrades");
    p.CurCarPendingLabel = label("CurCarPendingLabel");
    p.TicketsLabel = label("TicketsLabel");
    p.TicketsTimerLabel = label("TicketsTimerLabel");
    p.TicketAnim = object("TicketAnim");
    ui_camera = e.create_object("UI Camera");
    p.UiCameraParent = ui_camera->transform();
    // This is a factory, not an object: no "BrokenCrate" exists in the scene until it is called,
    // so finding one by name shows that the crate was broken.
    p.BrokenCrate = [](engine::Engine& eng) { return eng.create_object("BrokenCrate"); };
  }

  // Builds the tree root, bodies, wheel sets, then wheels and axles, with each extension under its
  // axle. Wheels are added set by set and left before right, so indices 0 and 1 belong to
  // WheelSet01 and 2 and 3 to WheelSet02.
  void display_truck() {
    CustomiseControlDeck& p = *panel;
    engine::GameObject* root = e.create_object("DisplayTruck");
    for (int n = 0; n < 13; ++n) {
      engine::GameObject* body = e.create_object("Body" + std::to_string(n));
      body->transform().set_parent(&root->transform(), false);
      // Only body 0 is visible, and it is also the body that carries the wheel sets.
      body->set_active(n == 0);
      p.Trucks.push_back(body);
    }
    const float z[2] = {0.5059384f, -0.3836375f};
    engine::GameObject* sets[2] = {e.create_object("WheelSet01"), e.create_object("WheelSet02")};
    for (int s = 0; s < 2; ++s) {
      sets[s]->transform().set_parent(&p.Trucks[0]->transform(), false);
      sets[s]->transform().set_local_position({0, 1.029f, z[s]});
      for (float x : {-0.4f, 0.4f}) {
        engine::GameObject* w = e.create_object("Wheel");
        w->transform().set_parent(&sets[s]->transform(), false);
        // The wheels and the axle share the local height -0.2. With the set at 1.029 that puts
        // them 0.829 above the body's origin.
        w->transform().set_local_position({x, -0.2f, 0});
        auto* wc = w->add_component<engine::WheelCollider>();
        wc->settings.suspension_distance = 0.3f;
        // Both lists are filled in the same pass, so AllWheelSize[i] and AllWheels[i] are always
        // the same object. Keep them in step when adding wheels.
        p.AllWheelSize.push_back(w);
        p.AllWheels.push_back(wc);
      }
      engine::GameObject* axle = e.create_object("Axle");
      axle->transform().set_parent(&sets[s]->transform(), false);
      axle->transform().set_local_position({0, -0.2f, 0});
      p.Axis.push_back(axle);
      // Made through object(), so the extension starts hidden.
      engine::GameObject* ext = object("AxleExtension");
      ext->transform().set_parent(&axle->transform(), false);
      p.AxisExt.push_back(ext);
    }
    p.WheelSet01 = sets[0];
    p.WheelSet02 = sets[1];
    auto* box = root->add_component<engine::BoxCollider>();
    box->set_size({1, 0.5f, 1.6f});
    p.truckcollider = box;
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* strut = e.create_object("Strut");
      // The recorder and its object are stored in the same order: struts[i] holds what was sent to
      // Suspensions[i].
      struts.push_back(strut->add_component<StrutRecorder>());
      p.Suspensions.push_back(strut);
    }
  }

  // What the chassis holds now, to compare two forms.
  struct ChassisForm {
    // Scales, positions and suspension have one entry per wheel, axles and extensions one per
    // axle.
    std::vector<engine::Vec3> scales, positions, axles;
    std::vector<bool> extensions;
    engine::Vec3 collider;
    std::vector<float> suspension;
  };
  // Copies the values out, so a form taken before a change stays as it was and can be compared
  // with a later one.
  ChassisForm chassis() const {
    ChassisForm f;
    for (const auto& w : panel->AllWheelSize) {
      f.scales.push_back(w->transform().local_scale());
      f.positions.push_back(w->transform().local_position());
    }
    for (const auto& a : panel->Axis) f.axles.push_back(a->transform().local_position());
    for (const auto& x : panel->AxisExt) f.extensions.push_back(x->active_self());
    f.collider = panel->truckcollider->size();
    for (const auto& wc : panel->AllWheels) f.suspension.push_back(wc->settings.suspension_distance);
    return f;
  }
  // The tolerance absorbs the rounding left when the same form is reached by a different number of
  // float steps.
  static void expect_same(const ChassisForm& a, const ChassisForm& b) {
    constexpr float tol = 1e-5f;
    // A failed ASSERT leaves this helper at once, which keeps the loop below from indexing past a
    // shorter list. The calling test itself carries on.
    ASSERT_EQ(a.scales.size(), b.scales.size());
    for (std::size_t i = 0; i < a.scales.size(); ++i) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(a.scales[i][c], b.scales[i][c], tol) << "wheel " << i;
        EXPECT_NEAR(a.positions[i][c], b.positions[i][c], tol) << "wheel " << i;
      }
      EXPECT_NEAR(a.suspension[i], b.suspension[i], tol) << "wheel " << i;
    }
    // Only the height of an axle is compared; a sideways shift would not show here.
    for (std::size_t i = 0; i < a.axles.size(); ++i) EXPECT_NEAR(a.axles[i].y, b.axles[i].y, tol) << "axle " << i;
    EXPECT_EQ(a.extensions, b.extensions);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.collider[c], b.collider[c], tol);
  }

  std::string text(const CustomiseControlDeck::Label& l) const { return l ? l->text() : "<none>"; }
  static bool shown(const CustomiseControlDeck::Object& o) { return o && o->active_self(); }
  // Nothing is cleared, so the list holds the panel's one-shot sounds since the start of the test,
  // in playing order.
  std::vector<std::string> one_shots() const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : mixer.played_by(*audio))
      if (r.one_shot) out.push_back(r.clip);
    return out;
  }
  // Only the time of day moves. A test that needs another date sets fakes.clock directly.
  void set_clock(int hour, int minute, int second) { fakes.clock->set({2026, 12, 27, hour, minute, second}); }
  // The tab of kind 1 to 5.
  void select(int kind) {
    // The table is indexed by kind - 1, so kind 4 calls SelectSuspensionUpgrade. There is no range
    // check: 0 or 6 would read outside the array.
    void (CustomiseControlDeck::*const tabs[])() = {
        &CustomiseControlDeck::SelectSpeedUpgrade, &CustomiseControlDeck::SelectAccelUpgrade,
        &CustomiseControlDeck::SelectBrakeUpgrade, &CustomiseControlDeck::SelectSuspensionUpgrade,
        &CustomiseControlDeck::SelectWheelSizeUpgrade};
    std::invoke(tabs[kind - 1], panel);
  }
  void frames(float seconds) { e.run_for(seconds, 1.0f / 60.0f); }

  // Declared before the mixer, which takes its address when constructed. Members are destroyed in
  // reverse order, so the engine also outlives the mixer and the physics world.
  engine::Engine e;
  engine::PhysicsWorld world;
  // The silent backend still keeps the play records that one_shots reads.
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::services::FakeSet fakes;
  RecordingMenu* menu = nullptr;
  CustomiseControlDeck* panel = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::GameObject* ui_camera = nullptr;
  std::vector<StrutRecorder*> struts;
};

}  // namespace game::testing_garage
