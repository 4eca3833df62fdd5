// Opens links outside the game (store page, web pages, mail). Only http, https and mailto links are
// opened; the desktop's opener gets the link as its one argument, with no shell. Headless runs and
// tests launch nothing: the link is only logged and traced (kind "sdk"). When nothing opens the link
// (refused, no opener, or the opener gives up) the player is told so by a toast.
#pragma once

#include <functional>
#include <string>

namespace sdk {

class Links {
  public:
    // The desktop's opener program, looked up on PATH.
    static inline std::string opener = "xdg-open";
    // The platform's own way of opening a link (the browser's, a phone's), set by the front where
    // there is no opener program to start; false with `why` when it did not take the link.
    static inline std::function<bool(const std::string& url, std::string& why)> systemOpener;
    // The toast shown when nothing opened the link.
    static constexpr const char* NotOpenedMessage = "Could not open the link: no program took it.";

    // False when the link was refused or the opener could not be started. True when it was handed
    // to the opener (or, headless, accepted); an opener that then fails is reported when it ends.
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);

    // Openers started and not yet ended; each frame looks at them without waiting.
    static int PendingOpeners();
    // Waits for every pending opener and reports how each ended (tests).
    static void WaitForOpeners();
};

}  // namespace sdk
