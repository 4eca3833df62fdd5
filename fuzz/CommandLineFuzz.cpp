// The command line: the input is split at NUL bytes into arguments. Every command line either runs,
// prints help or the version with status 0, or is refused with status 2 and one printable line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/headless/CommandLine.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"mechshift"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    if (args.size() > 64) return 0;  // longer lines only repeat flags

    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const app::CommandLine cl = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());

    if (cl.run()) {
        const app::AppOptions& o = cl.options;
        FUZZ_CHECK(o.dt >= 0.001 - 1e-12 && o.dt <= 1.0 / 3.0 + 1e-9, "a frame time out of range was taken");
        FUZZ_CHECK(!o.until || *o.until >= 0.0, "a negative time limit was taken");
        FUZZ_CHECK(o.width >= 1 && o.height >= 1, "a window size below 1 was taken");
        return 0;
    }
    FUZZ_CHECK(cl.exitCode == 0 || cl.exitCode == 2, "an exit status other than 0 or 2");
    if (cl.exitCode == 2) {
        const std::string& line = cl.output;
        FUZZ_CHECK(line.rfind("mechshift: ", 0) == 0, "a refusal that does not start with the program");
        FUZZ_CHECK(!line.empty() && line.find('\n') == line.size() - 1, "a refusal is not one line");
        for (size_t i = 0; i + 1 < line.size(); ++i)
            FUZZ_CHECK(static_cast<unsigned char>(line[i]) >= 0x20 && line[i] != 0x7f,
                       "a control character in a refusal");
    }
    return 0;
}
