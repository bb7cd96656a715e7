// Opening a link with the desktop's default handler. Only http, https and mailto links are
// handed on, as the one argument of xdg-open, started directly (posix_spawnp) with no shell in
// between, so nothing in a link is ever read as a command. Anything else is refused and logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

// Starts a program with exactly these arguments (argv[0] is looked up in PATH).
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

// The scheme of a link, lower-cased ("" when the link has none): letters first, then letters,
// digits, '+', '-' or '.', up to the first ':'.
std::string url_scheme(std::string_view url);

// Empty when the link may be opened, else the reason it may not (for the log). A link needs the
// scheme http, https or mailto (http and https also need "//" and a host) and no control
// characters; blanks and shell characters are allowed, as they reach no shell.
std::string url_refusal(std::string_view url);

// The real launcher: posix_spawnp with the process environment; false when the program cannot
// be started. Children are reaped by reap_launched(), which the sharing service calls each frame.
bool launch_process(const std::vector<std::string>& argv);
// Collects the exit of finished children; with `wait`, blocks until all have ended.
void reap_launched(bool wait = false);

// Checks the link and hands it to `launcher` as {"xdg-open", url}; false (logged) when refused
// or when the launcher fails.
bool open_url(std::string_view url, const Launcher& launcher);

}  // namespace engine::services
