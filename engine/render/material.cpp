/*
 * Resolves what a material's properties read as, and makes sure a material gets a shader to read
 * defaults from. Values set on the material sit in values_ and win over the rest; after them the
 * float, vector, colour and texture getters ask the shader, then the globals. The constructors and
 * set_shader pass the pointer they are given through one fallback, because the getters dereference
 * shader_ without a check.
 */
#include "engine/render/material.hpp"

namespace engine {
namespace {

// Takes a null pointer to the library's error shader, which therefore has to be registered there.
ShaderPtr or_error(ShaderPtr s) {
  if (s) return s;
  return ShaderLibrary::instance().find("Hidden/Internal-Error");
}

}  // namespace

Material::Material() : shader_(or_error(Shader::find("Standard"))) {}

Material::Material(ShaderPtr shader) : shader_(or_error(std::move(shader))) {}

std::shared_ptr<Material> Material::create(std::string_view shader_name) {
  // The null test has to come before construction: the constructor would swap a null shader for
  // the error shader, and an unknown name would no longer give null.
  ShaderPtr s = Shader::find(shader_name);
  if (!s) return nullptr;
  auto m = std::make_shared<Material>(std::move(s));
  m->name = std::string(shader_name);
  return m;
}

void Material::set_shader(ShaderPtr shader) { shader_ = or_error(std::move(shader)); }

bool Material::has_property(std::string_view n) const { return shader_->property(n) || values_.has(n); }

const PropertyValue* Material::lookup(std::string_view n) const {
  if (const PropertyValue* v = values_.find(n)) return v;
  return Shader::globals().find(n);
}

float Material::get_float(std::string_view n) const {
  if (const PropertyValue* v = values_.find(n)) return v->vector.x;
  // A declared default ends the search, so a global of the same name is read only for properties
  // the shader does not declare.
  if (const ShaderProperty* p = shader_->property(n)) return p->default_vector.x;
  if (const PropertyValue* v = Shader::globals().find(n)) return v->vector.x;
  return 0.0f;
}

Vec4 Material::get_vector(std::string_view n) const {
  if (const PropertyValue* v = values_.find(n)) return v->vector;
  if (const ShaderProperty* p = shader_->property(n)) return p->default_vector;
  if (const PropertyValue* v = Shader::globals().find(n)) return v->vector;
  return n == "_Color" ? Vec4(1) : Vec4(0);
}

Color Material::get_color(std::string_view n) const {
  const Vec4 v = get_vector(n);
  return {v.x, v.y, v.z, v.w};
}

Mat4 Material::get_matrix(std::string_view n) const {
  // Matrices skip the shader's declaration and go from the material straight to the globals, then
  // to identity.
  const PropertyValue* v = lookup(n);
  return v ? v->matrix : Mat4(1.0f);
}

Texture* Material::get_texture(std::string_view n) const {
  // An entry with no texture id, or of another type, does not end the search, so the shader's
  // default picture still applies.
  if (const PropertyValue* v = values_.find(n); v && v->type == PropertyType::Texture && v->texture.id)
    return v->texture.get();
  if (const ShaderProperty* p = shader_->property(n); p && p->type == PropertyType::Texture) {
    if (p->default_texture == "black") return Texture2D::black_texture().get();
    if (p->default_texture == "gray") return Texture2D::gray_texture().get();
    return Texture2D::white_texture().get();
  }
  return Shader::get_global_texture(n);
}

Vec2 Material::get_texture_offset(std::string_view n) const {
  const PropertyValue* v = values_.find(n);
  return v && v->type == PropertyType::Texture ? v->texture.offset : Vec2(0);
}

Vec2 Material::get_texture_scale(std::string_view n) const {
  const PropertyValue* v = values_.find(n);
  return v && v->type == PropertyType::Texture ? v->texture.scale : Vec2(1);
}

}  // namespace engine
