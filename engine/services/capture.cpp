#include "engine/services/capture.hpp"

#include <fstream>
#include <system_error>

namespace engine::services {
namespace {

bool write_png(const std::filesystem::path& folder, const std::string& name, const RgbImage& frame) {
  const std::vector<std::uint8_t> png = encode_png(frame);
  if (png.empty()) {
    log::error("screen capture: the frame has no valid size; " + name + " not written");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = folder / name;
  const std::filesystem::path tmp = folder / (name + ".part");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
      log::error("screen capture: cannot write " + tmp.string());
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    log::error("screen capture: cannot write " + path.string() + ": " + ec.message());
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

bool LocalScreenCapture::request_capture(std::string_view file_name) {
  if (!is_plain_file_name(file_name)) {
    log::error("screen capture: refused a file name that is not a plain file name");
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
    log::error("screen capture: no frame to read; " + names.front() + " not written");
    return;
  }
  // Requests of one frame all get the same picture.
  for (const auto& n : names) write_png(folder_, n, *frame);
}

bool FakeScreenCapture::request_capture(std::string_view file_name) {
  requests.emplace_back(file_name);
  if (!is_plain_file_name(file_name)) return false;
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
