// Opens links outside the game (store page, web pages, mail). Only http, https and mailto links are
// opened; the desktop's opener gets the link as its one argument, with no shell. Headless runs and
// tests launch nothing: the link is only logged and traced (kind "sdk").
#pragma once

#include <string>

namespace sdk {

class Links {
  public:
    // The desktop's opener program, looked up on PATH.
    static inline std::string opener = "xdg-open";

    // True when the link was accepted (and, in the windowed app, handed to the opener).
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);
};

}  // namespace sdk
