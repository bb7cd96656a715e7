// The renderer as an engine system: in the frame's render phase it draws every enabled camera
// of its engine by depth (culling renderers against each camera's view, drawing opaque queues
// front to back and transparent ones back to front, then particles), after the shadowed light's
// shadow map when there is one (see light.hpp), runs each camera's image
// effects, tells renderers that came into or left view, and adds lens flares; in the GUI phase
// it clears the 2D list before on_gui and draws it after; at the frame's end it writes any
// requested screen capture. Presenting the frame (the buffer swap) is the window loop's job.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/device.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/material.hpp"

namespace engine {

class Camera;
class Renderer;

struct RenderStats {
  int cameras = 0;
  int renderers_seen = 0;  // visible to at least one camera
  int draw_calls = 0;      // mesh draws, blits and quads
  int particles = 0;
  double traversal_ms = 0;  // CPU time spent walking and culling the scene this frame
};

class RenderSystem final : public EngineSystem {
 public:
  // Attaches to `engine` and makes `device` the current one (Graphics::device) while alive.
  RenderSystem(Engine& engine, Device& device);
  ~RenderSystem() override;

  static RenderSystem* current();  // the system of the current engine, or null

  Device& device() { return device_; }
  const RenderStats& stats() const { return stats_; }

  // Writes the finished frame (after the GUI) to a PNG file at the end of this frame; false when
  // the device keeps no pixels (the null device), and then nothing is written.
  bool request_capture(const std::filesystem::path& file);
  // The screen as drawn so far, top row first; false on the null device.
  bool read_screen(Image& out);
  // Called with each finished frame's picture (the screen services plug in here); empty: none.
  std::function<void(const Image&)> on_frame_captured;

  void render() override;
  void gui_begin() override;
  void gui_end() override;
  void frame_end() override;
  void scene_unloading() override;

 private:
  struct Item {
    const Mesh* mesh;
    int submesh;
    const Material* material;
    Mat4 model;
    const GameObject* object;
    int queue;
    float distance;
    bool receive_shadows = false;
  };
  void draw_camera(Camera& cam, const SceneLighting& lighting);
  // The shadowed light's map over the main camera's view (shadow_map.cpp); fills lighting.shadow.
  void draw_shadow_map(const std::vector<Camera*>& cams, SceneLighting& lighting);
  void collect(Camera& cam, const Mat4& view_proj, std::vector<Item>& items);
  // Sends the frame's visibility changes to the renderers that came into or left view.
  void update_visibility();
  void draw_flares(const SceneLighting& lighting);
  SceneLighting gather_lighting() const;
  // A component made apart (not yet on an object) is in the registries too: awoken ones only.
  // (Its object's engine read in line: this runs for every renderer in every camera.)
  bool mine(const Behaviour& b) const { return b.awoken() && &b.game_object().engine() == engine_; }

  Engine* engine_;
  Device& device_;
  Device* previous_device_;
  RenderStats stats_;
  std::vector<Item> items_;
  std::vector<Item> shadow_casters_;
  // Positions in the renderer registry of this engine's switched-on renderers, in its order,
  // kept while neither the engine's structure (Engine::structure_version) nor the registry
  // changed: the per-camera walks then skip the switched-off renderers without reading them.
  const std::vector<std::uint32_t>& live_renderers();
  std::vector<std::uint32_t> live_;
  std::uint64_t live_structure_ = 0, live_registry_ = 0;
  bool live_kept_ = false;
  std::vector<Ref<Renderer>> seen_;   // renderers seen this frame, each once
  std::vector<Ref<Renderer>> shown_;  // renderers left visible by the last frame
  bool walked_all_ = false;           // the first frame looks at every renderer
  std::vector<std::filesystem::path> captures_;
  std::vector<RenderTexture*> frame_buffers_;  // camera buffers, released at the frame's end
  MaterialPtr particle_material_;
  MaterialPtr error_material_;
  Draw2DList flares_;
  bool frame_open_ = false;
};

// The game's form of a capture request: the file is written at the end of the frame.
struct ScreenCapture {
  static bool capture_screenshot(const std::filesystem::path& file);
};

}  // namespace engine
