// Materials: a shader picked by name plus the values of its properties ("_Color", "_TintColor",
// "_MainTex" with offset and scale...). Renderers share a material through a shared pointer;
// Renderer::material() hands out the renderer's own copy, made on first use, so that changing
// one truck's paint leaves the others alone, while changing a shared material changes all.
//
// A property the material never set reads as the shader's declared default; one the shader does
// not declare either reads as the global value of that name, else zero (white for "_Color").
// Devices resolve the uniforms they draw with in the same order.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/property_block.hpp"
#include "engine/render/shader.hpp"

namespace engine {

class Material {
 public:
  // A material of the engine's "Standard" shader.
  Material();
  // A null shader falls back to "Hidden/Internal-Error".
  explicit Material(ShaderPtr shader);
  // A copy: the same shader and values, its own identity (the "own copy").
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  // A material of the named shader; null (and the library's warning) for an unknown name.
  static std::shared_ptr<Material> create(std::string_view shader_name);

  std::string name;
  // Draw order among materials: the shader's queue unless set (-1).
  int render_queue() const { return render_queue_ >= 0 ? render_queue_ : shader_->render_queue(); }
  void set_render_queue(int q) { render_queue_ = q; }

  const ShaderPtr& shader() const { return shader_; }
  void set_shader(ShaderPtr shader);
  int pass_count() const { return shader_->pass_count(); }

  // True when the shader declares the property or the material has a value for it.
  bool has_property(std::string_view name) const;

  void set_float(std::string_view name, float v) { values_.set_float(name, v); }
  void set_int(std::string_view name, int v) { values_.set_float(name, static_cast<float>(v)); }
  void set_color(std::string_view name, Color c) { values_.set_color(name, c); }
  void set_vector(std::string_view name, Vec4 v) { values_.set_vector(name, v); }
  void set_matrix(std::string_view name, const Mat4& m) { values_.set_matrix(name, m); }
  void set_texture(std::string_view name, std::shared_ptr<Texture> t) { values_.set_texture(name, std::move(t)); }
  void set_texture(std::string_view name, Texture* t) { values_.set_texture(name, t); }
  void set_texture_offset(std::string_view name, Vec2 offset) { values_.set_texture_offset(name, offset); }
  void set_texture_scale(std::string_view name, Vec2 scale) { values_.set_texture_scale(name, scale); }

  float get_float(std::string_view name) const;
  Color get_color(std::string_view name) const;
  Vec4 get_vector(std::string_view name) const;
  Mat4 get_matrix(std::string_view name) const;
  Texture* get_texture(std::string_view name) const;  // null when unset everywhere
  Vec2 get_texture_offset(std::string_view name) const;
  Vec2 get_texture_scale(std::string_view name) const;

  // The usual names.
  Color color() const { return get_color("_Color"); }
  void set_color(Color c) { set_color("_Color", c); }
  Texture* main_texture() const { return get_texture("_MainTex"); }
  void set_main_texture(std::shared_ptr<Texture> t) { set_texture("_MainTex", std::move(t)); }
  Vec2 main_texture_offset() const { return get_texture_offset("_MainTex"); }
  void set_main_texture_offset(Vec2 o) { set_texture_offset("_MainTex", o); }
  Vec2 main_texture_scale() const { return get_texture_scale("_MainTex"); }
  void set_main_texture_scale(Vec2 s) { set_texture_scale("_MainTex", s); }

  // Takes every value of `other` (the shader stays).
  void copy_properties_from(const Material& other) { values_ = other.values_; }
  const PropertyBlock& values() const { return values_; }

 private:
  const PropertyValue* lookup(std::string_view name) const;  // material, then globals
  ShaderPtr shader_;
  PropertyBlock values_;
  int render_queue_ = -1;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
