// The drawing device the renderer talks to: the OpenGL 3.3 device (a window or an offscreen
// context) or the null device, which draws nothing and records what would have been drawn so
// that tests can check a scene's output without a GPU.
//
// Coordinates: viewports are target pixels with a bottom-left origin; the 2D list is top-left
// (see draw2d.hpp). A null render-texture pointer means the screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class GameObject;
class Mesh;
class Material;
class Shader;

enum class LightType { Directional, Point, Spot };

// A light as the shaders take it: colour already times intensity.
struct LightData {
  LightType type = LightType::Directional;
  Vec3 position{0};
  Vec3 direction{0, 0, 1};  // where the light shines (directional and spot)
  Color color = Color::white();
  float range = 10;          // metres (point, spot)
  float spot_cos_outer = 0;  // cos of half the spot angle
};

struct SceneLighting {
  Color ambient{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  FogMode fog_mode = FogMode::ExponentialSquared;
  Color fog_color{0.5f, 0.5f, 0.5f, 1};
  float fog_density = 0.01f;
  float fog_start = 0, fog_end = 300;
  std::vector<LightData> lights;  // at most QualitySettings::pixel_light_count() are used
};

// What a camera looks through, for one pass over the scene.
struct ViewState {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 eye{0};
  const GameObject* camera = nullptr;  // for records
  float time = 0;                      // seconds of game time, the shaders' _Time
};

// One sub-mesh drawn with one material pass.
struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  int pass = 0;
  Mat4 model{1.0f};
  const GameObject* object = nullptr;  // for records; may be null
};

// A vertex of an immediate quad: position in the 0..1 orthographic projection of the target
// (z ignored), and its uv.
struct QuadVertex {
  Vec3 position{0};
  Vec2 uv{0};
};

class Device {
 public:
  virtual ~Device() = default;
  virtual bool is_null() const { return false; }
  // The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)"), or "null".
  virtual std::string renderer_name() const = 0;

  // A frame for a screen of this size in pixels.
  virtual void begin_frame(int width, int height) = 0;
  // Where the next clears and draws go; null is the screen. The viewport resets to the whole
  // target.
  virtual void set_target(RenderTexture* target) = 0;
  virtual void set_viewport(int x, int y, int width, int height) = 0;
  virtual void clear(bool color, bool depth, Color c) = 0;
  virtual void set_view(const ViewState& view, const SceneLighting& lighting) = 0;
  virtual void draw(const DrawItem& item) = 0;
  // A full-target copy of `source` into `destination` (null: the screen) through pass `pass` of
  // `material`, with the source bound as "_MainTex"; a null material copies plainly.
  virtual void blit(const Texture* source, RenderTexture* destination, const Material* material, int pass) = 0;
  // Quads (four vertices each, in the order given) into `destination` (null: the screen)
  // through pass `pass` of `material`; culling is off for these and for blits.
  virtual void draw_quads(RenderTexture* destination, const Material& material, int pass,
                          const std::vector<QuadVertex>& vertices) = 0;
  // Draws the 2D list over the screen (width x height pixels).
  virtual void draw_2d(const Draw2DList& list, int width, int height) = 0;
  // The picture of `source` (null: the screen as drawn so far), top row first; false when the
  // device keeps no pixels.
  virtual bool read_pixels(const RenderTexture* source, Image& out) = 0;
  // Whether the shader's every pass compiles and links on this device.
  virtual bool supports(const Shader& shader) = 0;
  virtual bool supports_render_texture_format(RenderTextureFormat) const { return true; }
  virtual void end_frame() = 0;
};

// What the null device saw, one entry per call.
struct DrawRecord {
  enum class Kind { BeginFrame, SetTarget, Clear, View, Draw, Blit, Quads, Draw2D, EndFrame };
  Kind kind = Kind::Draw;
  std::string target;    // SetTarget, Clear, Draw, Blit: the target's name, "screen" for the screen
  std::string camera;    // View, Draw: the camera object's name
  std::string object;    // Draw: the drawn object's name
  std::string mesh;      // Draw
  std::string material;  // Draw, Blit
  std::string shader;    // Draw, Blit
  std::string source;    // Blit: the source texture's name
  int submesh = 0;
  int pass = 0;
  Mat4 model{1.0f};              // Draw
  Color color = Color::white();  // Clear: the clear colour; Draw: the material's "_Color"
  bool clear_color = false, clear_depth = false;
  std::size_t quads = 0;   // Draw2D, Quads
  SceneLighting lighting;  // View
};

class NullDevice final : public Device {
 public:
  bool is_null() const override { return true; }
  std::string renderer_name() const override { return "null"; }
  void begin_frame(int width, int height) override;
  void set_target(RenderTexture* target) override;
  void set_viewport(int, int, int, int) override {}
  void clear(bool color, bool depth, Color c) override;
  void set_view(const ViewState& view, const SceneLighting& lighting) override;
  void draw(const DrawItem& item) override;
  void blit(const Texture* source, RenderTexture* destination, const Material* material, int pass) override;
  void draw_quads(RenderTexture* destination, const Material& material, int pass,
                  const std::vector<QuadVertex>& vertices) override;
  void draw_2d(const Draw2DList& list, int width, int height) override;
  bool read_pixels(const RenderTexture*, Image&) override { return false; }
  // True for any shader whose passes all have a vertex and a fragment stage.
  bool supports(const Shader& shader) override;
  void end_frame() override;

  std::vector<DrawRecord> records;
  std::vector<Draw2DQuad> quads_2d;  // the last 2D list drawn
  int frames = 0;
  // When on (the default), begin_frame drops the previous frame's records.
  bool keep_last_frame_only = true;

  std::size_t count(DrawRecord::Kind kind) const;
  // Draw records of objects with that name, in order.
  std::vector<const DrawRecord*> draws_of(const std::string& object) const;

 private:
  std::string target_ = "screen";
  std::string camera_;
};

}  // namespace engine
