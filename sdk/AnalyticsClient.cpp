#include "sdk/AnalyticsClient.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>

#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"

namespace sdk {

namespace {

struct State {
    std::string dir;
    size_t maxFileBytes = AnalyticsClient::DefaultMaxFileBytes;
    std::deque<std::string> queue;  // JSON lines not yet written
};
State& S() {
    static State s;
    return s;
}

std::string Directory() {
    return S().dir.empty() ? eng::PlayerPrefs::DataDir() : S().dir;
}

// Writes every queued line; on failure the lines stay queued and the error is thrown.
void Flush() {
    auto& s = S();
    std::string dir = Directory();
    if (dir.empty()) {
        s.queue.clear();  // a store kept in memory: nowhere to send to
        return;
    }
    std::string path = dir + "/" + AnalyticsClient::FileName;
    std::error_code ec;
    // The size is tested before appending, so a batch is never split between two files. A missing
    // file sets ec, which skips the rotation, and fopen then creates it.
    if (auto size = std::filesystem::file_size(path, ec); !ec && size >= s.maxFileBytes) {
        std::filesystem::rename(path, dir + "/analytics.1.jsonl", ec);
        if (ec) throw AnalyticsError("cannot rotate " + path + ": " + ec.message());
    }
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) throw AnalyticsError("cannot write " + path + ": " + std::strerror(errno));
    while (!s.queue.empty()) {
        const std::string& line = s.queue.front();
        bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
        if (!ok) {
            // Saved first because fclose may overwrite errno.
            int err = errno;
            std::fclose(f);
            throw AnalyticsError("cannot write " + path + ": " + std::strerror(err));
        }
        // A line leaves the queue only after its text and newline were accepted, so an error above
        // keeps it and those behind it.
        s.queue.pop_front();
    }
    if (std::fclose(f) != 0) throw AnalyticsError("cannot write " + path + ": " + std::strerror(errno));
}

void Send(const std::string& name, nlohmann::json params) {
    if (name.empty()) throw AnalyticsError("event name is empty");
    nlohmann::json line = {{"name", name}};
    if (!params.empty()) line["params"] = params;
    // The attract mode's demo is the game playing itself: what it does is traced but never sent,
    // so the service counts only what players did.
    const bool demo = eng::PlayerPrefs::InThrowAway();
    if (demo) line["throwAway"] = true;
    if (eng::Trace::Enabled()) eng::Trace::Emit("analytics", line);
    if (demo) return;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    line["ts"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    auto& q = S().queue;
    q.push_back(line.dump());
    while (q.size() > AnalyticsClient::MaxQueued) q.pop_front();
    Flush();
}

}  // namespace

void AnalyticsClient::LogEvent(const std::string& name) {
    Send(name, nlohmann::json::object());
}

void AnalyticsClient::LogEvent(const std::string& name, const std::string& parameter, int value) {
    // Checked before Send, so a rejected event is neither traced nor queued.
    if (parameter.empty()) throw AnalyticsError("parameter name is empty");
    Send(name, {{parameter, value}});
}

void AnalyticsClient::LogEvent(const std::string& name, const std::string& parameter,
                               const std::string& value) {
    if (parameter.empty()) throw AnalyticsError("parameter name is empty");
    Send(name, {{parameter, value}});
}

void AnalyticsClient::SetMaxFileBytes(size_t bytes) {
    S().maxFileBytes = bytes;
}

void AnalyticsClient::SetDirectory(const std::string& dir) {
    S().dir = dir;
}

size_t AnalyticsClient::queued() {
    return S().queue.size();
}

void AnalyticsClient::ResetForTests() {
    // Drops unsent lines too, and restores the default directory and size limit.
    S() = State{};
}

}  // namespace sdk
