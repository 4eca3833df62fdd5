// A game test on a fresh process with a current scene that holds only the level records (their kinds),
// plus game-time stepping and the events read back from the trace.
#pragma once

#include <string>
#include <vector>

#include "GameFixture.h"
#include "LevelRecords.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

class GameTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Load("fixture", [] { AddLevelRecords(); });
    }

    static constexpr double kDt = 1.0 / 60.0;
    // Runs frames until `seconds` more of game time have passed (at the current time scale).
    static void RunFor(double seconds) {
        double until = eng::Time::timeD() + seconds - 1e-9;
        while (eng::Time::timeD() < until) eng::Engine::Frame(kDt);
    }

    struct Raised {
        std::string name;
        eng::Trace::Json args;
        double gt;
    };
    // The events raised so far whose name starts with `prefix`, in order, with their game time.
    static std::vector<Raised> EventsOf(const eng::TraceCapture& trace, const std::string& prefix = "") {
        std::vector<Raised> out;
        for (const auto& j : trace.OfKind("event")) {
            std::string name = j.value("name", "");
            if (name.rfind(prefix, 0) == 0)
                out.push_back({name, j.value("args", eng::Trace::Json::array()), j.value("gt", 0.0)});
        }
        return out;
    }
};
