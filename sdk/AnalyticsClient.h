// Stand-in for the analytics service client: events by name with at most one parameter, queued and
// appended as JSON lines to analytics.jsonl in the data directory, and traced as kind "analytics".
// A failure throws AnalyticsError; events that could not be written stay queued for the next try.
// The file is rotated at a size (one older generation kept).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace sdk {

class AnalyticsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AnalyticsClient {
  public:
    static constexpr const char* FileName = "analytics.jsonl";
    // Oldest events are dropped beyond this many unsent ones.
    static constexpr size_t MaxQueued = 1000;
    // Past this size analytics.jsonl becomes analytics.1.jsonl (replacing the older one) and a new
    // file starts, so the events kept on disk never pass twice this size.
    static constexpr size_t DefaultMaxFileBytes = 1 << 20;
    static void SetMaxFileBytes(size_t bytes);

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter, int value);
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);

    // Where analytics.jsonl goes; empty (the default) means the store's data directory, and with a
    // store kept in memory nothing is written.
    static void SetDirectory(const std::string& dir);
    static size_t queued();

    static void ResetForTests();
};

}  // namespace sdk
