#include "engine/core/paths.hpp"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {
std::filesystem::path& override_folder() {
  static std::filesystem::path p;
  return p;
}
}  // namespace

std::filesystem::path data_folder() {
  std::filesystem::path folder = override_folder();
  if (folder.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
      folder = std::filesystem::path(xdg) / "dunebrawl";
    } else {
      const char* home = std::getenv("HOME");
      folder = std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "dunebrawl";
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) log::error("cannot create the data folder " + folder.string() + ": " + ec.message());
  return folder;
}

void set_data_folder(std::filesystem::path folder) { override_folder() = std::move(folder); }

}  // namespace engine
