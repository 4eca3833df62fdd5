// mechshift: reads the command line, then runs the game in a window or headless.
#include <iostream>

#include "app/headless/CommandLine.h"
#include "app/headless/ErrorLine.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/Session.h"
#include "content/Data.h"

#ifdef MECHSHIFT_HAS_FRONT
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
            std::cerr << app::ErrorLine(error);
            return 1;
        }
        if (int status = session.Begin(options, error); status != 0) {
            std::cerr << app::ErrorLine(error);
            return status;
        }
        int status = 1;
        try {
            status = app::RunWindowed(options);
        } catch (const content::DataError& e) {
            // A data file read as a scene is built names itself and its field.
            std::cerr << app::ErrorLine(e.what());
            status = dynamic_cast<const content::DataMissingError*>(&e) ? 1 : 2;
        }
        session.End();
        return status;
    }
#endif
    return app::RunHeadless(options, std::cout, std::cerr);
}
