// The daily-reward clock's stored formats: span text both ways, the packed time value, and stored
// strings that do not parse.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/state/SaveKeys.h"

namespace {

constexpr int64_t kSec = TimeSpan::TicksPerSecond;
constexpr int64_t kHour = TimeSpan::TicksPerHour;
constexpr int64_t kDay = TimeSpan::TicksPerDay;

using DailyClockTest = GameFixture;

TEST_F(DailyClockTest, SpanTextRoundTrips) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00"},
        {kDay + 2 * kHour + 3 * 60 * kSec + 4 * kSec + kSec / 2, "1.02:03:04.5000000"},
        {1, "00:00:00.0000001"},
        {25 * kHour, "1.01:00:00"},
        {-(90 * kSec), "-00:01:30"},
        {-(3 * kDay + kSec / 4), "-3.00:00:00.2500000"},
        {10675199 * kDay + 2 * kHour, "10675199.02:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DailyClock::FormatSpan(TimeSpan{c.ticks}), c.text);
        auto back = DailyClock::ParseSpan(c.text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->ticks, c.ticks);
    }
}

TEST_F(DailyClockTest, ParserTakesShortFormsAndRefusesBrokenText) {
    EXPECT_EQ(DailyClock::ParseSpan("1.02:03:04.5")->ticks, kDay + 2 * kHour + 184 * kSec + kSec / 2);
    EXPECT_EQ(DailyClock::ParseSpan("02:03")->ticks, 2 * kHour + 180 * kSec);
    EXPECT_EQ(DailyClock::ParseSpan("3")->ticks, 3 * kDay);
    for (const char* bad :
         {"", "-", "garbage", "24:00:00", "00:60:00", "00:00:60", "1.02:03:04.12345678", "1:00:00x",
          "--1:00:00", "1.:00:00", "00:00:00.", "+1:00:00", "99999999999999:00:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DailyClock::ParseSpan(bad));
    }
}

TEST_F(DailyClockTest, PackedValueHoldsUtcTicksUnderTheLocalBit) {
    // 2024-01-01 12:00 UTC, in a zone two hours east.
    const int64_t utc = 638'396'640'000'000'000 + 12 * kHour;
    DailyClock::SetZoneOffsetForTests(2 * 3600);
    LocalTime local = DailyClock::FromUtcTicks(utc);
    EXPECT_EQ(local.ticks, utc + 2 * kHour);

    int64_t packed = DailyClock::Pack(local);
    EXPECT_LT(packed, 0);  // the local bit is the sign bit
    EXPECT_EQ(static_cast<uint64_t>(packed) & ((uint64_t{1} << 62) - 1), static_cast<uint64_t>(utc));
    EXPECT_EQ(DailyClock::Unpack(packed), local);

    // Read back in another zone: the same instant, shown in that zone's local time.
    DailyClock::SetZoneOffsetForTests(-5 * 3600);
    EXPECT_EQ(DailyClock::Unpack(packed).ticks, utc - 5 * kHour);
    // A UTC-marked value converts too; an unmarked one is taken as local ticks.
    EXPECT_EQ(DailyClock::Unpack(static_cast<int64_t>(uint64_t{1} << 62 | static_cast<uint64_t>(utc))).ticks,
              utc - 5 * kHour);
    EXPECT_EQ(DailyClock::Unpack(utc).ticks, utc);
}

TEST_F(DailyClockTest, SystemZoneRoundTripsNow) {
    LocalTime now = DailyClock::Now();
    EXPECT_EQ(DailyClock::Unpack(DailyClock::Pack(now)), now);
    EXPECT_EQ(DailyClock::ParsePacked(std::to_string(DailyClock::Pack(now))), DailyClock::Pack(now));
}

TEST_F(DailyClockTest, StoredStringsReadBackAndGarbledOnesFallBackWithOneLine) {
    DailyClock::SetZoneOffsetForTests(0);
    const LocalTime quit{638'396'640'000'000'000};
    const TimeSpan span{kDay + 2 * kHour + 184 * kSec + kSec / 2};
    DailyClock::WriteTime(SaveKeys::sysString, quit);
    DailyClock::WriteSpan(SaveKeys::differnce, span);
    EXPECT_EQ(eng::PlayerPrefs::GetString(SaveKeys::differnce, ""), "1.02:03:04.5000000");
    EXPECT_EQ(DailyClock::ReadTime(SaveKeys::sysString, LocalTime{}), quit);
    EXPECT_EQ(DailyClock::ReadSpan(SaveKeys::differnce, TimeSpan{}), span);

    const LocalTime fallbackTime{42};
    const TimeSpan fallbackSpan{7 * kSec};
    for (const char* garbled : {"", "yesterday", "12:3x:00", "-", "01:00:00\nClaim Reward"}) {
        SCOPED_TRACE(garbled);
        eng::PlayerPrefs::SetString(SaveKeys::sysString, garbled);
        eng::PlayerPrefs::SetString(SaveKeys::differnce, garbled);
        eng::LogCapture log;
        EXPECT_EQ(DailyClock::ReadTime(SaveKeys::sysString, fallbackTime), fallbackTime);
        EXPECT_EQ(DailyClock::ReadSpan(SaveKeys::differnce, fallbackSpan), fallbackSpan);
        EXPECT_EQ(log.Count("sysString"), 1);
        EXPECT_EQ(log.Count("differnce"), 1);
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

// Text that parses but cannot be a stored value of the clock is damaged like garbage: the reads
// fall back to their default with one line.
TEST_F(DailyClockTest, StoredValuesOutOfRangeAreDamaged) {
    const TimeSpan fallbackSpan{7 * kSec};
    struct Case {
        const char* text;
        bool sane;
    };
    const Case spans[] = {
        {"00:00:00", true},
        {"3650.00:00:00", true},
        {"-00:00:01", false},
        {"3650.00:00:00.0000001", false},
        {"10675199.02:48:05.4775807", false},  // the largest span there is
        {"10675199", false},
    };
    for (const Case& c : spans) {
        SCOPED_TRACE(c.text);
        eng::PlayerPrefs::SetString(SaveKeys::differnce, c.text);
        eng::LogCapture log;
        TimeSpan read = DailyClock::ReadSpan(SaveKeys::differnce, fallbackSpan);
        EXPECT_EQ(read == fallbackSpan, !c.sane);
        EXPECT_EQ(log.Count("differnce"), c.sane ? 0 : 1);
        EXPECT_EQ(DailyClock::ParseStoredSpan(c.text).has_value(), c.sane);
    }
    DailyClock::SetZoneOffsetForTests(0);
    const struct {
        int64_t packed;
        bool sane;
    } times[] = {
        {DailyClock::Pack(DailyClock::Now()), true},
        {INT64_MIN, true},                // local bit over 0 ticks: 0001-01-01
        {(int64_t{1} << 62) - 1, false},  // no bit: local ticks far past the year 9999
        {INT64_MAX, false},               // UTC bit over the same ticks
        {-1, false},                      // local bit over a wrapped tick before the year 1
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.packed);
        EXPECT_EQ(DailyClock::ParseStoredTime(std::to_string(t.packed)).has_value(), t.sane);
    }
    const LocalTime fallbackTime{42};
    eng::PlayerPrefs::SetString(SaveKeys::sysString, std::to_string(INT64_MAX));
    eng::LogCapture log;
    EXPECT_EQ(DailyClock::ReadTime(SaveKeys::sysString, fallbackTime), fallbackTime);
    EXPECT_EQ(log.Count("sysString"), 1);
}

// Sums and differences stop at the ends of the range instead of wrapping round to the other sign.
TEST_F(DailyClockTest, SpanArithmeticSaturates) {
    const TimeSpan max{INT64_MAX}, min{INT64_MIN}, hour{kHour};
    EXPECT_EQ(max + hour, max);
    EXPECT_EQ(min - hour, min);
    EXPECT_EQ(min + TimeSpan{-1}, min);
    TimeSpan acc = max - hour;
    acc += TimeSpan{2 * kHour};
    EXPECT_EQ(acc, max);
    EXPECT_EQ(LocalTime{INT64_MAX} - LocalTime{-1}, max);
    EXPECT_EQ(LocalTime{INT64_MIN} - LocalTime{1}, min);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300), max);
    EXPECT_EQ(TimeSpan::FromSeconds(-1e300), min);
    EXPECT_EQ(TimeSpan::FromHours(1), hour);
}

TEST_F(DailyClockTest, MissingKeysReadAsTheirDefaultsQuietly) {
    eng::LogCapture log;
    const LocalTime now = DailyClock::Now();
    EXPECT_EQ(DailyClock::ReadTime(SaveKeys::sysString, now), now);
    EXPECT_EQ(DailyClock::ReadSpan(SaveKeys::differnce, TimeSpan{3}), TimeSpan{3});
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
