// The loading image's fade-out: steps of 0.05 s until the opacity is gone, colour kept.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/ui/Image.h"
#include "game/frontend/LoadingHandler.h"

namespace {

using LoadingHandlerTest = GameFixture;

// Runs the handler on a one-image scene and reads the image's alpha back after a counted number of
// frames. The build callback creates the image and hands it to the handler, so the pointer is
// valid only once Load has returned. One test checks where the fade ends for several starts and
// steps, the other how long it takes.
TEST_F(LoadingHandlerTest, FadesOutInStepsAndStopsAtZero) {
    struct Case {
        float startAlpha;
        float step;
        double doneBy;  // seconds
    };
    for (const Case& c : {Case{1.f, 0.1f, 0.6}, Case{1.f, 0.25f, 0.25}, Case{0.f, 0.1f, 0.0}}) {
        SCOPED_TRACE(c.step);
        eng::Image* image = nullptr;
        Load("Fade", [&] {
            eng::GameObject* obj = eng::GameObject::Create("Loading");
            image = obj->AddComponent<eng::Image>();
            image->color = eng::Color(0.2f, 0.3f, 0.4f, c.startAlpha);
            auto* fade = obj->AddComponent<LoadingHandler>();
            fade->LoadingLayer = image;
            fade->alphaDecreaseAmount = c.step;
        });
        // Two frames of slack follow the truncated count: 0.6 s gives 38 frames, 0.25 s gives 17,
        // and a start at zero gives 2.
        Frames(static_cast<int>(c.doneBy * 60) + 2);
        EXPECT_LE(image->color.a, 0.f);
        // The last step may overshoot zero, but by less than its own size. With steps of 0.25 a
        // surplus step would reach -0.25 and fail here.
        EXPECT_GT(image->color.a, -c.step);
        EXPECT_EQ(image->color.r, 0.2f);
        EXPECT_TRUE(image->gameObject()->activeSelf());
    }
}

TEST_F(LoadingHandlerTest, TenthStepsTakeAboutHalfASecond) {
    eng::Image* image = nullptr;
    Load("Fade", [&] {
        eng::GameObject* obj = eng::GameObject::Create("Loading");
        image = obj->AddComponent<eng::Image>();
        auto* fade = obj->AddComponent<LoadingHandler>();
        fade->LoadingLayer = image;
        fade->alphaDecreaseAmount = 0.1f;
    });
    Frames(24);  // 0.4 s: not yet gone
    EXPECT_GT(image->color.a, 0.f);
    // Now 39 frames, 0.65 s, have passed, past the 0.5 s that ten steps take.
    Frames(15);
    EXPECT_LE(image->color.a, 0.f);
}

}  // namespace
