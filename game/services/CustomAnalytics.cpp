/*
 * Turns game events into analytics calls. Level and design events are sent as bare names built
 * from their arguments, while currency and item events pass their values beside a fixed name. The
 * sending methods do their work inside Guarded, string building included, so an exception ends
 * there as a log line. The consent value is the one piece of state kept here, and it is read from
 * the store.
 */
#include "game/services/CustomAnalytics.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveKeys.h"
#include "sdk/AnalyticsClient.h"

namespace {

// Works on its own copy, so the caller's text keeps its spaces for the log lines that print it.
std::string Underscored(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

// The service's failures end here: one diagnostic line, and the caller carries on.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        eng::Log::Info(std::string("Analytics: Error in Analytics: ") + e.what());
    } catch (...) {
        // Something thrown that is not a std::exception carries no text that could be logged.
        eng::Log::Info("Analytics: Error in Analytics: unknown failure");
    }
}

// The log line follows the call, so it appears only for events whose LogEvent did not throw.
void SendNamed(const std::string& name) {
    sdk::AnalyticsClient::LogEvent(name);
    eng::Log::Info("Analytics: " + name);
}

// Only the level has its spaces replaced; levelNo goes in as it is. The prefix "level_started_"
// with "Ice Cave" and "7" gives "level_started_Ice_Cave_7".
std::string LevelEvent(const char* prefix, const std::string& level, const std::string& levelNo) {
    return prefix + Underscored(level) + "_" + levelNo;
}

}  // namespace

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
    Guarded([&] { SendNamed(Underscored(eventName)); });
}

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    Guarded([&] {
        SendNamed(LevelEvent("level_started_", level, levelNo));
        eng::Log::Info("Analytics: logLevelStarted:" + level + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelStarted(const std::string& world, const std::string& level,
                                      const std::string& levelNo) {
    (void)world;  // not part of the event name
    Guarded([&] { SendNamed(LevelEvent("level_started_", level, levelNo)); });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    Guarded([&] { SendNamed(LevelEvent("level_failed_", level, levelNo)); });
}

void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level,
                                     const std::string& levelNo) {
    // The world reaches the log line only, not the event name, and the level is logged with its
    // spaces kept.
    Guarded([&] {
        SendNamed(LevelEvent("level_failed_", level, levelNo));
        eng::Log::Info("Analytics: logLevelFailed:" + world + ":" + level + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    Guarded([&] { SendNamed(LevelEvent("level_completed_", level, levelNo)); });
}

void CustomAnalytics::logLevelCompleted(const std::string& world, const std::string& level,
                                        const std::string& levelNo) {
    (void)world;
    Guarded([&] { SendNamed(LevelEvent("level_completed_", level, levelNo)); });
}

void CustomAnalytics::spent_virtual_currency(const std::string& currency, int amount) {
    Guarded([&] { sdk::AnalyticsClient::LogEvent("spend_virtual_currency", currency, amount); });
}

void CustomAnalytics::earn_virtual_currency(const std::string& currency, int amount) {
    Guarded([&] { sdk::AnalyticsClient::LogEvent("earn_virtual_currency", currency, amount); });
}

void CustomAnalytics::upgrade_item(const std::string& name, const std::string& details) {
    Guarded([&] { sdk::AnalyticsClient::LogEvent("item_updrade", name, details); });
}

int CustomAnalytics::getConsentValue() {
    // A value of 1 or less, the initial -1 included, is read from the store again at each call;
    // only one above 1 is returned without another read. A missing key gives 0.
    if (ConsentValue <= 1) ConsentValue = eng::PlayerPrefs::GetInt(SaveKeys::ConsentValue, 0);
    return ConsentValue;
}
