/*
 * Stands in for a drawing device by writing a DrawRecord for each call instead of drawing.
 * set_target() and set_view() leave a target and a camera name behind, and later clears and draws
 * are stamped with them, so the order of calls decides what a record says. Copies and quads name
 * their own destination and leave the current target alone. The queries at the end search the
 * collected records.
 */
#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/render/device.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {
namespace {

// A null texture is the screen; an unnamed one with id 7 becomes "texture#7", so records can still
// tell targets apart.
std::string target_name(const Texture* t) {
  if (!t) return "screen";
  return t->name.empty() ? "texture#" + std::to_string(t->id()) : t->name;
}

}  // namespace

void NullDevice::begin_frame(int, int) {
  // Clearing here and not in end_frame() leaves a finished frame readable until the next one
  // begins. Without the flag, records pile up across frames.
  if (keep_last_frame_only) {
    records.clear();
    quads_2d.clear();
  }
  ++frames;
  // Each frame starts on the screen whatever the last one left bound; the camera name carries over
  // until the next set_view().
  target_ = "screen";
  DrawRecord r;
  r.kind = DrawRecord::Kind::BeginFrame;
  records.push_back(std::move(r));
}

void NullDevice::set_target(RenderTexture* target) {
  target_ = target_name(target);
  DrawRecord r;
  r.kind = DrawRecord::Kind::SetTarget;
  r.target = target_;
  records.push_back(std::move(r));
}

void NullDevice::clear(bool color, bool depth, Color c) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Clear;
  r.target = target_;
  r.color = c;
  r.clear_color = color;
  r.clear_depth = depth;
  records.push_back(std::move(r));
}

void NullDevice::set_view(const ViewState& view, const SceneLighting& lighting) {
  camera_ = view.camera ? view.camera->name : std::string();
  DrawRecord r;
  r.kind = DrawRecord::Kind::View;
  r.camera = camera_;
  r.target = target_;
  r.lighting = lighting;
  records.push_back(std::move(r));
}

void NullDevice::draw(const DrawItem& item) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Draw;
  r.target = target_;
  r.camera = camera_;
  r.object = item.object ? item.object->name : std::string();
  r.mesh = item.mesh ? item.mesh->name : std::string();
  // Without a material, the record's material and shader names stay empty.
  if (item.material) {
    r.material = item.material->name;
    r.shader = item.material->shader()->name();
    // The colour is resolved now, so changing the material later does not alter the record.
    r.color = item.material->get_color("_Color");
  }
  r.submesh = item.submesh;
  r.pass = item.pass;
  r.model = item.model;
  r.receive_shadows = item.receive_shadows;
  records.push_back(std::move(r));
}

void NullDevice::begin_shadow_map(const ShadowData& shadow) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::ShadowMap;
  // Only this record says "shadow map"; target_ is untouched, so draws that follow the shadow pass
  // still report the target bound before it.
  r.target = "shadow map";
  r.shadow = shadow;
  records.push_back(std::move(r));
}

void NullDevice::draw_shadow_caster(const DrawItem& item) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::ShadowCaster;
  r.target = "shadow map";
  r.object = item.object ? item.object->name : std::string();
  r.mesh = item.mesh ? item.mesh->name : std::string();
  if (item.material) {
    r.material = item.material->name;
    r.shader = item.material->shader()->name();
  }
  r.submesh = item.submesh;
  r.model = item.model;
  records.push_back(std::move(r));
}

void NullDevice::blit(const Texture* source, RenderTexture* destination, const Material* material, int pass) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Blit;
  // A missing source is recorded as an empty name, since target_name() would call it "screen".
  r.source = source ? target_name(source) : std::string();
  r.target = target_name(destination);
  if (material) {
    r.material = material->name;
    r.shader = material->shader()->name();
  }
  r.pass = pass;
  records.push_back(std::move(r));
}

void NullDevice::draw_quads(RenderTexture* destination, const Material& material, int pass,
                            const std::vector<QuadVertex>& vertices) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Quads;
  r.target = target_name(destination);
  r.material = material.name;
  r.shader = material.shader()->name();
  r.pass = pass;
  // Four vertices make a quad and a remainder is dropped: 10 vertices count as 2.
  r.quads = vertices.size() / 4;
  records.push_back(std::move(r));
}

void NullDevice::draw_2d(const Draw2DList& list, int, int) {
  // Holds the latest list only, replacing the one before; the record itself keeps just the count.
  quads_2d = list.quads();
  DrawRecord r;
  r.kind = DrawRecord::Kind::Draw2D;
  r.target = "screen";
  r.quads = list.size();
  records.push_back(std::move(r));
}

// Checks only that there is at least one pass and that each has vertex and fragment text; nothing
// is compiled.
bool NullDevice::supports(const Shader& shader) {
  if (shader.pass_count() == 0) return false;
  for (int i = 0; i < shader.pass_count(); ++i)
    if (shader.pass(i).vertex.empty() || shader.pass(i).fragment.empty()) return false;
  return true;
}

void NullDevice::end_frame() {
  DrawRecord r;
  r.kind = DrawRecord::Kind::EndFrame;
  records.push_back(std::move(r));
}

std::size_t NullDevice::count(DrawRecord::Kind kind) const {
  return static_cast<std::size_t>(
      std::count_if(records.begin(), records.end(), [kind](const DrawRecord& r) { return r.kind == kind; }));
}

// The pointers lead into records, so use them before more calls are recorded or a new frame clears
// it.
std::vector<const DrawRecord*> NullDevice::draws_of(const std::string& object) const {
  std::vector<const DrawRecord*> out;
  for (const auto& r : records)
    if (r.kind == DrawRecord::Kind::Draw && r.object == object) out.push_back(&r);
  return out;
}

// Shadow casters are a separate kind, so an object that is both drawn and casting appears here and
// in draws_of() with different records.
std::vector<const DrawRecord*> NullDevice::casters_of(const std::string& object) const {
  std::vector<const DrawRecord*> out;
  for (const auto& r : records)
    if (r.kind == DrawRecord::Kind::ShadowCaster && r.object == object) out.push_back(&r);
  return out;
}

}  // namespace engine
