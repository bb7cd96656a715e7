#include "engine/services/capture.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine::services {
namespace {

// The temporary file's suffix: this process's id keeps a file left by a crashed run from blocking
// the name, and the longest one a pid can give is what the name check reserves.
std::string temp_suffix() { return ".part-" + std::to_string(static_cast<unsigned long>(::getpid())); }
constexpr std::size_t kLongestTempSuffix = 16;  // ".part-" + 10 digits
constexpr std::size_t kLongestFileName = 255;   // NAME_MAX of the usual file systems

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool write_png(const std::filesystem::path& folder, const std::string& name, const RgbImage& frame) {
  const std::vector<std::uint8_t> png = encode_png(frame);
  if (png.empty()) {
    log::error("screen capture: the frame has no valid size; " + escape_control(name) + " not written");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = folder / name;
  const std::filesystem::path tmp = folder / (name + temp_suffix());
  // Created new, never opened through a link: a file or symbolic link planted under the temporary
  // name makes the capture fail instead of writing where the link points.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    log::error("screen capture: cannot create " + escape_control(tmp.string()) + ": " + std::strerror(errno) + "; " +
               escape_control(name) + " not written");
    return false;
  }
  const bool written = write_all(fd, png);
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    log::error("screen capture: cannot write " + escape_control(tmp.string()));
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    log::error("screen capture: cannot write " + escape_control(path.string()) + ": " + ec.message());
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return false;
  }
  log::debug("screen capture written to " + path.string());
  return true;
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::string capture_name_refusal(std::string_view name) {
  if (!is_plain_file_name(name)) return "it is not a plain file name";
  constexpr std::string_view png = ".png";
  if (name.size() <= png.size() || name.substr(name.size() - png.size()) != png) return "it does not end in .png";
  if (name.size() + kLongestTempSuffix > kLongestFileName) return "too long once its temporary suffix is added";
  return {};
}

bool LocalScreenCapture::request_capture(std::string_view file_name) {
  const std::string why = capture_name_refusal(file_name);
  if (!why.empty()) {
    log::error("screen capture: refused a file name: " + escape_control(why));
    return false;
  }
  pending_.emplace_back(file_name);
  return true;
}

void LocalScreenCapture::end_of_frame() {
  if (pending_.empty()) return;
  std::vector<std::string> names;
  names.swap(pending_);
  std::optional<RgbImage> frame;
  if (grabber_) frame = grabber_();
  if (!frame) {
    log::error("screen capture: no frame to read; " + escape_control(names.front()) + " not written");
    return;
  }
  // Requests of one frame all get the same picture.
  for (const auto& n : names) write_png(folder_, n, *frame);
}

bool FakeScreenCapture::request_capture(std::string_view file_name) {
  requests.emplace_back(file_name);
  if (!capture_name_refusal(file_name).empty()) return false;
  pending_.emplace_back(file_name);
  return true;
}

void FakeScreenCapture::end_of_frame() {
  std::vector<std::string> names;
  names.swap(pending_);
  if (!frame || folder.empty()) return;
  for (const auto& n : names) write_png(folder, n, *frame);
}

}  // namespace engine::services
