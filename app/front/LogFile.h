// The app's log file: every log line also goes to $XDG_STATE_HOME/mechshift/mechshift.log (else
// ~/.local/state/mechshift/), so a player's bug report can carry it. The previous run's log is kept
// beside it as mechshift.log.1.
#pragma once

#include <string>

namespace front {

// The directory for an XDG_STATE_HOME value and a home directory (either may be empty); empty when
// neither gives an absolute path.
std::string StateDirFor(const char* xdgStateHome, const char* home);

class LogFile {
  public:
    // Opens the file in `dir` (created when missing) and adds it as a log sink; false with `error`.
    bool Open(const std::string& dir, std::string& error);
    ~LogFile();
    const std::string& path() const { return path_; }

  private:
    int sink_ = -1;
    std::string path_;
};

}  // namespace front
