#include "sdk/Links.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "sdk/AndroidUtility.h"
#include "sdk/Platform.h"

namespace sdk {

namespace {

struct Opener {
    pid_t pid;
    std::string url;
};
std::vector<Opener>& Pending() {
    static std::vector<Opener> pending;
    return pending;
}

void TraceOpen(const std::string& url, bool opened) {
    if (!eng::Trace::Enabled()) return;
    eng::Trace::Emit("sdk", {{"call", "openURL"}, {"url", url}, {"opened", opened}});
}

void Watch(pid_t pid);

void NotOpened(const std::string& url, const std::string& why) {
    eng::Log::Warning("Links: nothing opened " + url + ": " + why);
    AndroidUtility::showToast(Links::NotOpenedMessage);
}

// Starts the opener in a session of its own with the link as its one argument; nothing goes through
// a shell. A pipe closed on exec tells whether the program started at all, so a missing opener is
// known before this returns. The opener stays our child, so its exit status can say whether anything
// took the link.
bool Launch(const std::string& program, const std::string& url, std::string& why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("cannot start the opener: ") + std::strerror(errno);
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        why = std::string("cannot start the opener: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        setsid();
        const char* argv[] = {program.c_str(), url.c_str(), nullptr};
        execvp(program.c_str(), const_cast<char* const*>(argv));
        int err = errno;
        ssize_t written = write(fds[1], &err, sizeof err);
        (void)written;
        _exit(127);
    }
    close(fds[1]);
    int err = 0;
    ssize_t got;
    while ((got = read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    if (got == static_cast<ssize_t>(sizeof err)) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        why = "cannot run " + program + ": " + std::strerror(err);
        return false;
    }
    Pending().push_back({child, url});
    Watch(child);
    return true;
}

// How an opener ended: an empty string when it took the link.
std::string Outcome(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFEXITED(status))
        return Links::opener + " gave up (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    if (WIFSIGNALED(status))
        return Links::opener + " was stopped by signal " + std::to_string(WTERMSIG(status));
    return Links::opener + " ended abnormally";
}

// Reaps the openers that ended; with `wait` it blocks until each has.
void Reap(bool wait) {
    auto& pending = Pending();
    for (size_t i = 0; i < pending.size();) {
        int status = 0;
        pid_t r;
        while ((r = waitpid(pending[i].pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
        }
        if (r == 0) {
            ++i;
            continue;
        }
        Opener done = pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        // A child that cannot be waited for (children ignored by the process) is taken as opened.
        if (r < 0) continue;
        std::string why = Outcome(status);
        if (why.empty()) continue;
        if (eng::Trace::Enabled())
            eng::Trace::Emit("sdk", {{"call", "openURLFailed"}, {"url", done.url}, {"reason", why}});
        NotOpened(done.url, why);
    }
}

bool IsPending(pid_t pid) {
    for (const Opener& o : Pending())
        if (o.pid == pid) return true;
    return false;
}

// Looks at the pending openers once a frame, in the UI step, for as long as this one runs.
void Watch(pid_t pid) {
    eng::Engine::PostUi([pid] {
        Reap(false);
        if (IsPending(pid)) Watch(pid);
    });
}

}  // namespace

bool Links::IsAllowed(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool Links::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        eng::Log::Warning("Links: refused to open '" + url +
                          "': only http, https and mailto links are opened");
        TraceOpen(url, false);
        AndroidUtility::showToast(NotOpenedMessage);
        return false;
    }
    eng::Log::Info("Opening link " + url);
    if (!Platform::interactive) {
        TraceOpen(url, true);
        return true;
    }
    std::string why;
    bool started = systemOpener ? systemOpener(url, why) : Launch(opener, url, why);
    TraceOpen(url, started);
    if (!started) {
        NotOpened(url, why);
        return false;
    }
    return true;
}

int Links::PendingOpeners() {
    return static_cast<int>(Pending().size());
}

void Links::WaitForOpeners() {
    Reap(true);
}

}  // namespace sdk
