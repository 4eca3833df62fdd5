#include "app/front/LogFile.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/platform/Platform.h"
#include "engine/core/Log.h"

namespace front {

std::string StateDirFor(const char* xdgStateHome, const char* home) {
    return platform::StateDirFor(xdgStateHome, home);
}

bool LogFile::Open(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    path_ = dir + "/mechshift.log";
    // The rename must come before fopen, whose "w" mode would empty the previous log. It replaces
    // an older ".1".
    if (fs::exists(path_, ec)) fs::rename(path_, path_ + ".1", ec);
    // shared_ptr calls its deleter even for a null pointer, hence the test before fclose.
    std::shared_ptr<FILE> file(std::fopen(path_.c_str(), "w"), [](FILE* f) {
        if (f) std::fclose(f);
    });
    if (!file) {
        error = "cannot write " + path_;
        return false;
    }
    // The sink's copy of the shared_ptr keeps the file open after Open returns.
    sink_ = eng::Log::AddSink([file](eng::Log::Level level, const std::string& line) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
        const char* tag = level == eng::Log::Level::Error     ? " error: "
                          : level == eng::Log::Level::Warning ? " warning: "
                                                              : " ";
        std::fprintf(file.get(), "%s%s%s\n", stamp, tag, line.c_str());
        // A crash must not take its last lines with it.
        std::fflush(file.get());
    });
    return true;
}

LogFile::~LogFile() {
    // -1 means that no sink was added.
    if (sink_ >= 0) eng::Log::RemoveSink(sink_);
}

}  // namespace front
