// Diagnostic log lines ("PlayingWarRobots", "ShakingCam"): to stderr, the trace, and any test capture.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace eng {

class Log {
  public:
    enum class Level { Info, Warning, Error };

    static void Info(const std::string& line) { Write(Level::Info, line); }
    static void Warning(const std::string& line) { Write(Level::Warning, line); }
    static void Error(const std::string& line) { Write(Level::Error, line); }
    static void Write(Level level, const std::string& line);

    // Joins the arguments with no separator: Log::Line("level ", n).
    template <class... A>
    static void Line(const A&... a) {
        std::ostringstream s;
        (s << ... << a);
        Info(s.str());
    }

    // Every line also goes to these sinks (the app's log file, a test's capture).
    using Sink = std::function<void(Level, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderr(bool on);
    static int ErrorCount();

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    static std::vector<Entry>& Sinks();
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace eng
