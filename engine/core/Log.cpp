/*
 * Sends each log line to stderr, then the trace if enabled, then the registered sinks. Errors are
 * counted first, so the count grows even with stderr off. A capture is a sink that stores lines
 * from its construction to its destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Trace.h"

namespace eng {

namespace {
bool gStderr = true;
int gNextSink = 1;
int gErrors = 0;
}  // namespace

std::vector<Log::Entry>& Log::Sinks() {
    static std::vector<Entry> sinks;
    return sinks;
}

void Log::Write(Level level, const std::string& line) {
    if (level == Level::Error) ++gErrors;
    if (gStderr) {
        const char* prefix = level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    }
    if (Trace::Enabled()) {
        nlohmann::json j;
        j["line"] = line;
        if (level != Level::Info) j["level"] = level == Level::Error ? "error" : "warning";
        Trace::Emit("log", std::move(j));
    }
    // Walking a copy also means a sink removed by an earlier one still receives this line.
    auto sinks = Sinks();  // a sink may remove itself
    for (auto& e : sinks) e.sink(level, line);
}

int Log::AddSink(Sink sink) {
    int id = gNextSink++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

// An id no longer in the list changes nothing.
void Log::RemoveSink(int id) {
    auto& s = Sinks();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->id == id) {
            s.erase(it);
            return;
        }
}

void Log::SetStderr(bool on) {
    gStderr = on;
}
int Log::ErrorCount() {
    return gErrors;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](Log::Level, const std::string& l) { lines_.push_back(l); });
}
// The sink holds this object's address, so it must leave the list first.
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(const std::string& fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace eng
