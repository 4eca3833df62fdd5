// Analytics events as the service receives them, their diagnostic lines, the file the stand-in
// writes, and failures that never reach the caller.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/state/SaveKeys.h"

namespace {

// Sends events through the analytics facade and reads them back from the JSON lines file that the
// client writes, next to the captured log and trace. The client's directory, size limit and queue
// are static state, so setup points it at a fresh temporary directory for each test. Events that
// cannot be written wait in the queue and go out ahead of the next one that can. The consent test
// uses the preference store instead of the file.
class CustomAnalyticsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the name
        // is only good to copy into dir_ afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        sdk::AnalyticsClient::SetDirectory(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        GameFixture::TearDown();
    }
    // Opens the file anew on each call and so sees what has been written up to then. A file that
    // does not exist gives an empty list; a line that is not whole JSON makes parse throw and
    // fails the test.
    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir_ + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::string dir_;
};

TEST_F(CustomAnalyticsTest, EventsReachTheServiceWithUnderscoresForSpaces) {
    eng::TraceCapture trace;
    eng::LogCapture log;
    CustomAnalytics::logDesignEvent("Level CardClicked No 1");
    CustomAnalytics::logLevelStarted("city run", "3");
    CustomAnalytics::logLevelStarted("world", "city run", "3");
    CustomAnalytics::logLevelFailed("world", "docks", "4");
    CustomAnalytics::logLevelCompleted("docks", "4");
    CustomAnalytics::earn_virtual_currency("coins", 50);
    CustomAnalytics::spent_virtual_currency("coins", 300);
    CustomAnalytics::upgrade_item("robot2", "bought");

    std::vector<std::string> names;
    for (auto& l : FileLines()) names.push_back(l["name"]);
    // The three-argument forms leave the first argument out of the event name, so both start calls
    // give the same one; "world" turns up only in the diagnostic line.
    EXPECT_EQ(names, (std::vector<std::string>{"Level_CardClicked_No_1", "level_started_city_run_3",
                                               "level_started_city_run_3", "level_failed_docks_4",
                                               "level_completed_docks_4", "earn_virtual_currency",
                                               "spend_virtual_currency", "item_updrade"}));
    auto lines = FileLines();
    // The currency's name is itself the parameter key, with the amount as its value. Index 5 is
    // the earn event, index 7 the item event.
    EXPECT_EQ(lines[5]["params"]["coins"], 50);
    EXPECT_EQ(lines[7]["params"]["robot2"], "bought");
    EXPECT_EQ(trace.OfKind("analytics").size(), 8u);

    EXPECT_TRUE(log.Contains("Analytics: Level_CardClicked_No_1"));
    EXPECT_TRUE(log.Contains("Analytics: logLevelStarted:city run:3"));
    EXPECT_TRUE(log.Contains("Analytics: logLevelFailed:world:docks:4"));
    EXPECT_EQ(log.Count("logLevelStarted:"), 1);  // only the two-argument start form says so
}

TEST_F(CustomAnalyticsTest, FailingServiceCostsOneLineAndKeepsTheEventsForLater) {
    sdk::AnalyticsClient::SetDirectory(dir_ + "/missing/dir");
    {
        eng::LogCapture log;
        EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("User_On_Pause_Screen"));
        EXPECT_NO_THROW(CustomAnalytics::earn_virtual_currency("coins", 5));
        EXPECT_NO_THROW(CustomAnalytics::logDesignEvent(""));
        ASSERT_EQ(log.lines().size(), 3u);
        for (auto& l : log.lines()) EXPECT_EQ(l.rfind("Analytics: Error in Analytics: ", 0), 0u) << l;
    }
    // Three calls failed but only two events wait: the one with the empty name is refused, not
    // queued.
    EXPECT_EQ(sdk::AnalyticsClient::queued(), 2u);

    sdk::AnalyticsClient::SetDirectory(dir_);
    CustomAnalytics::logDesignEvent("User_Resumed_Level1");
    auto lines = FileLines();
    // One working call writes three lines: the two that waited, in their old order, and then its
    // own.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "User_On_Pause_Screen");
    EXPECT_EQ(lines[2]["name"], "User_Resumed_Level1");
}

TEST_F(CustomAnalyticsTest, TheFileIsRotatedAtItsSizeKeepingOneOlderGeneration) {
    // A limit this small makes 40 short events pass through several rotations, so older
    // generations have to be dropped along the way.
    sdk::AnalyticsClient::SetMaxFileBytes(200);
    for (int i = 0; i < 40; ++i) CustomAnalytics::logDesignEvent("Event_" + std::to_string(i));
    namespace fs = std::filesystem;
    // Each file stops growing one event past the limit; only the newest two generations remain.
    EXPECT_LT(fs::file_size(dir_ + "/analytics.jsonl"), 300u);
    EXPECT_LT(fs::file_size(dir_ + "/analytics.1.jsonl"), 300u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
    auto lines = FileLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["name"], "Event_39");
    // The older file ends with the event just before the current file's first: nothing lost between.
    auto number = [](const nlohmann::json& j) { return std::stoi(j["name"].get<std::string>().substr(6)); };
    // The older file is read to its last line, and the numbers must follow on. If it ends with
    // Event_36, the current file has to begin with Event_37; substr(6) cuts off "Event_" to get at
    // the number.
    std::ifstream older(dir_ + "/analytics.1.jsonl");
    std::string last;
    for (std::string line; std::getline(older, line);) last = line;
    EXPECT_EQ(number(nlohmann::json::parse(last)) + 1, number(lines.front()));
    // The limit is static and would otherwise stay at 200 bytes for later tests in the same
    // process.
    sdk::AnalyticsClient::SetMaxFileBytes(sdk::AnalyticsClient::DefaultMaxFileBytes);
}

// The order of the steps matters: 2 has to be read once before the store goes back to 0, because
// it is that read which makes the value stick. The opening check expects 0, so no value kept by an
// earlier test may survive into this one.
TEST_F(CustomAnalyticsTest, ConsentValueIsReadFromTheStore) {
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
    eng::PlayerPrefs::SetInt(SaveKeys::ConsentValue, 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);  // 1 or less is read again
    eng::PlayerPrefs::SetInt(SaveKeys::ConsentValue, 2);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
    eng::PlayerPrefs::SetInt(SaveKeys::ConsentValue, 0);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);  // above 1 it is kept
}

}  // namespace
