#include "sdk/Links.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "sdk/Platform.h"

namespace sdk {

namespace {

void TraceOpen(const std::string& url, bool opened) {
    if (!eng::Trace::Enabled()) return;
    eng::Trace::Emit("sdk", {{"call", "openURL"}, {"url", url}, {"opened", opened}});
}

// Hands the link to the opener in a grandchild, so no child is left for us to reap and the opener
// outlives nothing of ours. Nothing goes through a shell: the link is the opener's one argument.
bool Launch(const std::string& program, const std::string& url) {
    pid_t child = fork();
    if (child < 0) {
        eng::Log::Warning(std::string("Links: cannot start the opener: ") + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            const char* argv[] = {program.c_str(), url.c_str(), nullptr};
            execvp(program.c_str(), const_cast<char* const*>(argv));
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
        return false;
    }
    eng::Log::Info("Opening link " + url);
    TraceOpen(url, true);
    if (!Platform::interactive) return true;
    return Launch(opener, url);
}

}  // namespace sdk
