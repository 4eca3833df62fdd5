// Static facade over the analytics service: named design events, level progress and currency events.
// No failure of the service ever reaches a caller; each costs one diagnostic line.
#pragma once

#include <string>

class CustomAnalytics {
  public:
    // -1 until first read.
    static inline int ConsentValue = -1;

    static void logDesignEvent(const std::string& eventName);
    static void logLevelStarted(const std::string& level, const std::string& levelNo);
    static void logLevelStarted(const std::string& world, const std::string& level,
                                const std::string& levelNo);
    static void logLevelFailed(const std::string& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& world, const std::string& level,
                               const std::string& levelNo);
    static void logLevelCompleted(const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& world, const std::string& level,
                                  const std::string& levelNo);
    static void spent_virtual_currency(const std::string& currency, int amount);
    static void earn_virtual_currency(const std::string& currency, int amount);
    static void upgrade_item(const std::string& name, const std::string& details);
    static int getConsentValue();

    static void ResetForTests() { ConsentValue = -1; }
};
