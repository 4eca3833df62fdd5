// The same battle at 60 and at 120 frames a second: a robot that stands and takes the fire loses the
// same armour a minute, within a tenth, so nothing of the fight is counted in frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/app/Driven.h"

namespace {

// Armour lost a minute (as fractions of the whole) by a robot that confirms the objective of battle
// `level` and stands, from the OK to its fall or `seconds` of play.
double ArmourLostAMinute(int level, uint64_t seed, double dt, double seconds) {
    driven::Run run;
    std::string error;
    EXPECT_TRUE(run.Start("frame-rate", seed, level, error, dt)) << error;
    double okAt = -1.0, fellAt = -1.0, lost = 0.0, health = 1.0;
    while (eng::Time::unscaledTimeD() < 12.0 + seconds && fellAt < 0.0) {
        if (okAt < 0.0)
            if (eng::Button* ok = driven::Button("ObjectiveDialogueHandler.OkButtonClicked");
                ok && ok->Click())
                okAt = eng::Time::timeD();
        if (eng::Button* yes = driven::Button("ConsentScript.YesClicked")) yes->Click();
        eng::Engine::Frame(dt);
        for (; !run.lines.empty(); run.lines.clear())
            for (const std::string& line : run.lines) {
                if (line.find("HeroControllerExtension.NormalizedHealthLeft") == std::string::npos) continue;
                const double v = nlohmann::json::parse(line)["args"][0].get<double>();
                if (v < health) lost += health - v;
                health = v;
                if (v <= 0.0 && fellAt < 0.0) fellAt = eng::Time::timeD();
            }
    }
    EXPECT_GT(okAt, 0.0) << "the objective never came";
    const double end = fellAt > 0.0 ? fellAt : eng::Time::timeD();
    return lost / ((end - okAt) / 60.0);
}

TEST(FrameRate, ABattleCostsTheSameArmourAMinuteAt60And120FramesASecond) {
    for (const int level : {12, 16}) {
        SCOPED_TRACE("battle " + std::to_string(level));
        double at60 = 0.0, at120 = 0.0;
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            at60 += ArmourLostAMinute(level, seed, 1.0 / 60.0, 60.0);
            at120 += ArmourLostAMinute(level, seed, 1.0 / 120.0, 60.0);
        }
        ASSERT_GT(at60, 0.0) << "the robot was never hit";
        EXPECT_NEAR(at120 / at60, 1.0, 0.1) << at60 / 3.0 << " at 60 fps, " << at120 / 3.0 << " at 120";
    }
}

}  // namespace
