/*
 * Resolves the folder for persistent data and creates folders and files that only their owner can
 * use. An override set by the host wins over XDG_DATA_HOME, which wins over HOME, and
 * data_folder() works this out again at each call, so a new override counts from the next call on.
 * data_folder() logs a failure and still returns the path, while the make_ functions report
 * through `ec`.
 */
#include "engine/core/paths.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::filesystem::path& override_folder() {
  static std::filesystem::path p;
  return p;
}

// Call this straight after the failed system call, before anything else can overwrite errno.
std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

std::filesystem::path data_folder() {
  std::filesystem::path folder = override_folder();
  if (folder.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
      folder = std::filesystem::path(xdg) / "dunebrawl";
    } else {
      const char* home = std::getenv("HOME");
      // With HOME unset or empty the folder is relative to the working directory:
      // ./.local/share/dunebrawl.
      folder = std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "dunebrawl";
    }
  }
  std::error_code ec;
  if (!make_private_folder(folder, ec))
    log::error("cannot create the data folder " + escape_control(folder.string()) + ": " + ec.message());
  return folder;
}

void set_data_folder(std::filesystem::path folder) { override_folder() = std::move(folder); }

bool make_private_folder(const std::filesystem::path& folder, std::error_code& ec) {
  ec.clear();
  if (std::filesystem::is_directory(folder, ec)) return true;
  std::filesystem::path target = folder;
  if (!target.has_filename()) target = target.parent_path();  // "a/b/" is "a/b"
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return false;
  }
  // EEXIST passes because another process may have made the folder since the check above; the
  // is_directory() test below then tells a folder from a file of that name.
  if (::mkdir(target.c_str(), 0700) != 0 && errno != EEXIST) {
    ec = last_error();
    return false;
  }
  ec.clear();
  return std::filesystem::is_directory(target, ec);
}

bool make_private_file(const std::filesystem::path& file, std::error_code& ec) {
  ec.clear();
  // The mode counts only when the file is created, and without O_TRUNC an existing file keeps its
  // contents.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    ec = last_error();
    return false;
  }
  struct stat st {};
  // Only a plain file: `--prefs /dev/null` must not take /dev/null away from everyone else.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 07700);
  ::close(fd);
  return true;
}

void restrict_to_owner(const std::filesystem::path& file) {
  struct stat st {};
  // The mask keeps the owner's bits and the special bits: 0644 becomes 0600, 0755 becomes 0700.
  if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
    ::chmod(file.c_str(), st.st_mode & 07700);
}

}  // namespace engine
