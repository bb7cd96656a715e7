// Named shader values: what a material carries ("_Color", "_MainTex" with its offset and scale,
// "_NoiseAmount"...) and what is set globally for every shader. A texture value holds the
// texture's id and, when given a shared pointer, keeps the texture alive; a texture given by
// plain pointer (a pooled temporary, a camera target) is looked up by id at draw time, so a
// destroyed one reads as unset instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class PropertyType { Float, Color, Vector, Matrix, Texture };

struct TextureValue {
  std::shared_ptr<Texture> keep;  // may be empty for a texture owned elsewhere
  std::uint64_t id = 0;
  Vec2 offset{0};
  Vec2 scale{1};
  bool depth = false;  // sample the depth buffer of the render texture, not its colour
  Texture* get() const { return id ? Texture::find(id) : nullptr; }
};

struct PropertyValue {
  PropertyType type = PropertyType::Float;
  Vec4 vector{0};  // Float: x; Color: r g b a; Vector: x y z w
  Mat4 matrix{1.0f};
  TextureValue texture;
};

class PropertyBlock {
 public:
  void set_float(std::string_view name, float v);
  void set_color(std::string_view name, Color c);
  void set_vector(std::string_view name, Vec4 v);
  void set_matrix(std::string_view name, const Mat4& m);
  void set_texture(std::string_view name, std::shared_ptr<Texture> t);
  void set_texture(std::string_view name, Texture* t);  // not kept alive; see above
  // The depth buffer of `t` as a texture (the camera depth texture).
  void set_depth_texture(std::string_view name, RenderTexture* t);
  void set_texture_offset(std::string_view name, Vec2 offset);
  void set_texture_scale(std::string_view name, Vec2 scale);

  const PropertyValue* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  void remove(std::string_view name);
  void clear() {
    entries_.clear();
    ++version_;
  }
  std::size_t size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, PropertyValue>>& entries() const { return entries_; }
  // Grows with every change, so a device can tell that values it sent are still current.
  std::uint64_t version() const { return version_; }

 private:
  std::uint64_t version_ = 1;
  PropertyValue& slot(std::string_view name, PropertyType type);
  std::vector<std::pair<std::string, PropertyValue>> entries_;
};

}  // namespace engine
