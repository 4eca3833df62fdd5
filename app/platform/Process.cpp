#include "app/platform/Process.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

bool CanStartProcesses() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

long StartProcess(const ProcessStart& start, std::string& why) {
    if (start.argv.empty()) {
        why = "no program to start";
        return -1;
    }
    if (!CanStartProcesses()) {
        why = "programs cannot be started here";
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& a : start.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!start.stdoutFile.empty())
        posix_spawn_file_actions_addopen(&fa, 1, start.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    if (start.quietErrors) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#if defined(POSIX_SPAWN_SETSID)
    if (start.ownSession) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif
    pid_t pid = -1;
    // The C library reports a program that cannot be run (missing, not executable) here, before the
    // call returns, rather than as an exit status later.
    const int rc = posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        why = "cannot run " + start.argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

ProcessEnd WaitProcess(long pid, bool block) {
    ProcessEnd end;
    int status = 0;
    pid_t r;
    while ((r = waitpid(static_cast<pid_t>(pid), &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    end.pid = r;
    if (r <= 0) return end;
    end.exited = WIFEXITED(status);
    if (end.exited) end.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

std::string AccountHome() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0]) return pw->pw_dir;
    return {};
}

}  // namespace platform
