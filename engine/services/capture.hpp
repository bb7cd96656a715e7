// Screen capture into a file of its own folder (captures/ in the data folder, apart from the save
// files): the game asks during a frame, and the file is written at the end of that frame, after
// drawing, so whatever the game hid first is not in the picture. Only names ending in ".png" are
// written, through a temporary file created new (never through a planted link).
//
// The renderer plugs in as the frame grabber (a read-back of the drawn frame as RGB, top row
// first); the host calls end_of_frame() after the frame is drawn. Without a grabber (headless
// runs) nothing is written and the request is logged as lost.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/image.hpp"
#include "engine/services/service.hpp"

namespace engine::services {

using FrameGrabber = std::function<std::optional<RgbImage>()>;

// A plain file name: no folders, not "." or "..", no control characters.
bool is_plain_file_name(std::string_view name);
// Why a capture may not be written under `name`, or empty when it may: a plain file name ending
// in ".png", short enough that its temporary name (the name + ".part-" + the process id) still
// fits a file name.
std::string capture_name_refusal(std::string_view name);

class ScreenCapture : public Service {
 public:
  // False (logged) when capture_name_refusal() refuses the name.
  virtual bool request_capture(std::string_view file_name) = 0;
  virtual void end_of_frame() = 0;
  // Where the files are written.
  virtual std::filesystem::path capture_folder() const = 0;
};

class LocalScreenCapture : public ScreenCapture {
 public:
  explicit LocalScreenCapture(std::filesystem::path folder, FrameGrabber grabber = nullptr)
      : folder_(std::move(folder)), grabber_(std::move(grabber)) {}

  bool request_capture(std::string_view file_name) override;
  // Writes the PNG through a temporary file, so a reader never sees half a picture.
  void end_of_frame() override;

  void set_grabber(FrameGrabber grabber) { grabber_ = std::move(grabber); }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path capture_folder() const override { return folder_; }

 private:
  std::filesystem::path folder_;
  FrameGrabber grabber_;
  std::vector<std::string> pending_;
};

// For tests: records requests; end_of_frame() writes `frame` (when set) into `folder`.
class FakeScreenCapture : public ScreenCapture {
 public:
  bool request_capture(std::string_view file_name) override;
  void end_of_frame() override;
  std::filesystem::path capture_folder() const override { return folder; }

  std::filesystem::path folder;
  std::optional<RgbImage> frame;
  std::vector<std::string> requests;

 private:
  std::vector<std::string> pending_;
};

}  // namespace engine::services
