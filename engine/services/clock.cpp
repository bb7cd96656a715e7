/*
 * Reads local time and does calendar arithmetic without time zones. The fake clock moves by
 * turning its fields into a count of seconds through days_from_civil(), adding the step, and
 * turning the sum back through civil_from_days().
 */
#include "engine/services/clock.hpp"

namespace engine::services {

LocalDateTime LocalDeviceClock::fields_of(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime LocalDeviceClock::now() const { return fields_of(source_ ? source_() : std::time(nullptr)); }

// Howard Hinnant's algorithms: eras of 400 years, years counted from March so the leap day
// falls at the end.
std::int64_t days_from_civil(int year, int month, int day) {
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // March becomes 0 and February 11, which is why January and February were moved to the year
  // before.
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 2024-03-01 has era 5, yoe 24 and doy 0, so doe is 8766 and the result 19783; 2024-02-29 gives
  // 19782.
  return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  // Rounds down for negative counts, since plain division rounds towards zero: -1 belongs to era
  // -1.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

namespace {

// Moves a date and time on by seconds, carrying as a calendar does.
void advance_fields(LocalDateTime& t, std::int64_t seconds) {
  std::int64_t total = days_from_civil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second +
                       seconds;
  std::int64_t days = total / 86400;
  std::int64_t rest = total % 86400;
  // The remainder takes the sign of total. One second before 1970 gives rest -1, which becomes
  // 86399 on day -1, that is 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  civil_from_days(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
}

}  // namespace

LocalDateTime FakeDeviceClock::now() const {
  ++readings_;
  // The caller gets the time from before the step; only the next reading sees the move.
  const LocalDateTime t = now_;
  advance_fields(now_, per_reading_);
  return t;
}

void FakeDeviceClock::advance(std::int64_t seconds) { advance_fields(now_, seconds); }

}  // namespace engine::services
