// mechshift: reads the command line, then runs the game in a window or headless.
#include <filesystem>
#include <iostream>

#include "app/bot/Balance.h"
#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"

#ifdef MECHSHIFT_HAS_FRONT
#include "app/front/StartupError.h"
#include "app/platform/Platform.h"
#endif

int main(int argc, char** argv) {
    app::CommandLine cl = app::ParseCommandLine(argc, argv);
    if (!cl.run()) {
        (cl.exitCode == 0 ? std::cout : std::cerr) << cl.output;
        return cl.exitCode;
    }
    app::AppOptions& options = cl.options;
    if (options.balance) {
        std::error_code ec;
        std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        return bot::RunBalance(options, ec ? std::string(argv[0]) : self, std::cout, std::cerr);
    }

#ifdef MECHSHIFT_HAS_FRONT
    // The browser is always a display.
    if (!options.headless && (platform::kWeb || app::DisplayAvailable()))
        return front::StartWindowed(options, std::cout, std::cerr);
#endif
    return app::RunHeadless(options, std::cout, std::cerr);
}
