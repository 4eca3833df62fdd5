// Every level opens with the view where its start point faces: the start rotation turns the robot
// (or the car) and the camera behind it, so a player sees the way the level means them to go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/levels/LevelHandler.h"
#include "tests/app/Driven.h"

namespace {

float YawOf(eng::Vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

class StartView : public testing::TestWithParam<int> {};

TEST_P(StartView, LooksWhereTheStartPointFaces) {
    const int level = GetParam();
    driven::Run run;
    std::string error;
    ASSERT_TRUE(run.Start("start-view", 5, level, error)) << error;
    ASSERT_TRUE(driven::Until(20.0, [&] { return run.Count("LevelHandler.SetStartPosition") > 0; }));
    LevelModel* record = LevelHandler::RecordFor(level);
    ASSERT_TRUE(record && record->startPosition);
    const float want = YawOf(record->startPosition->transform().forward());
    // Right after the placing, and a few seconds on, when an opening cut-scene hands over to it.
    for (double wait : {0.1, 4.0}) {
        driven::Until(wait, [] { return false; });
        // The follow camera of the mode the level starts in (the car's on car levels).
        eng::GameObject* view = eng::GameObject::Find("DrivoCamera");
        if (!view || !view->activeInHierarchy()) view = eng::GameObject::Find("PlayerCamera");
        ASSERT_NE(view, nullptr);
        const float got = YawOf(view->transform().forward());
        EXPECT_NEAR(std::remainder(got - want, 360.f), 0.f, 3.f)
            << "level " << level << " view " << view->name << " after " << wait << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StartView, testing::Range(0, 18),
                         [](const testing::TestParamInfo<int>& i) {
                             return "Level" + std::to_string(i.param);
                         });

}  // namespace
