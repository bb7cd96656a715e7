#include "engine/services/outbox.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine::services {
namespace {

bool valid_kind(std::string_view kind) {
  if (kind.empty() || kind.size() > 32) return false;
  for (char c : kind) {
    if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
  }
  return true;
}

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
  for (; i < name.size() && i < 9 && name[i] >= '0' && name[i] <= '9'; ++i) n = n * 10 + (name[i] - '0');
  return i > 0 && i < name.size() && name[i] == '-' ? n : 0;
}

bool write_file(const std::filesystem::path& path, const char* data, std::size_t size) {
  const std::filesystem::path tmp = path.string() + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

std::optional<std::filesystem::path> Outbox::write(std::string_view kind, const Headers& headers,
                                                   std::string_view body,
                                                   const EncodedImage* image) {
  if (!valid_kind(kind)) {
    log::error("outbox: refused an entry of an invalid kind");
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  long next = 1;
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    next = std::max(next, entry_number(e.path()) + 1);
  }
  if (ec) {
    log::error("outbox: cannot use " + folder_.string() + ": " + ec.message());
    return std::nullopt;
  }
  // create_directory() is false when the name is taken, so two writers never share an entry.
  std::filesystem::path entry;
  for (int tries = 0; tries < 100; ++tries, ++next) {
    char name[48];
    std::snprintf(name, sizeof name, "%06ld-", next);
    entry = folder_ / (std::string(name) + std::string(kind));
    if (std::filesystem::create_directory(entry, ec)) break;
    entry.clear();
    if (ec) break;
  }
  if (entry.empty()) {
    log::error("outbox: cannot create an entry in " + folder_.string());
    return std::nullopt;
  }

  std::string text;
  for (const auto& [name, value] : headers) text += one_line(name) + ": " + one_line(value) + "\n";
  if (image) text += "image: image.png\n";
  text += "\n";
  text.append(body);

  if (image && !write_file(entry / "image.png", reinterpret_cast<const char*>(image->png.data()),
                           image->png.size())) {
    log::error("outbox: cannot write " + (entry / "image.png").string());
    return std::nullopt;
  }
  if (!write_file(entry / "post.txt", text.data(), text.size())) {
    log::error("outbox: cannot write " + (entry / "post.txt").string());
    return std::nullopt;
  }
  return entry;
}

}  // namespace engine::services
