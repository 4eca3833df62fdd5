// The GRAPHICS level and scene scale the game picks for itself from what frames cost.
#include <gtest/gtest.h>

#include "app/front/QualityPicker.h"

namespace {

using front::QualityPicker;
using Q = eng::GraphicsQuality;

// Feeds `windows` full windows of frames of `ms` milliseconds (after the frames a change settles).
QualityPicker::Choice Feed(QualityPicker& p, double ms, int windows) {
    for (int w = 0; w < windows; ++w)
        for (int i = 0; i < QualityPicker::kWindow + QualityPicker::kSettle; ++i) p.AddFrame(ms / 1000.0);
    return p.choice();
}

TEST(QualityPicker, StepsTheLevelThenTheScaleDownWhileFramesRunLong) {
    struct Case {
        const char* what;
        bool pickQuality, pickScale;
        double ms;
        int windows;
        QualityPicker::Choice expected;
    };
    const Case cases[] = {
        {"slow frames lower the level first", true, true, 12.0, 1, {Q::Medium, 100}},
        {"and then the scale, to its floor", true, true, 12.0, 8, {Q::Low, 50}},
        {"a level the player chose stays", false, true, 12.0, 2, {Q::High, 70}},
        {"a scale the player chose stays", true, false, 12.0, 5, {Q::Low, 100}},
        {"frames in budget change nothing", true, true, 6.0, 4, {Q::High, 100}},
        {"nothing left to the game: nothing moves", false, false, 30.0, 4, {Q::High, 100}},
    };
    for (const Case& c : cases) {
        QualityPicker p;
        p.Start({Q::High, 100}, c.pickQuality, c.pickScale);
        EXPECT_EQ(Feed(p, c.ms, c.windows), c.expected) << c.what;
    }
}

TEST(QualityPicker, RisesOnlyWhileNothingWasLoweredThisRun) {
    QualityPicker p;
    p.Start({Q::Low, 70}, true, true);
    EXPECT_EQ(Feed(p, 2.0, 1), (QualityPicker::Choice{Q::Low, 85}));
    EXPECT_EQ(Feed(p, 2.0, 2), (QualityPicker::Choice{Q::Medium, 100}));
    // One long stretch lowers it, and a quiet one afterwards does not raise it again in this run.
    EXPECT_EQ(Feed(p, 12.0, 1), (QualityPicker::Choice{Q::Low, 100}));
    EXPECT_EQ(Feed(p, 2.0, 3), (QualityPicker::Choice{Q::Low, 100}));
}

TEST(QualityPicker, StoredChoiceReadsBackAndBadTextFallsBack) {
    const QualityPicker::Choice fallback{Q::High, 100};
    EXPECT_EQ(QualityPicker::Parse(QualityPicker::Format({Q::Medium, 70}), fallback),
              (QualityPicker::Choice{Q::Medium, 70}));
    for (const char* bad : {"", "3:100", "1:40", "1:101", "x", "1:70junk", "-1:80"})
        EXPECT_EQ(QualityPicker::Parse(bad, fallback), fallback) << bad;
}

}  // namespace
