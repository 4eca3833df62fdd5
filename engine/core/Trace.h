// The run trace: JSON lines of what happened (scene loads, activations, events, store writes, sounds,
// ads, analytics, log lines). Each line carries t (unscaled s), gt (game s), f (frame) and kind.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Trace {
  public:
    using Json = nlohmann::json;
    using Sink = std::function<void(const Json&)>;

    static bool Enabled() { return !Sinks().empty(); }
    // Adds t, gt, f and kind to `fields` and hands the line to every sink.
    static void Emit(const char* kind, Json fields);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Opens FILE and appends every line to it; false if it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    static std::vector<Entry>& Sinks();
};

// Collects trace lines in memory for the lifetime of the object (tests).
class TraceCapture {
  public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    const std::vector<Trace::Json>& lines() const { return lines_; }
    std::vector<Trace::Json> OfKind(const std::string& kind) const;
    // Lines of kind "event" whose name is `name` ("LevelHandler.SetLevelType").
    std::vector<Trace::Json> Events(const std::string& name) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<Trace::Json> lines_;
};

}  // namespace eng
