/*
 * Turns a timer into skin changes, stored star results into one achievement report, and a wait
 * into a scene load. The decisions sit in the free functions of `older`, which work on their
 * arguments and a fixed table, while the components read the stored values and the services and
 * carry the decisions out. `MenuControl` keeps its place in `randmaterial`: `awake` draws it, then
 * each due `update` passes it through `next_skin` and shows the result with `put_skin`. The stored
 * marker links one visit to the next, so that `start` reports once.
 */
#include "game/menu/older_showroom.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/scenes.hpp"

namespace game {

namespace older {

namespace {
constexpr int kSkins = 10;  // the skins the showroom cycles through, 0 to 9
}

// A `current` of -1 is valid and gives 0, which `MenuControl::awake` relies on when it draws 0.
int next_skin(int current, std::size_t skins) {
  if (skins == 0) return -1;
  // The shorter of the list and `kSkins` sets the last index: with 4 skins it is 3, so 3 is
  // followed by 0; with 12 skins it is 9, and the last two are not reached.
  const int last = std::min<int>(kSkins, static_cast<int>(skins)) - 1;
  const int next = current + 1;
  return next > last || next < 0 ? 0 : next;
}

const std::vector<StarAchievement>& star_achievements() {
  // Built on the first call and kept for the rest of the program, so callers may hold the
  // reference.
  static const std::vector<StarAchievement> table = [] {
    std::vector<StarAchievement> t;
    int n = 1;
    // The counter runs on across the states, so the order of both loops fixes the pairing:
    // California's slot 2 is the fifth row and gets "QTVLevel5". Reordering the states would
    // attach stored stars to other achievements.
    for (const char* state : {"Florida", "California", "Texas", "Colorado"})
      for (int slot = 1; slot <= 3; ++slot)
        t.push_back({keys::LevelStars(state, slot), "QTVLevel" + std::to_string(n++)});
    return t;
  }();
  return table;
}

ReportChoice report_choice(bool marker_present, bool online, const std::function<bool(std::string_view)>& has_key) {
  ReportChoice c;
  // The marker is tested before the connection, so a finished report is recognised offline too.
  if (marker_present) {
    c.already_reported = true;
    return c;
  }
  if (!online) return c;
  for (const StarAchievement& row : star_achievements())
    if (has_key(row.star_key)) {
      // The first row with a stored key wins, even if later rows have one as well.
      c.report = row.achievement;
      break;
    }
  return c;
}

}  // namespace older

void IntroductionControl::start() { start_routine("LoadMenu", LoadMenu()); }

engine::Routine IntroductionControl::LoadMenu() {
  co_await engine::wait_seconds(WaitTime);
  // Not held back: the menu replaces this scene as soon as it has loaded.
  engine().load_scene_async(scene::Menu);
}

void MenuControl::awake() {
  randmaterial = engine::random::range_inclusive(0, 8);
  put_skin(randmaterial);
  // A draw of 0 leaves -1 here, which `next_skin` turns back into 0.
  --randmaterial;  // the first change shows the same skin again
  engine::Prefs& prefs = engine::prefs();
  MyTruck = prefs.has_key(keys::MyTruck) ? prefs.get_int(keys::MyTruck) : 0;
}

void MenuControl::start() {
  engine::Prefs& prefs = engine::prefs();
  auto& services = engine::services::current();
  const older::ReportChoice choice = older::report_choice(
      prefs.has_key(keys::ReportedAchievements), services.reachability->reachable(),
      [&prefs](std::string_view key) { return prefs.has_key(key); });
  if (choice.already_reported) {
    engine::log::debug("already reported");
    return;
  }
  // Offline, or without a star key, the choice is empty; past this line it may be dereferenced.
  if (!choice.report) return;
  // Stored with the report only: a visit without a star result leaves the report for later.
  prefs.set_string(keys::ReportedAchievements, "True");
  services.game->report_achievement(*choice.report, 100);
}

void MenuControl::update() {
  const float now = engine::Time::time();
  // `nextFire` starts at 0, so the first change comes on the first frame whose time is above 0,
  // not after a full `fireRate`.
  if (!(now > nextFire)) return;
  nextFire = now + fireRate;
  const int next = older::next_skin(randmaterial, MyMaterial.size());
  // An empty list gives -1; the index then stays as it is, but the fireworks below still run on
  // schedule.
  if (next >= 0) {
    randmaterial = next;
    put_skin(randmaterial);
  }
  if (emitnow) {
    if (engine::ParticleEmitter* f = fireworks.get()) f->emit_now();
    if (auto* audio = game_object().get_component<engine::AudioSource>(); audio && fireworkssound)
      audio->play_one_shot(fireworkssound);
  }
  emitnow = true;
}

void MenuControl::put_skin(int index) {
  if (index < 0 || MyMaterial.empty()) return;
  // The modulo keeps the drawn index inside a short list: a draw of 8 with 4 textures shows number
  // 0.
  const std::shared_ptr<engine::Texture>& skin = MyMaterial[static_cast<std::size_t>(index) % MyMaterial.size()];
  for (auto* r : {&MyBody, &MyWheel1, &MyWheel2, &MyWheel3, &MyWheel4})
    if (engine::Renderer* renderer = r->get())
      if (engine::Material* m = renderer->material()) m->set_main_texture(skin);
}

GCTestObject::GCTestObject() { on(msg::receiveTime, &GCTestObject::receiveTime); }

void GCTestObject::awake() { game_object().name = "GCTestObject"; }

void GCTestObject::receiveTime(std::string text) {
  if (engine::ui::ScreenText* t = statusText.get()) t->text = std::move(text);
}

}  // namespace game
