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
    for (const char* garbled : {"", "yesterday", "12:3x:00", "-"}) {
        SCOPED_TRACE(garbled);
        eng::PlayerPrefs::SetString(SaveKeys::sysString, garbled);
        eng::PlayerPrefs::SetString(SaveKeys::differnce, garbled);
        eng::LogCapture log;
        EXPECT_EQ(DailyClock::ReadTime(SaveKeys::sysString, fallbackTime), fallbackTime);
        EXPECT_EQ(DailyClock::ReadSpan(SaveKeys::differnce, fallbackSpan), fallbackSpan);
        EXPECT_EQ(log.Count("sysString"), 1);
        EXPECT_EQ(log.Count("differnce"), 1);
    }
}

TEST_F(DailyClockTest, MissingKeysReadAsTheirDefaultsQuietly) {
    eng::LogCapture log;
    const LocalTime now = DailyClock::Now();
    EXPECT_EQ(DailyClock::ReadTime(SaveKeys::sysString, now), now);
    EXPECT_EQ(DailyClock::ReadSpan(SaveKeys::differnce, TimeSpan{3}), TimeSpan{3});
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
