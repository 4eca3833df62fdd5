// Named commands that a headless script can send to parts of the game that stand in for the outside
// world ("ad complete", "ad available 1"). The stand-ins register a handler; the script runner
// dispatches to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Commands {
  public:
    // Returns an empty string on success, else the reason the arguments were refused.
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;
    static void Register(const std::string& verb, Handler handler);
    static void Unregister(const std::string& verb);
    static bool Has(const std::string& verb);
    // False with `error` set when the verb is unknown or the handler refused the arguments.
    static bool Dispatch(const std::string& verb, const std::vector<std::string>& args, std::string& error);
};

}  // namespace eng
