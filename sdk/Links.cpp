#include "sdk/Links.h"

#include <cctype>
#include <vector>

#include "app/platform/Process.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "sdk/AndroidUtility.h"
#include "sdk/Platform.h"

namespace sdk {

namespace {

struct Opener {
    long pid;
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

void Watch(long pid);

void NotOpened(const std::string& url, const std::string& why) {
    eng::Log::Warning("Links: nothing opened " + url + ": " + why);
    AndroidUtility::showToast(Links::NotOpenedMessage);
}

// Starts the opener in a session of its own with the link as its one argument; nothing goes through
// a shell. A missing opener is known before this returns. The opener stays our child, so its exit
// status can say whether anything took the link.
bool Launch(const std::string& program, const std::string& url, std::string& why) {
    platform::ProcessStart start;
    start.argv = {program, url};
    start.ownSession = true;
    const long child = platform::StartProcess(start, why);
    if (child < 0) return false;
    Pending().push_back({child, url});
    Watch(child);
    return true;
}

// How an opener ended: an empty string when it took the link.
std::string Outcome(const platform::ProcessEnd& end) {
    if (end.exited && end.code == 0) return {};
    if (end.exited) return Links::opener + " gave up (exit status " + std::to_string(end.code) + ")";
    if (end.signal) return Links::opener + " was stopped by signal " + std::to_string(end.signal);
    return Links::opener + " ended abnormally";
}

// Reaps the openers that ended; with `wait` it blocks until each has.
void Reap(bool wait) {
    auto& pending = Pending();
    for (size_t i = 0; i < pending.size();) {
        const platform::ProcessEnd end = platform::WaitProcess(pending[i].pid, wait);
        if (end.pid == 0) {
            ++i;
            continue;
        }
        Opener done = pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        // A child that cannot be waited for (children ignored by the process) is taken as opened.
        if (end.pid < 0) continue;
        std::string why = Outcome(end);
        if (why.empty()) continue;
        if (eng::Trace::Enabled())
            eng::Trace::Emit("sdk", {{"call", "openURLFailed"}, {"url", done.url}, {"reason", why}});
        NotOpened(done.url, why);
    }
}

bool IsPending(long pid) {
    for (const Opener& o : Pending())
        if (o.pid == pid) return true;
    return false;
}

// Looks at the pending openers once a frame, in the UI step, for as long as this one runs.
void Watch(long pid) {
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
