/*
 * Builds, holds and replaces the set of services the game uses. One process-wide slot owns the
 * current set: current() fills it on demand with the local forms, while install(), use_fakes() and
 * reset() swap or empty it. The local services hold references to the shared database, score store
 * and outbox, so the order of building and tearing down matters throughout.
 */
#include "engine/services/services.hpp"

#include "engine/core/paths.hpp"

namespace engine::services {
namespace {

std::unique_ptr<Services>& slot() {
  static std::unique_ptr<Services> s;
  return s;
}

// Puts a new T in the field, destroying the service that was there. The returned pointer does not
// own the object and is valid only while the field keeps it.
template <class T, class U>
T* put(std::unique_ptr<U>& field) {
  auto p = std::make_unique<T>();
  T* raw = p.get();
  field = std::move(p);
  return raw;
}

}  // namespace

Services Services::local(ServiceSettings settings) {
  Services s;
  const auto folder_or = [](const std::filesystem::path& p, const char* name) {
    return p.empty() ? data_folder() / name : p;
  };
  // These shared objects come first because the services below take references to them. They live
  // on the heap, so the references stay good when the set itself is moved.
  s.database = std::make_unique<Database>(folder_or(settings.database, "services.sqlite3"));
  s.scores = std::make_unique<ScoreStore>(*s.database);
  s.outbox = std::make_unique<Outbox>(folder_or(settings.outbox, "outbox"));
  s.hub = std::make_shared<LoopbackHub>();

  s.video = std::make_unique<LocalVideoAds>(settings.video_seconds);
  s.banner = std::make_unique<LocalBannerAds>();
  s.game = std::make_unique<LocalGameServices>(*s.scores, *s.outbox);
  s.game_center = std::make_unique<LocalGameCenter>(*s.scores, *s.outbox);
  s.sharing = std::make_unique<LocalSharing>(s.outbox->folder());
  s.capture = std::make_unique<LocalScreenCapture>(folder_or(settings.captures, "captures"));
  s.accounts = std::make_unique<LocalAccounts>(*s.database, settings.password_cost);
  s.multiplayer = std::make_unique<LocalMultiplayer>(s.hub);
  s.attribution = std::make_unique<LocalAttribution>(*s.database);
  s.reachability = std::make_unique<LocalReachability>();
  s.clock = std::make_unique<LocalDeviceClock>();
  s.quality = std::make_unique<LocalQualityDetector>(*s.database);
  // Moved last, since the lines above still read the settings.
  s.settings = std::move(settings);
  return s;
}

FakeSet Services::use_fakes() {
  FakeSet f;
  // The services go before what they share.
  f.video = put<FakeVideoAds>(video);
  f.banner = put<FakeBannerAds>(banner);
  f.game = put<FakeGameServices>(game);
  f.game_center = put<FakeGameCenter>(game_center);
  f.sharing = put<FakeSharing>(sharing);
  f.capture = put<FakeScreenCapture>(capture);
  f.accounts = put<FakeAccounts>(accounts);
  f.multiplayer = put<FakeMultiplayer>(multiplayer);
  f.attribution = put<FakeAttribution>(attribution);
  f.reachability = put<FakeReachability>(reachability);
  f.clock = put<FakeDeviceClock>(clock);
  f.quality = put<FakeQualityDetector>(quality);
  // The score store refers to the database, so it is released before it.
  hub.reset();
  outbox.reset();
  scores.reset();
  database.reset();
  return f;
}

void Services::update(double real_dt) {
  Service* all[] = {video.get(),       banner.get(),       game.get(),     game_center.get(),
                    sharing.get(),     capture.get(),      accounts.get(), multiplayer.get(),
                    attribution.get(), reachability.get(), clock.get(),    quality.get()};
  for (Service* s : all) {
    // A set may have empty fields, as a newly made Services does, so null entries are skipped.
    if (s) s->update(real_dt);
  }
}

void Services::end_of_frame() {
  if (capture) capture->end_of_frame();
}

Services& current() {
  auto& s = slot();
  if (!s) s = std::make_unique<Services>(Services::local(load_settings()));
  return *s;
}

Services* installed() { return slot().get(); }

std::uint64_t Services::next_serial() {
  static std::uint64_t last = 0;
  return ++last;
}

FakeSet use_fakes() {
  auto& s = slot();
  // Starts from an empty set, so no database is opened. The previous set is destroyed here, and
  // pointers or references into it end with it.
  s = std::make_unique<Services>();
  return s->use_fakes();
}

// Replacing the pointer destroys the old set as a whole, services before the database they use.
// Move-assigning into the existing set would go field by field in declaration order and free the
// database first.
void install(Services services) { slot() = std::make_unique<Services>(std::move(services)); }

void reset() { slot().reset(); }

}  // namespace engine::services
