// The daily-reward clock's stored formats: the packed 64-bit time value kept under "sysString" and the
// time-span text kept under "differnce", with readers that fall back to the key's default when the
// stored text is damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A signed span of time in ticks of 100 ns. Sums and differences saturate at the ends of the range,
// so a huge stored span can never wrap round to a negative one.
struct TimeSpan {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    int64_t ticks = 0;

    static constexpr int64_t MaxTicks = INT64_MAX;
    static constexpr int64_t MinTicks = INT64_MIN;

    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan{t}; }
    static constexpr TimeSpan FromSeconds(double s) {
        double t = s * static_cast<double>(TicksPerSecond);
        if (!(t == t)) return TimeSpan{0};
        // 2^63 is the first double past the range; casting it (or more) is undefined.
        if (t >= 9223372036854775808.0) return TimeSpan{MaxTicks};
        if (t <= -9223372036854775808.0) return TimeSpan{MinTicks};
        return TimeSpan{static_cast<int64_t>(t)};
    }
    static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    static constexpr TimeSpan Zero() { return TimeSpan{0}; }

    // Components as the standard text shows them; all carry the sign of the span.
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }

    static constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
        int64_t r = 0;
        if (!__builtin_add_overflow(a, b, &r)) return r;
        return b > 0 ? MaxTicks : MinTicks;
    }
    static constexpr int64_t SaturatingSub(int64_t a, int64_t b) {
        int64_t r = 0;
        if (!__builtin_sub_overflow(a, b, &r)) return r;
        return b < 0 ? MaxTicks : MinTicks;
    }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan{SaturatingAdd(ticks, o.ticks)}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan{SaturatingSub(ticks, o.ticks)}; }
    constexpr TimeSpan& operator+=(TimeSpan o) {
        ticks = SaturatingAdd(ticks, o.ticks);
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

// A local wall-clock time as ticks of 100 ns since 0001-01-01 00:00:00 local time.
struct LocalTime {
    int64_t ticks = 0;
    constexpr TimeSpan operator-(LocalTime o) const {
        return TimeSpan{TimeSpan::SaturatingSub(ticks, o.ticks)};
    }
    constexpr auto operator<=>(const LocalTime&) const = default;
};

class DailyClock {
  public:
    // Ticks at 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // Ticks at the last moment of the year 9999, the end of the calendar the packed value is defined on.
    static constexpr int64_t MaxTimeTicks = 3'155'378'975'999'999'999;
    // The longest span the clock can have stored. It counts time toward a claim point and is set back
    // to zero whenever it reaches a day at a scene load, so anything near this bound comes from a
    // damaged store, not from play. Negative spans are damaged too.
    static constexpr TimeSpan MaxStoredSpan = TimeSpan{3650 * TimeSpan::TicksPerDay};

    // The local time now (or the test clock when one is set).
    static LocalTime Now();

    // The packed time value: the low 62 bits hold the time converted to UTC ticks, the top bit marks a
    // local time, so a packed local time is a negative number.
    static int64_t Pack(LocalTime t);
    // Back to local time with the zone offset in force at that instant. Values packed as UTC
    // (bit 62) are converted too; values with neither bit are taken as local ticks as they stand.
    static LocalTime Unpack(int64_t packed);

    // "[-][d.]hh:mm:ss[.fffffff]": days and a point only when there are days, seven fraction digits
    // only when there is a fraction.
    static std::string FormatSpan(TimeSpan span);
    // Reads what FormatSpan writes; also accepts one to seven fraction digits. Empty when the text
    // is not a span (or a part is out of range).
    static std::optional<TimeSpan> ParseSpan(const std::string& text);
    // Decimal text of a packed value; empty when the text is not a whole 64-bit number.
    static std::optional<int64_t> ParsePacked(const std::string& text);

    // What the reads below accept from the store: a span from 0 to MaxStoredSpan, and a packed time
    // between 0001-01-01 and 9999-12-31. Empty for anything else: text that is not a span or a
    // number, or a value out of that range.
    static std::optional<TimeSpan> ParseStoredSpan(const std::string& text);
    static std::optional<LocalTime> ParseStoredTime(const std::string& text);

    // Reads the string key with the parsers above; a missing key yields the default, and a stored
    // text they refuse yields the default too, with one log line naming the key.
    static LocalTime ReadTime(const std::string& key, LocalTime defaultValue);
    static TimeSpan ReadSpan(const std::string& key, TimeSpan defaultValue);
    static void WriteTime(const std::string& key, LocalTime value);
    static void WriteSpan(const std::string& key, TimeSpan value);

    // Tests: a fixed "now" as UTC ticks, and a fixed zone offset in seconds east of UTC.
    // std::nullopt returns to the system clock and the system zone.
    static void SetNowForTests(std::optional<int64_t> utcTicks);
    static void SetZoneOffsetForTests(std::optional<int64_t> secondsEast);

    static int64_t ToUtcTicks(LocalTime t);
    static LocalTime FromUtcTicks(int64_t utcTicks);
};
