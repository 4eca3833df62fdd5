// Timed input scripts: any text is either a script whose commands are in running order, or one
// error that names the source and a line of it and prints on one line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/headless/ErrorLine.h"
#include "app/headless/Script.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    std::string error;
    if (!app::Script::Parse(text, "fuzz.script", script, error)) {
        FUZZ_CHECK(error.rfind("fuzz.script:", 0) == 0, "a script error does not name its source");
        FUZZ_CHECK(script.empty(), "a refused script keeps commands");
        const std::string line = app::ErrorLine(error);
        FUZZ_CHECK(line.find('\n') == line.size() - 1, "a script error is not one line");
        return 0;
    }
    int segment = 0;
    for (const app::ScriptCommand& c : script.commands()) {
        FUZZ_CHECK(c.line >= 1 && c.at >= 0.0, "a command without a line or with a negative time");
        FUZZ_CHECK(c.segment >= segment, "commands out of running order");
        segment = c.segment;
        FUZZ_CHECK(c.verb != "wait" || c.timeout > 0.0, "a wait without a time limit above 0");
    }
    return 0;
}
