/*
 * Draws the small pictures of the menus and loading screens in code and packs them into one sprite
 * atlas. Each painter starts from a transparent image and lays shapes over it from back to front,
 * so the order of its `fill` calls decides what covers what. A shape is a signed distance
 * function: `fill` turns the distance at each pixel into coverage and `blend` mixes the colour in.
 * `slot_atlas` runs the painters, adds a clear border to every picture and packs the result;
 * nothing is kept between calls, so each call draws everything again.
 */
#include "game/scenes/detail/slot_art.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/texture.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Image;
constexpr float kPi = 3.14159265f;
using Distance = std::function<float(float, float)>;

// Four bytes per pixel in the order r, g, b, a, rows from the top. Zero fill means fully
// transparent, which `blend` relies on: the first colour laid on a pixel comes through unmixed.
Image blank(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  return img;
}

// `c` over the pixel with coverage `cover` (0..1).
void blend(Image& img, int x, int y, Color c, float cover) {
  // Pixels outside the image are dropped, so a shape may run over the edge.
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
  // Besides saving work this keeps `out_a` above 0, since the colour below is divided by it.
  if (a <= 0) return;
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  const float da = p[3] / 255.0f;
  // Source-over for colours that are not premultiplied. With a = 0.5 over an empty pixel, da is 0,
  // out_a is 0.5 and the colour is s * 0.5 / 0.5 = s: a soft edge keeps its full colour and only
  // its alpha drops, so no dark fringe appears.
  const float out_a = a + da * (1 - a);
  for (int i = 0; i < 3; ++i) {
    const float s = i == 0 ? c.r : i == 1 ? c.g : c.b;
    const float v = (s * a + p[i] / 255.0f * da * (1 - a)) / out_a;
    p[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
  }
  p[3] = static_cast<std::uint8_t>(out_a * 255 + 0.5f);
}

// Fills where the signed distance (negative inside) is below 0, smoothed over a pixel; `shade`
// gives the colour per pixel when set.
void fill(Image& img, Color c, const Distance& d, const std::function<Color(float, float)>& shade = {}) {
  // Every call walks the whole image and calls `d` once per pixel, so the cost grows with image
  // size times number of shapes, however small the shape is.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The distance is taken at the pixel's centre, so shape coordinates name pixel edges: a box
      // from 2 to 198 covers columns 2 to 197 exactly.
      const float px = x + 0.5f, py = y + 0.5f;
      // Half a pixel inside (d = -0.5) gives 1, on the edge 0.5, half a pixel outside 0. The ramp
      // is one pixel wide only while `d` grows by about 1 per pixel, so a scaled distance would
      // sharpen or blur the edge.
      const float cover = std::clamp(0.5f - d(px, py), 0.0f, 1.0f);
      if (cover > 0) blend(img, x, y, shade ? shade(px, py) : c, cover);
    }
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// A box with corners rounded by r.
float box(float x, float y, float x0, float y0, float x1, float y1, float r = 0) {
  // Measured against the box shrunk by r on each side. For x from 2 to 198 with r = 22, a point at
  // x = 2 halfway down has dx = 24 - 2 = 22 and a negative dy, so the result is 22 - 22 = 0, on
  // the edge. The `min` term supplies the negative depth inside the shrunk box. r must not exceed
  // half the shorter side.
  const float dx = std::max(x0 + r - x, x - x1 + r), dy = std::max(y0 + r - y, y - y1 + r);
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - r;
}
// Compares the distance from the centre with an outline radius that changes with the angle. The
// zero line is exact, but the value is a difference along the ray and not the nearest distance, so
// smoothing is only approximate on steep flanks.
float star(float x, float y, float cx, float cy, float outer, float inner, int points) {
  const float r = std::hypot(x - cx, y - cy);
  const float sector = 2 * kPi / points;
  // The angle is 0 straight up, as y grows downward, and `fabs` mirrors the left half onto the
  // right. With 5 points a sector is 72 degrees: tips fall at 0, 72 and 144, and 180 leaves 36,
  // the middle of a notch.
  const float t = std::fmod(std::fabs(std::atan2(x - cx, cy - y)), sector);
  // 1 at a tip and 0 midway between two tips; squaring it below curves the flanks inward.
  const float f = std::fabs(t / (sector / 2) - 1);
  return r - (inner + (outer - inner) * f * f);
}
// The clamp lets gradients run past their ends: rows beyond the last stop keep the end colour.
Color lerp(Color a, Color b, float t) { return Color::lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
Color darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A rounded card: a warm gradient with a dark rim.
Image card() {
  const int w = 200, h = 280;
  Image img = blank(w, h);
  // The rim is what stays visible of this larger box after the next one, inset by 6 more pixels,
  // is painted over it.
  fill(img, {0.16f, 0.09f, 0.04f, 0.95f}, [](float x, float y) { return box(x, y, 2, 2, 198, 278, 22); });
  fill(
      img, {}, [](float x, float y) { return box(x, y, 8, 8, 192, 272, 17); },
      [](float, float y) {
        return lerp({0.98f, 0.8f, 0.46f, 1}, {0.72f, 0.42f, 0.18f, 1}, y / 280);
      });
  fill(img, {1, 1, 1, 0.18f}, [](float x, float y) { return box(x, y, 14, 14, 186, 70, 12); });
  return img;
}

// A stadium under an evening sky: a dome or a bowl, light towers and the crowd's lights.
Image venue(Color sky_top, Color sky_low, Color roof, bool dome) {
  const int w = 300, h = 170;
  Image img = blank(w, h);
  fill(
      img, {}, [](float x, float y) { return box(x, y, 0, 0, 300, 170, 14); },
      [=](float, float y) { return lerp(sky_top, sky_low, y / 120); });
  fill(img, {0.82f, 0.64f, 0.38f, 1}, [](float x, float y) { return box(x, y, 0, 130, 300, 170, 14); });
  // `max` of two distances keeps only the part inside both: the circle cut off at y = 132. There
  // it spans about x = 40 to 260, the same width as the bowl, so the band below fits either shape.
  const Distance shell = dome ? Distance([](float x, float y) {
    return std::max(circle(x, y, 150, 138, 110) * 1.0f, y - 132);
  })
                              : Distance([](float x, float y) { return box(x, y, 40, 78, 260, 132, 10); });
  fill(img, roof, shell);
  fill(img, darker(roof, 0.6f), [](float x, float y) { return box(x, y, 40, 112, 260, 134, 4); });
  // Twelve lights from x = 52 to 52 + 11 * 18 = 250, on the middle line of the dark band.
  for (int i = 0; i < 12; ++i) {
    const float cx = 52 + i * 18.0f;
    fill(img, {1, 0.92f, 0.55f, 1}, [cx](float x, float y) { return circle(x, y, cx, 123, 2.6f); });
  }
  for (float tx : {22.0f, 278.0f}) {
    fill(img, {0.2f, 0.2f, 0.24f, 1}, [tx](float x, float y) { return box(x, y, tx - 2, 40, tx + 2, 132); });
    fill(img, {1, 1, 0.85f, 1}, [tx](float x, float y) { return box(x, y, tx - 9, 32, tx + 9, 42, 3); });
  }
  return img;
}

// The jeep of the loading frames: wheels turned by `frame` quarter spokes, the body a little up or
// down.
Image jeep(int frame) {
  const int w = 200, h = 120;
  Image img = blank(w, h);
  // Negative is up, since y grows downward. Only the body shapes take the bounce; the wheels stay
  // at y = 88.
  const float bounce = frame == 1 ? -3.0f : frame == 3 ? 2.0f : 0.0f;
  const Color body{1, 235 / 255.0f, 4 / 255.0f, 1};
  fill(img, darker(body, 0.55f),
       [bounce](float x, float y) { return box(x, y, 18, 44 + bounce, 184, 82 + bounce, 10); });
  fill(img, body, [bounce](float x, float y) { return box(x, y, 22, 48 + bounce, 180, 78 + bounce, 8); });
  fill(img, darker(body, 0.55f),
       [bounce](float x, float y) { return box(x, y, 60, 18 + bounce, 138, 50 + bounce, 8); });
  fill(img, {0.55f, 0.8f, 0.95f, 1},
       [bounce](float x, float y) { return box(x, y, 68, 24 + bounce, 130, 46 + bounce, 5); });
  // Each frame turns the wheels by 22.5 degrees. Four spokes look the same after 90 degrees, so
  // frame 4 would equal frame 0 and the four frames loop without a jump.
  const float turn = frame * kPi / 8;
  for (float cx : {52.0f, 150.0f}) {
    fill(img, {0.1f, 0.1f, 0.12f, 1}, [cx](float x, float y) { return circle(x, y, cx, 88, 26); });
    fill(img, {0.55f, 0.55f, 0.6f, 1}, [cx](float x, float y) { return circle(x, y, cx, 88, 12); });
    for (int s = 0; s < 4; ++s) {
      const float a = turn + s * kPi / 2;
      // Angle 0 points up and grows clockwise. A length of 20 carries the spoke beyond the hub
      // (12) but keeps it within the tyre (26).
      const float ex = cx + std::sin(a) * 20, ey = 88 - std::cos(a) * 20;
      fill(img, {0.3f, 0.3f, 0.34f, 1}, [=](float x, float y) {
        // Distance to the segment from the hub to (ex, ey), 2.5 px thick.
        const float vx = ex - cx, vy = ey - 88, len2 = vx * vx + vy * vy;
        // The nearest point on the segment as a fraction of its length; clamping it to 0..1 gives
        // the spoke round ends. `len2` is about 400, so the division is sound.
        const float t = std::clamp(((x - cx) * vx + (y - 88) * vy) / len2, 0.0f, 1.0f);
        return std::hypot(x - cx - t * vx, y - 88 - t * vy) - 2.5f;
      });
    }
  }
  return img;
}

// Taking the absolute distance to a circle of radius 66 and subtracting 12 leaves a band between
// radii 54 and 78, just inside the 80 px half size.
Image ring() {
  Image img = blank(160, 160);
  fill(img, {1, 1, 1, 1}, [](float x, float y) { return std::fabs(circle(x, y, 80, 80, 66)) - 12; });
  return img;
}

// Inset by one pixel so that the soft edge is not cut at the border. The inset counts for the
// radius too: a height of 28 leaves 26, so r may be at most 13.
Image rounded(int w, int h, float r) {
  Image img = blank(w, h);
  fill(img, {1, 1, 1, 1}, [=](float x, float y) { return box(x, y, 1, 1, w - 1.0f, h - 1.0f, r); });
  return img;
}

Image ticket() {
  Image img = blank(96, 60);
  const auto outline = [](float x, float y) {
    // A negated circle is negative outside it, so `max` with the box cuts a round notch out of the
    // left and right sides.
    return std::max({box(x, y, 2, 4, 94, 56, 6), -circle(x, y, 2, 30, 9), -circle(x, y, 94, 30, 9)});
  };
  fill(img, {0.55f, 0.2f, 0.02f, 1}, outline);
  // Adding 3 moves the outline inward by 3 px, notches included: a pixel 2 px deep becomes 1 and
  // stays rim, one 4 px deep becomes -1 and is filled.
  fill(img, {1, 0.62f, 0.14f, 1}, [&](float x, float y) { return outline(x, y) + 3; });
  for (int i = 0; i < 5; ++i)
    fill(img, {0.55f, 0.2f, 0.02f, 1},
         [i](float x, float y) { return box(x, y, 66, 10 + i * 9.0f, 69, 15 + i * 9.0f); });
  fill(img, {1, 0.95f, 0.7f, 1}, [](float x, float y) { return star(x, y, 36, 30, 15, 7, 5); });
  return img;
}

// Both stars have 9 points and one centre, so their tips line up in the same directions.
Image burst() {
  Image img = blank(128, 128);
  fill(img, {1, 0.55f, 0.1f, 0.9f}, [](float x, float y) { return star(x, y, 64, 64, 62, 30, 9); });
  fill(img, {1, 0.9f, 0.3f, 1}, [](float x, float y) { return star(x, y, 64, 64, 42, 22, 9); });
  fill(img, {1, 1, 0.9f, 1}, [](float x, float y) { return circle(x, y, 64, 64, 14); });
  return img;
}

// A loading picture: the mode's sky over the dunes, a monster truck, and the mode's mark.
Image mode_picture(Color sky, int mark) {
  const int w = 480, h = 270;
  Image img = blank(w, h);
  fill(
      img, {}, [](float x, float y) { return box(x, y, 0, 0, 480, 270, 18); },
      [=](float, float y) {
        return lerp(sky, {0.98f, 0.78f, 0.5f, 1}, y / 200);
      });
  // The ground lies below a sine line between y = 186 and 214. Taking `max` with the same rounded
  // box as the sky keeps the picture's bottom corners clear.
  fill(
      img, {},
      [](float x, float y) { return std::max(box(x, y, 0, 0, 480, 270, 18), 200 + 14 * std::sin(x * 0.02f) - y); },
      [](float, float y) {
        return lerp({0.9f, 0.7f, 0.42f, 1}, {0.7f, 0.48f, 0.24f, 1}, (y - 190) / 80);
      });
  // The mark is painted before the truck, so the truck covers it where they meet. A value other
  // than 1, 2 or 3 falls through to the row of cars.
  if (mark == 1) {  // racing: a chequered flag
    fill(img, {0.2f, 0.2f, 0.2f, 1}, [](float x, float y) { return box(x, y, 392, 40, 397, 190); });
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j)
        fill(img, (i + j) % 2 ? Color::white() : Color{0.1f, 0.1f, 0.1f, 1}, [i, j](float x, float y) {
          return box(x, y, 397 + i * 14.0f, 40 + j * 14.0f, 411 + i * 14.0f, 54 + j * 14.0f);
        });
  } else if (mark == 2) {  // jam: the arena's wall
    fill(img, {0.75f, 0.15f, 0.12f, 1}, [](float x, float y) { return box(x, y, 20, 150, 460, 176, 6); });
    for (int i = 0; i < 14; ++i)
      fill(img, {1, 0.9f, 0.6f, 1}, [i](float x, float y) { return circle(x, y, 36 + i * 31.0f, 163, 4); });
  } else if (mark == 3) {  // free style: a ramp and stars
    fill(img, {0.45f, 0.3f, 0.18f, 1}, [](float x, float y) {
      return std::max(box(x, y, 330, 120, 450, 206), (y - 206) * 0.6f + (450 - x) * 0.6f - 40);
    });
    for (int i = 0; i < 3; ++i)
      fill(img, {1, 235 / 255.0f, 4 / 255.0f, 1},
           [i](float x, float y) { return star(x, y, 340 + i * 44.0f, 60 + (i % 2) * 20.0f, 16, 7, 5); });
  } else {  // career: a row of parked cars
    const Color cars[] = {{0.3f, 0.5f, 0.85f, 1}, {0.85f, 0.3f, 0.25f, 1}, {0.3f, 0.7f, 0.35f, 1}};
    for (int i = 0; i < 3; ++i)
      fill(img, cars[i], [i](float x, float y) { return box(x, y, 320 + i * 50.0f, 178, 362 + i * 50.0f, 200, 6); });
  }
  const Color truck{0.92f, 0.25f, 0.12f, 1};
  fill(img, darker(truck, 0.5f), [](float x, float y) { return box(x, y, 70, 118, 290, 160, 12); });
  fill(img, truck, [](float x, float y) { return box(x, y, 74, 122, 286, 156, 10); });
  fill(img, darker(truck, 0.5f), [](float x, float y) { return box(x, y, 130, 84, 232, 124, 10); });
  fill(img, {0.55f, 0.8f, 0.95f, 1}, [](float x, float y) { return box(x, y, 140, 92, 222, 120, 6); });
  // Wheels come last, to overlap the lower edge of the body.
  for (float cx : {112.0f, 250.0f}) {
    fill(img, {0.1f, 0.1f, 0.12f, 1}, [cx](float x, float y) { return circle(x, y, cx, 186, 44); });
    fill(img, {0.6f, 0.6f, 0.65f, 1}, [cx](float x, float y) { return circle(x, y, cx, 186, 18); });
  }
  return img;
}

// The picture inside a clear border, so a scaled sprite never samples its neighbour.
Image padded(const Image& in, int border = 4) {
  // Grows by the border on both sides: with 4, a 128 px square becomes 136 px. The rows are copied
  // one at a time because the two images differ in row length.
  Image out = blank(in.width + 2 * border, in.height + 2 * border);
  for (int y = 0; y < in.height; ++y)
    std::copy_n(&in.rgba[static_cast<std::size_t>(y) * in.width * 4], static_cast<std::size_t>(in.width) * 4,
                &out.rgba[(static_cast<std::size_t>(y + border) * out.width + border) * 4]);
  return out;
}

}  // namespace

