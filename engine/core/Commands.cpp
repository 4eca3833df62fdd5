/*
 * Keeps one map from verb to handler for the whole process and turns the text a handler returns
 * into a success flag plus an error message.
 */
#include "engine/core/Commands.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, Commands::Handler>& Table() {
    // Built on first use, so a handler registered from another static initializer still finds a
    // live map.
    static std::map<std::string, Commands::Handler> t;
    return t;
}
}  // namespace

void Commands::Register(const std::string& verb, Handler handler) {
    Table()[verb] = std::move(handler);
}
void Commands::Unregister(const std::string& verb) {
    Table().erase(verb);
}
bool Commands::Has(const std::string& verb) {
    return Table().count(verb) > 0;
}

bool Commands::Dispatch(const std::string& verb, const std::vector<std::string>& args, std::string& error) {
    auto it = Table().find(verb);
    if (it == Table().end()) {
        error = "unknown command '" + verb + "'";
        return false;
    }
    error = it->second(args);
    return error.empty();
}

}  // namespace eng
