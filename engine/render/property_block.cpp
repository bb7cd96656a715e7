/*
 * Keeps named shader values in a flat vector searched from the front, so a name has at most one
 * entry. Setters go through slot(), which finds or appends the entry, fixes its kind and raises
 * the version before the caller writes the value. Pointers from find() last only until an entry is
 * added or removed.
 */
#include "engine/render/property_block.hpp"

#include <algorithm>

namespace engine {

PropertyValue& PropertyBlock::slot(std::string_view name, PropertyType type) {
  // Raised even when the same value is set again, since nothing is compared.
  ++version_;
  for (auto& [n, v] : entries_)
    if (n == name) {
      // Setting a texture's offset keeps its texture; any other change of kind starts afresh.
      if (v.type != type) v = PropertyValue{};
      v.type = type;
      return v;
    }
  entries_.emplace_back(std::string(name), PropertyValue{});
  entries_.back().second.type = type;
  return entries_.back().second;
}

void PropertyBlock::set_float(std::string_view name, float v) {
  slot(name, PropertyType::Float).vector = Vec4(v, 0, 0, 0);
}
void PropertyBlock::set_color(std::string_view name, Color c) {
  slot(name, PropertyType::Color).vector = Vec4(c.r, c.g, c.b, c.a);
}
void PropertyBlock::set_vector(std::string_view name, Vec4 v) { slot(name, PropertyType::Vector).vector = v; }
void PropertyBlock::set_matrix(std::string_view name, const Mat4& m) { slot(name, PropertyType::Matrix).matrix = m; }

void PropertyBlock::set_texture(std::string_view name, std::shared_ptr<Texture> t) {
  TextureValue& tv = slot(name, PropertyType::Texture).texture;
  // Read before the move below empties t; null gives id 0, which get() reports as no texture.
  tv.id = t ? t->id() : 0;
  tv.keep = std::move(t);
  tv.depth = false;
}

void PropertyBlock::set_texture(std::string_view name, Texture* t) {
  TextureValue& tv = slot(name, PropertyType::Texture).texture;
  // Lets go of a texture held by an earlier shared-pointer call.
  tv.keep.reset();
  tv.id = t ? t->id() : 0;
  tv.depth = false;
}

void PropertyBlock::set_depth_texture(std::string_view name, RenderTexture* t) {
  TextureValue& tv = slot(name, PropertyType::Texture).texture;
  tv.keep.reset();
  tv.id = t ? t->id() : 0;
  tv.depth = true;
}

// On a new name this adds an entry with id 0; a later set_texture keeps the offset.
void PropertyBlock::set_texture_offset(std::string_view name, Vec2 offset) {
  slot(name, PropertyType::Texture).texture.offset = offset;
}
void PropertyBlock::set_texture_scale(std::string_view name, Vec2 scale) {
  slot(name, PropertyType::Texture).texture.scale = scale;
}

const PropertyValue* PropertyBlock::find(std::string_view name) const {
  for (const auto& [n, v] : entries_)
    if (n == name) return &v;
  return nullptr;
}

void PropertyBlock::remove(std::string_view name) {
  ++version_;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [name](const auto& e) { return e.first == name; }),
                 entries_.end());
}

}  // namespace engine
