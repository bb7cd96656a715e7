/*
 * Builds clips out of tracks and events, applies them to an object tree, and does the time
 * arithmetic that playback relies on. The set_ methods find or create a track through track() and
 * fill its curves, and sample() later evaluates those curves at a clip time that has already been
 * wrapped. wrap_time and passed_events both start from raw, unwrapped time: one gives the moment
 * to sample, the other the events crossed on the way.
 */
#include "engine/anim/clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"

namespace engine {

float AnimationClip::length() const {
  // A negative length_ means unset, so an explicit 0 is honoured. Otherwise the length is worked
  // out on every call: curves ending at 1.5 with an event at 2 give 2.
  if (length_ >= 0) return length_;
  float end = 0;
  for (const AnimationTrack& t : tracks_)
    for (const Curve& c : t.curves)
      if (!c.empty()) end = std::max(end, c.keys().back().time);
  for (const AnimationEvent& e : events_) end = std::max(end, e.time);
  return end;
}

// Path, target and property together identify a track. The reference is good only until another
// track is added, since push_back may move them all.
AnimationTrack& AnimationClip::track(const std::string& path, TrackTarget target, const std::string& property) {
  for (AnimationTrack& t : tracks_)
    if (t.path == path && t.target == target && t.property == property) return t;
  AnimationTrack t;
  t.path = path;
  t.target = target;
  t.property = property;
  tracks_.push_back(std::move(t));
  return tracks_.back();
}

AnimationClip& AnimationClip::set_curve(const std::string& path, TrackTarget target, int component, Curve curve) {
  if (component < 0 || component > 3) return *this;
  // Replaces one component and leaves the others, whereas set_position, set_euler and set_scale
  // overwrite the whole track.
  track(path, target, "").curves[static_cast<std::size_t>(component)] = std::move(curve);
  return *this;
}

AnimationClip& AnimationClip::set_position(const std::string& path, Curve x, Curve y, Curve z) {
  AnimationTrack& t = track(path, TrackTarget::LocalPosition, "");
  t.curves = {std::move(x), std::move(y), std::move(z), Curve{}};
  return *this;
}

AnimationClip& AnimationClip::set_euler(const std::string& path, Curve x, Curve y, Curve z) {
  AnimationTrack& t = track(path, TrackTarget::LocalEuler, "");
  t.curves = {std::move(x), std::move(y), std::move(z), Curve{}};
  return *this;
}

AnimationClip& AnimationClip::set_scale(const std::string& path, Curve x, Curve y, Curve z) {
  AnimationTrack& t = track(path, TrackTarget::LocalScale, "");
  t.curves = {std::move(x), std::move(y), std::move(z), Curve{}};
  return *this;
}

AnimationClip& AnimationClip::set_property(const std::string& path, const std::string& name, std::vector<Curve> curves,
                                           std::function<void(GameObject&, const Vec4&)> setter) {
  AnimationTrack& t = track(path, TrackTarget::Property, name);
  // Cleared first so that a shorter list leaves no curves from an earlier call; curves beyond the
  // fourth are dropped.
  t.curves = {};
  for (std::size_t i = 0; i < curves.size() && i < 4; ++i) t.curves[i] = std::move(curves[i]);
  t.setter = std::move(setter);
  return *this;
}

AnimationClip& AnimationClip::set_float(const std::string& path, const std::string& name, Curve curve,
                                        std::function<void(GameObject&, float)> setter) {
  // The wrapping lambda is never empty, so the check on the track's setter in sample() cannot
  // catch an empty inner one. It is tested here, because calling an empty std::function throws.
  return set_property(path, name, {std::move(curve)}, [setter = std::move(setter)](GameObject& g, const Vec4& v) {
    if (setter) setter(g, v.x);
  });
}

AnimationClip& AnimationClip::set_color(const std::string& path, const std::string& name, Curve r, Curve g, Curve b,
                                        Curve a, std::function<void(GameObject&, const Color&)> setter) {
  // A channel with an empty curve arrives as 0, alpha included, since property tracks blend from
  // zero.
  return set_property(path, name, {std::move(r), std::move(g), std::move(b), std::move(a)},
                      [setter = std::move(setter)](GameObject& o, const Vec4& v) {
                        if (setter) setter(o, Color(v.x, v.y, v.z, v.w));
                      });
}

AnimationClip& AnimationClip::add_event(float time, std::string message, Value argument) {
  // Negative times move to 0. The stable sort then keeps events of equal time in the order they
  // were added, and passed_events depends on the list being sorted.
  events_.push_back({std::max(0.0f, time), std::move(message), std::move(argument)});
  std::stable_sort(events_.begin(), events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return *this;
}

void AnimationClip::sample(GameObject& root, float time) const {
  for (const AnimationTrack& t : tracks_) {
    Transform* tr = &root.transform();
    if (!t.path.empty()) tr = tr->find(t.path);
    if (!tr) continue;
    // Starts from the value passed in and overwrites only components that have a curve, so a track
    // with just a y curve keeps the object's present x and z.
    auto blend = [&](Vec4 current) {
      for (std::size_t i = 0; i < 4; ++i)
        if (!t.curves[i].empty()) current[static_cast<int>(i)] = t.curves[i].evaluate(time);
      return current;
    };
    switch (t.target) {
      case TrackTarget::LocalPosition:
        tr->set_local_position(Vec3(blend(Vec4(tr->local_position(), 0))));
        break;
      case TrackTarget::LocalEuler:
        tr->set_local_euler_angles(Vec3(blend(Vec4(tr->local_euler_angles(), 0))));
        break;
      case TrackTarget::LocalScale:
        tr->set_local_scale(Vec3(blend(Vec4(tr->local_scale(), 0))));
        break;
      case TrackTarget::LocalRotation: {
        const Quat q = tr->local_rotation();
        const Vec4 v = blend(Vec4(q.x, q.y, q.z, q.w));
        tr->set_local_rotation(math::quat(v.x, v.y, v.z, v.w));
        break;
      }
      case TrackTarget::Property:
        if (t.setter) t.setter(tr->game_object(), blend(Vec4(0)));
        break;
    }
  }
}

Curve linear_curve(std::vector<std::pair<float, float>> points) {
  // Slopes need neighbours in time order. Points sharing a time keep their given order, and the
  // slope between them is 0 to avoid dividing by zero.
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Keyframe> keys;
  for (std::size_t i = 0; i < points.size(); ++i) {
    auto slope = [&](std::size_t a, std::size_t b) {
      const float dt = points[b].first - points[a].first;
      return dt > 0 ? (points[b].second - points[a].second) / dt : 0.0f;
    };
    // Each key takes the slope of the segment on either side: for (0,0), (1,2), (3,2) the middle
    // key gets 2 in and 0 out. The outer sides of the end keys get 0.
    const float in = i > 0 ? slope(i - 1, i) : 0.0f;
    const float out = i + 1 < points.size() ? slope(i, i + 1) : 0.0f;
    keys.push_back({points[i].first, points[i].second, in, out});
  }
  return Curve(std::move(keys));
}

namespace anim {

float wrap_time(float raw_time, float length, AnimationWrapMode mode) {
  // Leaves no zero length for the repeating modes to divide by, and no reversed range for clamp.
  if (length <= 0) return 0;
  switch (mode) {
    case AnimationWrapMode::Loop:
      return math::repeat(raw_time, length);
    case AnimationWrapMode::PingPong:
      return math::ping_pong(raw_time, length);
    default:
      return std::clamp(raw_time, 0.0f, length);
  }
}

std::vector<const AnimationEvent*> passed_events(const AnimationClip& clip, float from, float to,
                                                 AnimationWrapMode mode, bool include_from) {
  // The pointers refer into the clip's own event list, so they last only while that list is
  // unchanged; Playback::step copies the events before sending any.
  std::vector<const AnimationEvent*> out;
  const auto& events = clip.events();
  if (events.empty() || (from == to && !include_from)) return out;
  const float len = clip.length();

  // Clip time runs monotonically from ca to cb; events inside fire (the start only when asked).
  auto collect = [&](float ca, float cb, bool with_start) {
    // The start is left out and the end counted, so an event on which one step ends is not fired
    // again by the next. Running backwards, the list is walked in reverse to keep the order of
    // passing.
    if (ca <= cb) {
      for (const AnimationEvent& e : events)
        if ((e.time > ca || (with_start && e.time == ca)) && e.time <= cb) out.push_back(&e);
    } else {
      for (auto it = events.rbegin(); it != events.rend(); ++it)
        if ((it->time < ca || (with_start && it->time == ca)) && it->time >= cb) out.push_back(&*it);
    }
  };

  const bool cyclic = (mode == AnimationWrapMode::Loop || mode == AnimationWrapMode::PingPong) && len > 0;
  if (!cyclic) {
    // Both ends are clamped, so a ClampForever clip already past its end yields an empty interval:
    // with length 2, going from 2.5 to 3 becomes 2 to 2 and fires nothing.
    collect(std::clamp(from, 0.0f, std::max(len, 0.0f)), std::clamp(to, 0.0f, std::max(len, 0.0f)), include_from);
    return out;
  }

  // Walk the raw interval one cycle at a time; cycle k covers raw times k*len .. (k+1)*len.
  const bool forward = to >= from;
  // A start on a boundary belongs to the cycle about to be entered. With length 2 and from 2,
  // forward gives cycle 1 and backward gives cycle 0.
  long long k = forward ? static_cast<long long>(std::floor(from / len))
                        : static_cast<long long>(std::ceil(from / len)) - 1;
  float a = from;
  // Loop example with length 2, from 1.5 to 2.5: cycle 0 collects after 1.5 up to 2, then cycle 1
  // collects 0 to 0.5 with its start included. The cap bounds the work when a step spans a huge
  // number of very short cycles.
  for (int guard = 0; guard < 10000; ++guard) {
    const float lo = static_cast<float>(k) * len;
    const float b = forward ? std::min(lo + len, to) : std::max(lo, to);
    auto clip_time = [&](float t) {
      // The clamp absorbs float rounding at the cycle edges.
      const float local = std::clamp(t - lo, 0.0f, len);
      // Odd cycles run backwards: with length 2, raw 3.5 lies 1.5 into cycle 1 and maps to 0.5.
      // Comparing with != 0 also covers negative cycles, where the remainder is -1.
      const bool mirrored = mode == AnimationWrapMode::PingPong && (k % 2 != 0);
      return mirrored ? len - local : local;
    };
    // A loop starts over at 0, so a cycle after the first includes its start; a ping-pong turn
    // point was already counted as the end of the cycle before.
    collect(clip_time(a), clip_time(b), guard == 0 ? include_from : mode == AnimationWrapMode::Loop);
    if (forward ? b >= to : b <= to) break;
    a = b;
    k += forward ? 1 : -1;
  }
  return out;
}

}  // namespace anim
}  // namespace engine
