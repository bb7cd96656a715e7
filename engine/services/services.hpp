// The one place where the game gets its platform services: a registry holding one of each.
// The game uses services::current(); the first use builds the desktop (local) set from the
// settings in the data folder. Tests call services::use_fakes() first and script the fakes it
// returns; the local set is then never built.
//
// The host calls current().update(unscaled frame time) once a frame (results, notifications,
// video countdown, incoming multiplayer messages) and current().end_of_frame() after drawing
// (screen captures).
//
//   game call                                  service        desktop form
//   is a video ready, show it                  video          overlay with countdown and skip
//   bottom banner                              banner         house banner
//   sign-in, achievements, boards, invitation  game           services database, outbox
//   second platform's screens, friend request  game_center    services database, outbox
//   posts, opening a link                      sharing        outbox, xdg-open
//   screen capture into captures/              capture        PNG written after drawing
//   create account, log in                     accounts       services database, Argon2id
//   rooms and messages                         multiplayer    loopback room in the process
//   attribution start-up                       attribution    install recorded in the database
//   network reachability                       reachability   getifaddrs
//   local date and time                        clock          localtime_r
//   quality rating and level cache             quality        processor count and memory
#pragma once

#include <cstdint>
#include <memory>

#include "engine/services/accounts.hpp"
#include "engine/services/attribution.hpp"
#include "engine/services/banner.hpp"
#include "engine/services/capture.hpp"
#include "engine/services/clock.hpp"
#include "engine/services/database.hpp"
#include "engine/services/game_services.hpp"
#include "engine/services/multiplayer.hpp"
#include "engine/services/outbox.hpp"
#include "engine/services/quality.hpp"
#include "engine/services/reachability.hpp"
#include "engine/services/score_store.hpp"
#include "engine/services/settings.hpp"
#include "engine/services/sharing.hpp"
#include "engine/services/video.hpp"

namespace engine::services {

struct FakeSet {
  FakeVideoAds* video = nullptr;
  FakeBannerAds* banner = nullptr;
  FakeGameServices* game = nullptr;
  FakeGameCenter* game_center = nullptr;
  FakeSharing* sharing = nullptr;
  FakeScreenCapture* capture = nullptr;
  FakeAccounts* accounts = nullptr;
  FakeMultiplayer* multiplayer = nullptr;
  FakeAttribution* attribution = nullptr;
  FakeReachability* reachability = nullptr;
  FakeDeviceClock* clock = nullptr;
  FakeQualityDetector* quality = nullptr;
};

struct Services {
  ServiceSettings settings;
  // Different for every set made in this process (a moved set keeps its number): subscription
  // ids belong to one set, and a later set may sit at the same address.
  std::uint64_t serial = next_serial();
  static std::uint64_t next_serial();

  // What the local forms share; declared first so that it outlives them.
  std::unique_ptr<Database> database;
  std::unique_ptr<ScoreStore> scores;
  std::unique_ptr<Outbox> outbox;
  std::shared_ptr<LoopbackHub> hub;

  std::unique_ptr<VideoAds> video;
  std::unique_ptr<BannerAds> banner;
  std::unique_ptr<GameServices> game;
  std::unique_ptr<GameCenter> game_center;
  std::unique_ptr<Sharing> sharing;
  std::unique_ptr<ScreenCapture> capture;
  std::unique_ptr<Accounts> accounts;
  std::unique_ptr<Multiplayer> multiplayer;
  std::unique_ptr<Attribution> attribution;
  std::unique_ptr<Reachability> reachability;
  std::unique_ptr<DeviceClock> clock;
  std::unique_ptr<QualityDetector> quality;

  // The desktop set. Empty paths in the settings mean the data folder's defaults.
  static Services local(ServiceSettings settings);
  // Replaces every service by its fake (the settings stay) and hands out the fakes.
  FakeSet use_fakes();

  void update(double real_dt);
  void end_of_frame();
};

Services& current();  // the local set, built on first use, unless fakes or a set were installed
// The set in use, or null when none is built or installed yet (never builds one): for ending
// subscriptions at shutdown, when the set may already be gone.
Services* installed();
FakeSet use_fakes();              // installs a fake set as current() without building the local one
void install(Services services);  // e.g. a local set with settings of the host's choosing
void reset();                     // drops current(); the next use builds the local set again

}  // namespace engine::services
