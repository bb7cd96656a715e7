/*
 * Turns rectangles, images and discs into four-cornered quads and keeps them in drawing order. The
 * shape calls go through add_rect, which places the corners with the matrix, and then add, which
 * stamps the innermost clip on a quad that has none; add_many stamps a whole batch itself. Quads,
 * clips and matrix belong to one frame, known by engine serial and frame count, and
 * new_frame_check empties all three when either differs.
 */
#include "engine/render/draw2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"

namespace engine {
namespace {

// Spans that do not meet give zero size, not negative: 0..10 with 20..30 gives x 20 and width 0.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vec2 apply(const Mat2D& m, Vec2 p) {
  const Vec3 r = m * Vec3(p, 1.0f);
  return {r.x, r.y};
}

}  // namespace

Draw2DList& Draw2DList::gui() { return gui(Engine::current()); }

Draw2DList& Draw2DList::gui(Engine& engine) {
  Draw2DList& list = engine.state<Draw2DList>();
  list.owner_ = &engine;
  return list;
}

Mat2D Draw2DList::rotation_about(float degrees, Vec2 pivot) {
  const float a = degrees * math::kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  // With y down, (c -s; s c) turns clockwise as seen on the screen.
  Mat2D m(1.0f);
  m[0] = Vec3(c, s, 0);
  m[1] = Vec3(-s, c, 0);
  // The shift is the pivot minus the turned pivot, so the pivot stays put. For 90 degrees about
  // (10, 10) it is (20, 0), and the point (20, 10) lands on (10, 20).
  m[2] = Vec3(pivot.x - c * pivot.x + s * pivot.y, pivot.y - s * pivot.x - c * pivot.y, 1);
  return m;
}

void Draw2DList::set_matrix(const Mat2D& m) {
  // Checked before the store: a later add would otherwise see the new frame and reset the matrix
  // just set.
  new_frame_check();
  matrix_ = m;
}

void Draw2DList::push_clip(const ScreenRect& r) {
  new_frame_check();
  // The stored clip is already cut by its parents, so the top entry alone is enough and a pop
  // brings back the parent's.
  clips_.push_back(clips_.empty() ? r : intersect(clips_.back(), r));
}

void Draw2DList::pop_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

void Draw2DList::rect(const ScreenRect& r, Color c) { add_rect(r, {}, c, Draw2DQuad::Fill::Solid, nullptr); }

void Draw2DList::image(const Texture& t, const ScreenRect& r, Color c, const UvRect& uv) {
  add_rect(r, uv, c, Draw2DQuad::Fill::Texture, &t);
}

void Draw2DList::circle(Vec2 center, float radius, Color c) {
  add_rect({center.x - radius, center.y - radius, radius * 2, radius * 2}, {}, c, Draw2DQuad::Fill::Circle, nullptr);
}

void Draw2DList::add_rect(const ScreenRect& r, const UvRect& uv, Color c, Draw2DQuad::Fill fill, const Texture* t) {
  Draw2DQuad q;
  q.corners[0] = apply(matrix_, {r.x, r.y});
  q.corners[1] = apply(matrix_, {r.x + r.width, r.y});
  q.corners[2] = apply(matrix_, {r.x + r.width, r.y + r.height});
  q.corners[3] = apply(matrix_, {r.x, r.y + r.height});
  // The top of the rectangle shows the top of the uv rect (v up).
  q.uv[0] = {uv.x, uv.y + uv.height};
  q.uv[1] = {uv.x + uv.width, uv.y + uv.height};
  q.uv[2] = {uv.x + uv.width, uv.y};
  q.uv[3] = {uv.x, uv.y};
  q.color = c;
  q.fill = fill;
  q.texture = t;
  add(q);
}

void Draw2DList::add(const Draw2DQuad& q) {
  new_frame_check();
  quads_.push_back(q);
  if (!q.clipped && !clips_.empty()) {
    quads_.back().clipped = true;
    quads_.back().clip = clips_.back();
  }
}

void Draw2DList::add_many(std::span<const Draw2DQuad> quads) {
  new_frame_check();
  const std::size_t first = quads_.size();
  quads_.insert(quads_.end(), quads.begin(), quads.end());
  if (clips_.empty()) return;
  for (std::size_t i = first; i < quads_.size(); ++i)
    if (!quads_[i].clipped) {
      quads_[i].clipped = true;
      quads_[i].clip = clips_.back();
    }
}

void Draw2DList::clear() {
  quads_.clear();
  clips_.clear();
  matrix_ = Mat2D(1.0f);
}

void Draw2DList::begin_frame(const Engine& engine) {
  clear();
  engine_serial_ = engine.serial();
  frame_ = engine.time().frame_count;
}

void Draw2DList::new_frame_check() {
  // An engine's own list follows that engine's frames; one made apart, the current engine's.
  const Engine* e = owner_ ? owner_ : Engine::current_or_null();
  // With no engine there is no frame to compare, and the quads pile up until clear().
  if (!e) return;
  if (e->serial() != engine_serial_ || e->time().frame_count != frame_) begin_frame(*e);
}

}  // namespace engine
