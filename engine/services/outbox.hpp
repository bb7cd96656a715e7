// The desktop's outbox: what a phone would hand to a social network or a friend (posts,
// invitations, friend requests) is written into a folder of its own, one entry a folder, so a
// person can see exactly what would have been sent.
//
// An entry is "<number>-<kind>" (numbers count up from 000001) holding post.txt: "name: value"
// header lines, a blank line, then the body exactly as given; and image.png when the entry
// carries a picture. post.txt is written last, so an entry with a post.txt is complete.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/image.hpp"

namespace engine::services {

using Headers = std::vector<std::pair<std::string, std::string>>;

class Outbox {
 public:
  explicit Outbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The entry's folder, or nullopt (logged) when it cannot be written. `kind` is a word of
  // lower-case letters and dashes; header values lose any line breaks so they stay one line.
  std::optional<std::filesystem::path> write(std::string_view kind, const Headers& headers, std::string_view body,
                                             const EncodedImage* image = nullptr);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace engine::services
