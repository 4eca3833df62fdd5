/*
 * Converts between local wall-clock ticks, UTC ticks and the texts kept in the store. A time is
 * written by turning local ticks into UTC, adding a marker bit and printing the number; reading
 * runs that path backwards and then checks the range. Spans go through FormatSpan and ParseSpan
 * instead. The test overrides are file-wide state and stay in force until set back to
 * std::nullopt.
 */
#include "game/state/DailyClock.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

namespace {

// Layout of the packed value: bits 62 and 63 form the kind, bits 0 to 61 hold the ticks.
constexpr uint64_t LocalMask = 0x8000'0000'0000'0000ull;
constexpr uint64_t KindShift = 62;
constexpr uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
// One past the largest count TicksMask can hold; adding or subtracting it wraps a tick count round
// the 62-bit range.
constexpr int64_t TicksCeiling = int64_t{1} << 62;

std::optional<int64_t> testNowUtc;
std::optional<int64_t> testOffset;

// Rounds toward minus infinity where plain division rounds toward zero, so an instant before 1970
// lands in the second it belongs to: -1 tick over 10,000,000 gives second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Seconds east of UTC in force at the UTC instant `t`.
int64_t OffsetAtUtc(std::time_t t) {
    if (testOffset) return *testOffset;
    std::tm tm{};
    // A time the C library cannot break down is treated as UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// A stored text as one line of log: quoted, control bytes escaped, cut short when long.
std::string Quoted(const std::string& text) {
    // The limit counts bytes of the stored text, so escapes can make the result longer than this.
    constexpr size_t kMax = 64;
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        // Unsigned, so bytes from 0x80 up cannot turn negative and be taken for control bytes.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == '\\' || c == '\'') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "'";
    if (text.size() > kMax) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// Checks for digits first because from_chars alone would accept a minus sign inside a part. A
// number too large for int64_t is refused as well.
bool ParseUnsigned(std::string_view s, int64_t& out) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

LocalTime DailyClock::Now() {
    if (testNowUtc) return FromUtcTicks(*testNowUtc);
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return FromUtcTicks(UnixEpochTicks + ns / 100);
}

LocalTime DailyClock::FromUtcTicks(int64_t utcTicks) {
    // Whole seconds serve only to look up the offset; the sub-second ticks stay in utcTicks.
    std::time_t secs =
        static_cast<std::time_t>(FloorDiv(utcTicks - UnixEpochTicks, TimeSpan::TicksPerSecond));
    return LocalTime{utcTicks + OffsetAtUtc(secs) * TimeSpan::TicksPerSecond};
}

int64_t DailyClock::ToUtcTicks(LocalTime t) {
    int64_t sinceEpoch = t.ticks - UnixEpochTicks;
    int64_t localSecs = FloorDiv(sinceEpoch, TimeSpan::TicksPerSecond);
    // Never negative, because localSecs was rounded down, so it can simply be added back after
    // mktime, which works in whole seconds.
    int64_t subSecond = sinceEpoch - localSecs * TimeSpan::TicksPerSecond;
    if (testOffset) return t.ticks - *testOffset * TimeSpan::TicksPerSecond;
    // Let the C library find the offset of this wall-clock time (it knows the zone's rules).
    std::time_t asUtc = static_cast<std::time_t>(localSecs);
    std::tm tm{};
    // gmtime_r only splits the local seconds into calendar fields; no zone applies until mktime
    // reads those fields as local time.
    if (gmtime_r(&asUtc, &tm)) {
        // Lets mktime decide whether summer time is in force on that date; a fixed 0 or 1 would
        // put part of the year an hour out in zones that change their clocks.
        tm.tm_isdst = -1;
        std::time_t utc = std::mktime(&tm);
        // mktime returns -1 on failure, but also for the last second before 1970 UTC. With
        // localSecs at -1 too, the result is taken as that real second; any other -1 goes to the
        // offset lookup below.
        if (utc != static_cast<std::time_t>(-1) || localSecs == -1)
            return UnixEpochTicks + static_cast<int64_t>(utc) * TimeSpan::TicksPerSecond + subSecond;
    }
    return t.ticks - OffsetAtUtc(asUtc) * TimeSpan::TicksPerSecond;
}

int64_t DailyClock::Pack(LocalTime t) {
    int64_t utc = ToUtcTicks(t);
    // East of UTC, the first hours of year 1 fall before UTC tick 0. Two hours east, local tick 0
    // is -72,000,000,000 in UTC and is stored as 2^62 minus 72,000,000,000, which Unpack turns
    // back.
    if (utc < 0) utc += TicksCeiling;
    return static_cast<int64_t>((static_cast<uint64_t>(utc) & TicksMask) | LocalMask);
}

LocalTime DailyClock::Unpack(int64_t packed) {
    uint64_t bits = static_cast<uint64_t>(packed);
    // 0 is unmarked and 1 is UTC; 2 and 3 both have the top bit set and take the local path at the
    // end.
    uint64_t kind = bits >> KindShift;
    int64_t ticks = static_cast<int64_t>(bits & TicksMask);
    if (kind == 0) return LocalTime{ticks};
    if (kind == 1) return FromUtcTicks(ticks);
    // A local time just before 0001-01-01 UTC was wrapped into the top of the range when packed.
    if (ticks > TicksCeiling - TimeSpan::TicksPerDay) ticks -= TicksCeiling;
    return FromUtcTicks(ticks);
}

std::string DailyClock::FormatSpan(TimeSpan span) {
    // Negating as unsigned gives the right magnitude even for INT64_MIN, whose positive
    // counterpart does not fit in int64_t.
    uint64_t mag = span.ticks < 0 ? 0 - static_cast<uint64_t>(span.ticks) : static_cast<uint64_t>(span.ticks);
    // For example, 900,615,000,000 ticks split into 1 day, 1 hour, 1 minute, 1 second and
    // 5,000,000 ticks, written "1.01:01:01.5000000".
    uint64_t days = mag / TimeSpan::TicksPerDay;
    uint64_t hours = mag / TimeSpan::TicksPerHour % 24;
    uint64_t minutes = mag / TimeSpan::TicksPerMinute % 60;
    uint64_t seconds = mag / TimeSpan::TicksPerSecond % 60;
    uint64_t fraction = mag % TimeSpan::TicksPerSecond;
    char buf[64];
    int n = 0;
    if (span.ticks < 0) buf[n++] = '-';
    if (days > 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n +=
        std::snprintf(buf + n, sizeof buf - n, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                      static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds));
    if (fraction > 0)
        std::snprintf(buf + n, sizeof buf - n, ".%07llu", static_cast<unsigned long long>(fraction));
    return buf;
}

std::optional<TimeSpan> DailyClock::ParseSpan(const std::string& text) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // The sign is taken off once here and applied to the finished sum; a second minus fails in
    // ParseUnsigned.
    bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);

    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    size_t firstColon = s.find(':');
    if (firstColon == std::string_view::npos) {
        // Whole days only ("3").
        if (!ParseUnsigned(s, days)) return std::nullopt;
    } else {
        std::string_view head = s.substr(0, firstColon);
        std::string_view rest = s.substr(firstColon + 1);
        // A point before the first colon ends the day count, and the seconds may be left out:
        // "1.02:03" is 1 day, 2 hours and 3 minutes.
        if (size_t dot = head.find('.'); dot != std::string_view::npos) {
            if (!ParseUnsigned(head.substr(0, dot), days)) return std::nullopt;
            head = head.substr(dot + 1);
        }
        if (!ParseUnsigned(head, hours)) return std::nullopt;
        std::string_view secondsPart;
        size_t secondColon = rest.find(':');
        if (secondColon == std::string_view::npos) {
            if (!ParseUnsigned(rest, minutes)) return std::nullopt;
        } else {
            if (!ParseUnsigned(rest.substr(0, secondColon), minutes)) return std::nullopt;
            secondsPart = rest.substr(secondColon + 1);
            if (size_t dot = secondsPart.find('.'); dot != std::string_view::npos) {
                std::string_view digits = secondsPart.substr(dot + 1);
                if (digits.empty() || digits.size() > 7 || !ParseUnsigned(digits, fraction))
                    return std::nullopt;
                // Missing digits count as trailing zeros, so a fraction of "5" becomes 5,000,000
                // ticks, half a second.
                for (size_t i = digits.size(); i < 7; ++i) fraction *= 10;
                secondsPart = secondsPart.substr(0, dot);
            }
            if (!ParseUnsigned(secondsPart, seconds)) return std::nullopt;
        }
        // Parts do not carry over: "24:00:00" is refused, and a full day has to be written
        // "1.00:00:00".
        if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    }
    // Checked before multiplying, since signed overflow is undefined; the largest day count let
    // through is 10,675,199.
    if (days > INT64_MAX / TimeSpan::TicksPerDay) return std::nullopt;
    int64_t ticks = days * TimeSpan::TicksPerDay;
    int64_t rest = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute +
                   seconds * TimeSpan::TicksPerSecond + fraction;
    // That largest day count leaves room for under three more hours, so adding the time of day can
    // still overflow.
    if (__builtin_add_overflow(ticks, rest, &ticks)) return std::nullopt;
    return TimeSpan{negative ? -ticks : ticks};
}

std::optional<int64_t> DailyClock::ParsePacked(const std::string& text) {
    int64_t v = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin == end) return std::nullopt;
    // from_chars accepts the leading minus that packed local times carry, but no spaces or plus
    // sign; p must reach the end, so "12x" is refused.
    auto [p, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::optional<TimeSpan> DailyClock::ParseStoredSpan(const std::string& text) {
    auto span = ParseSpan(text);
    if (!span || *span < TimeSpan::Zero() || *span > MaxStoredSpan) return std::nullopt;
    return span;
}

std::optional<LocalTime> DailyClock::ParseStoredTime(const std::string& text) {
    auto packed = ParsePacked(text);
    if (!packed) return std::nullopt;
    LocalTime t = Unpack(*packed);
    // Unpack turns any 64-bit number into some time, so the calendar range has to be checked on
    // its result.
    if (t.ticks < 0 || t.ticks > MaxTimeTicks) return std::nullopt;
    return t;
}

LocalTime DailyClock::ReadTime(const std::string& key, LocalTime defaultValue) {
    std::string fallback = std::to_string(Pack(defaultValue));
    std::string text = eng::PlayerPrefs::GetString(key, fallback);
    // A missing key, or a stored text equal to the default's, returns the default without a trip
    // through packing and parsing, and without a warning.
    if (text == fallback) return defaultValue;
    if (auto v = ParseStoredTime(text)) return *v;
    eng::Log::Warning("Stored " + key + " " + Quoted(text) + " is not a time value; using the default");
    return defaultValue;
}

TimeSpan DailyClock::ReadSpan(const std::string& key, TimeSpan defaultValue) {
    std::string fallback = FormatSpan(defaultValue);
    std::string text = eng::PlayerPrefs::GetString(key, fallback);
    // A default below zero or above MaxStoredSpan is returned as it is, since it does not reach
    // the parser.
    if (text == fallback) return defaultValue;
    if (auto v = ParseStoredSpan(text)) return *v;
    eng::Log::Warning("Stored " + key + " " + Quoted(text) + " is not a time span from 0 to " +
                      FormatSpan(MaxStoredSpan) + "; using the default");
    return defaultValue;
}

void DailyClock::WriteTime(const std::string& key, LocalTime value) {
    eng::PlayerPrefs::SetString(key, std::to_string(Pack(value)));
}

void DailyClock::WriteSpan(const std::string& key, TimeSpan value) {
    // Keep the value between 0 and MaxStoredSpan: it is stored unchecked, and ReadSpan refuses
    // stored spans outside that range.
    eng::PlayerPrefs::SetString(key, FormatSpan(value));
}

void DailyClock::SetNowForTests(std::optional<int64_t> utcTicks) {
    // Only Now reads this; the zone stays the system's unless the offset is set as well.
    testNowUtc = utcTicks;
}

void DailyClock::SetZoneOffsetForTests(std::optional<int64_t> secondsEast) {
    testOffset = secondsEast;
}
