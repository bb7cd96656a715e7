/*
 * Checks a link's form, then starts the desktop handler as a child process and later collects its
 * exit. open_url() asks url_refusal(), which builds on url_scheme(), and calls the launcher when
 * no reason comes back. launch_process() adds each started pid to a list shared with
 * reap_launched(), which has to run from time to time or ended children stay behind as zombies.
 */
#include "engine/services/url.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.hpp"

extern char** environ;

namespace engine::services {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Children started by launch_process() and not reaped yet. Main thread only.
std::vector<pid_t>& children() {
  static std::vector<pid_t> c;
  return c;
}

}  // namespace

std::string url_scheme(std::string_view url) {
  if (url.empty() || !is_alpha(url[0])) return {};
  std::string scheme;
  for (char c : url) {
    if (c == ':') return scheme;
    if (!(is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.')) return {};
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return {};  // no ':' at all
}

std::string url_refusal(std::string_view url) {
  for (char c : url) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "it holds a control character";
  }
  const std::string scheme = url_scheme(url);
  if (scheme.empty()) return "it has no scheme";
  if (scheme == "mailto") return {};
  if (scheme != "http" && scheme != "https") {
    return "its scheme " + scheme.substr(0, 32) + " is not opened";
  }
  const std::string_view rest = url.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/') return "it has no host";
  return {};
}

bool launch_process(const std::vector<std::string>& argv) {
  reap_launched();
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which outlive the spawn call; the list must end with a
  // null pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    log::error("cannot start " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  children().push_back(pid);
  return true;
}

void reap_launched(bool wait) {
  auto& c = children();
  for (auto it = c.begin(); it != c.end();) {
    int status = 0;
    // With WNOHANG a running child gives 0 and stays listed; an interrupted wait tries the same
    // child again.
    const pid_t r = waitpid(*it, &status, wait ? 0 : WNOHANG);
    if (r == 0) {
      ++it;  // still running
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else {
      it = c.erase(it);  // ended, or not ours to wait for (SIGCHLD ignored)
    }
  }
}

bool open_url(std::string_view url, const Launcher& launcher) {
  const std::string why = url_refusal(url);
  if (!why.empty()) {
    // The scheme at most is logged: a refused link may carry anything.
    log::warning("refused to open a link: " + why);
    return false;
  }
  // An empty std::function is tested first, since calling one throws.
  if (!launcher || !launcher({"xdg-open", std::string(url)})) {
    log::error("could not hand a " + url_scheme(url) + " link to xdg-open");
    return false;
  }
  log::debug("opened a " + url_scheme(url) + " link with xdg-open");
  return true;
}

}  // namespace engine::services
