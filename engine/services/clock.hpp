// The device's local date and time: one reading gives every field of one instant, so an operation
// takes one reading and works from it. The ticket refill and the upgrade delivery run on it rather
// than on game time, so setting the machine's clock changes them; tests use the fake clock and
// move it by hand.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "engine/services/service.hpp"

namespace engine::services {

struct LocalDateTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59 (a leap second reads 60)
  bool operator==(const LocalDateTime&) const = default;
};

class DeviceClock : public Service {
 public:
  virtual LocalDateTime now() const = 0;
};

class LocalDeviceClock : public DeviceClock {
 public:
  using TimeSource = std::function<std::time_t()>;
  explicit LocalDeviceClock(TimeSource source = nullptr) : source_(std::move(source)) {}

  LocalDateTime now() const override;
  // The fields of a moment in the machine's time zone (localtime_r).
  static LocalDateTime fields_of(std::time_t t);

 private:
  TimeSource source_;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (no time zone involved).
std::int64_t days_from_civil(int year, int month, int day);
void civil_from_days(std::int64_t days, int& year, int& month, int& day);

class FakeDeviceClock : public DeviceClock {
 public:
  // Counts the reading and, when set to, moves the clock on after it: a clock that ticks between
  // two readings of one operation, as a real one may.
  LocalDateTime now() const override;
  void set(const LocalDateTime& t) { now_ = t; }
  // Moves the clock on (or back, when negative), carrying into minutes, hours, days, months
  // and years as a calendar does.
  void advance(std::int64_t seconds);
  // Every later reading moves the clock on by `seconds` once it is taken (0 stops that).
  void advance_each_reading(std::int64_t seconds) { per_reading_ = seconds; }
  int readings() const { return readings_; }

 private:
  mutable LocalDateTime now_{2024, 1, 1, 12, 0, 0};
  mutable int readings_ = 0;
  std::int64_t per_reading_ = 0;
};

}  // namespace engine::services
