// mechshift: reads the command line, then runs the game in a window or headless.
#include <iostream>

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/Session.h"

#ifdef MECHSHIFT_HAS_FRONT
#include "app/front/StartupError.h"
#include "app/front/WindowedApp.h"
#endif

int main(int argc, char** argv) {
    app::CommandLine cl = app::ParseCommandLine(argc, argv);
    if (!cl.run()) {
        (cl.exitCode == 0 ? std::cout : std::cerr) << cl.output;
        return cl.exitCode;
    }
    app::AppOptions& options = cl.options;

#ifdef MECHSHIFT_HAS_FRONT
    if (!options.headless && app::DisplayAvailable()) {
        app::Session session;
        std::string error;
        if (!app::UseFreshDemoProfile(options, std::cout, error)) {
            std::cerr << "mechshift: " << error << "\n";
            return 1;
        }
        if (int status = session.Begin(options, error); status != 0) {
            std::cerr << "mechshift: " << error << "\n";
            front::ReportStartupError(options, error);
            return status;
        }
        int status = app::RunWindowed(options);
        session.End();
        return status;
    }
#endif
    return app::RunHeadless(options, std::cout, std::cerr);
}
