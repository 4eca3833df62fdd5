// Child processes and the user's account: what the desktop has and the browser (or a phone) has not.
// The link opener and the balance sweep start programs through here, the store asks here for the
// home folder when HOME is unset. Programs get their arguments as given; nothing goes through a shell.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Whether this platform can start programs at all (false in the browser).
bool CanStartProcesses();

struct ProcessStart {
    std::vector<std::string> argv;  // argv[0] is looked up on PATH when it holds no slash
    std::string stdoutFile;         // the child's output, truncated first, when not empty
    bool quietErrors = false;       // the child's errors to /dev/null
    bool ownSession = false;        // a session of its own: the game's terminal and signals are not its
};

// The child's id, or -1 with `why` when it could not be started (a missing program included).
long StartProcess(const ProcessStart& start, std::string& why);

struct ProcessEnd {
    long pid = 0;  // the child that ended; 0 none yet (without blocking); -1 none left to wait for
    bool exited = false;
    int code = 0;    // its exit status, when it exited
    int signal = 0;  // the signal that stopped it, when one did
};

// Waits for the child `pid` (-1: any child) to end; without `block` it only looks.
ProcessEnd WaitProcess(long pid, bool block);

// The running user's home folder from the account database; empty when it is not known.
std::string AccountHome();

}  // namespace platform