std::shared_ptr<engine::ui::SpriteAtlas> slot_atlas() {
  std::vector<std::pair<std::string, Image>> pictures = {
      {"Card", card()},
      {"Event01", venue({0.35f, 0.2f, 0.45f, 1}, {0.95f, 0.55f, 0.3f, 1}, {0.85f, 0.82f, 0.78f, 1}, false)},
      {"Event02", venue({0.1f, 0.2f, 0.45f, 1}, {0.5f, 0.7f, 0.95f, 1}, {0.55f, 0.6f, 0.7f, 1}, false)},
      {"Event03", venue({0.15f, 0.1f, 0.3f, 1}, {0.75f, 0.45f, 0.6f, 1}, {0.95f, 0.95f, 0.97f, 1}, true)},
      {"Ring", ring()},
      {"Bar", rounded(256, 28, 12)},
      {"Tab", rounded(64, 64, 14)},
      {"Ticket", ticket()},
      {"Burst", burst()},
      {"ModeCareer", mode_picture({0.3f, 0.45f, 0.8f, 1}, 0)},
      {"ModeRacing", mode_picture({0.2f, 0.3f, 0.55f, 1}, 1)},
      {"ModeJam", mode_picture({0.35f, 0.15f, 0.35f, 1}, 2)},
      {"ModeFreeStyle", mode_picture({0.15f, 0.45f, 0.5f, 1}, 3)},
  };
  // Frame 0 is named without a number, the rest `JeepAlpha01` to `JeepAlpha03`.
  for (int frame = 0; frame < 4; ++frame)
    pictures.emplace_back(frame == 0 ? std::string("JeepAlpha") : "JeepAlpha0" + std::to_string(frame), jeep(frame));
  // Runs after the jeep frames are added, so they get the border as well.
  for (auto& [name, picture] : pictures) picture = padded(picture);
  return engine::ui::SpriteAtlas::pack(pictures, 2048);
}

}  // namespace game::scenes
