/*
 * Saves each outgoing post in a numbered folder of its own. Outbox::write() checks the kind, finds
 * the next number, claims it by creating the folder, and then writes the image, if there is one,
 * and the text. Each file is written under a temporary name and renamed when complete, and
 * post.txt comes last, so its presence marks a finished entry. A failure is logged and returns
 * nullopt.
 */
#include "engine/services/outbox.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace engine::services {
namespace {

// The kind becomes part of a folder name, so slashes, dots and spaces must not get in:
// "friend-request" passes, "friend request" does not.
bool valid_kind(std::string_view kind) {
  if (kind.empty() || kind.size() > 32) return false;
  for (char c : kind) {
    if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
  }
  return true;
}

// A line break inside a title would otherwise start a new header or end the header block early.
std::string one_line(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return out;
}

long entry_number(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  long n = 0;
  std::size_t i = 0;
  // Stopping at nine digits keeps n within a 32-bit long. "000042-invitation" gives 42; a name
  // without digits and a hyphen in front gives 0, which does not affect the numbering.
  for (; i < name.size() && i < 9 && name[i] >= '0' && name[i] <= '9'; ++i) n = n * 10 + (name[i] - '0');
  return i > 0 && i < name.size() && name[i] == '-' ? n : 0;
}

// Written as the user's alone (0600), in an entry folder made a moment ago.
bool write_file(const std::filesystem::path& path, const char* data, std::size_t size) {
  const std::filesystem::path tmp = path.string() + ".part";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = true;
  // write() may take fewer bytes than asked, so the loop goes on from where it stopped. An
  // interrupted call is repeated.
  for (std::size_t done = 0; ok && done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // close() stands first so that it runs even after a failed write; its own error counts as a
  // failure too.
  ok = ::close(fd) == 0 && ok;
  if (!ok) return false;
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

std::optional<std::filesystem::path> Outbox::write(std::string_view kind, const Headers& headers, std::string_view body,
                                                   const EncodedImage* image) {
  if (!valid_kind(kind)) {
    log::error("outbox: refused an entry of an invalid kind");
    return std::nullopt;
  }
  std::error_code ec;
  make_private_folder(folder_, ec);
  long next = 1;
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    // One past the highest number, not the first gap: entries 1 and 4 lead to 5.
    next = std::max(next, entry_number(e.path()) + 1);
  }
  if (ec) {
    log::error("outbox: cannot use " + escape_control(folder_.string()) + ": " + ec.message());
    return std::nullopt;
  }
  // mkdir() fails when the name is taken, so two writers never share an entry.
  std::filesystem::path entry;
  for (int tries = 0; tries < 100; ++tries, ++next) {
    char name[48];
    std::snprintf(name, sizeof name, "%06ld-", next);
    entry = folder_ / (std::string(name) + std::string(kind));
    if (::mkdir(entry.c_str(), 0700) == 0) break;
    // Saved at once, before another call can change errno. A taken number moves on to the next; a
    // different error ends the loop with entry empty.
    const int err = errno;
    entry.clear();
    if (err != EEXIST) break;
  }
  if (entry.empty()) {
    log::error("outbox: cannot create an entry in " + escape_control(folder_.string()));
    return std::nullopt;
  }

  std::string text;
  for (const auto& [name, value] : headers) text += one_line(name) + ": " + one_line(value) + "\n";
  if (image) text += "image: image.png\n";
  text += "\n";
  text.append(body);

  if (image && !write_file(entry / "image.png", reinterpret_cast<const char*>(image->png.data()), image->png.size())) {
    log::error("outbox: cannot write " + escape_control((entry / "image.png").string()));
    return std::nullopt;
  }
  if (!write_file(entry / "post.txt", text.data(), text.size())) {
    log::error("outbox: cannot write " + escape_control((entry / "post.txt").string()));
    return std::nullopt;
  }
  return entry;
}

}  // namespace engine::services
