// The key table against the real HUD: every key's labels must name a button of the gameplay scene,
// so a renamed HUD operation shows up here rather than as a dead key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "app/front/InputBindings.h"
#include "app/front/InputMapper.h"
#include "app/headless/Session.h"
#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "game/levels/TutorialHandler.h"
#include "game/state/GameConstants.h"
#include "sdk/AdMediation.h"

namespace {

TEST(InputBindings, EveryKeyReachesAButtonOfTheGameplayHud) {
    namespace fs = std::filesystem;
    // Other checkouts may run the same test at the same time: a directory of this process's own.
    fs::path dir =
        fs::path(::testing::TempDir()) / ("bindings-" + std::to_string(static_cast<long>(getpid())));
    fs::remove_all(dir);
    eng::Engine::ResetForTests();
    app::AppOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.level = 0;
    o.robot = 0;
    app::Session session;
    std::string error;
    ASSERT_EQ(session.Begin(o, error), 0) << error;
    for (int i = 0; i < 30; ++i) eng::Engine::Frame(1.0 / 60);

    std::set<std::string> labels;
    for (auto& root : eng::SceneManager::Current()->roots())
        for (eng::Button* b : root->GetComponentsInChildren<eng::Button>(true))
            for (const std::string& l : b->Labels()) labels.insert(l);
    session.End();

    front::InputBindings bindings = front::InputBindings::Defaults();
    auto anyKnown = [&](const std::vector<std::string>& wanted) {
        for (const std::string& w : wanted)
            if (labels.count(w)) return true;
        return false;
    };
    for (const auto& [key, wanted] : bindings.keyButtons) EXPECT_TRUE(anyKnown(wanted)) << "key " << key;
    EXPECT_TRUE(anyKnown(bindings.focusLostButtons)) << "focus loss";
}

// Space is the fly key: while the tutorial's FLY is on screen (over the HUD's) it presses that one,
// and once the tutorial has put it away it presses the HUD's FLY again.
TEST(InputBindings, SpacePressesTheTutorialsFlyWhileItShowsAndTheHudsOtherwise) {
    namespace fs = std::filesystem;
    fs::path dir =
        fs::path(::testing::TempDir()) / ("bindings-tutorial-" + std::to_string(static_cast<long>(getpid())));
    fs::remove_all(dir);
    eng::Engine::ResetForTests();
    GameConstants::ResetForTests();
    app::AppOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.seed = 9;
    o.seedSet = true;
    app::Session session;
    std::string error;
    ASSERT_EQ(session.Begin(o, error), 0) << error;
    GameConstants::PlayTutorial = true;
    eng::SceneManager::LoadScene("GamePlay");
    front::InputMapper mapper;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            mapper.Update(1.f / 60);
            eng::Engine::Frame(1.0 / 60);
        }
    };
    auto space = [&] {
        mapper.KeyDown("space");
        frames(2);
        mapper.KeyUp("space");
        frames(2);
    };
    frames(30);
    eng::GameObject* fly = eng::GameObject::FindPath("Tutorial/Guide/TutorialFlyButton");
    ASSERT_TRUE(fly);
    auto* tutorial = eng::GameObject::FindPath("Tutorial/Guide")->GetComponent<TutorialHandler>();
    eng::TraceCapture trace;
    // As the touch-pad stage ends.
    fly->SetActive(true);
    space();
    EXPECT_TRUE(tutorial->isFlying);
    EXPECT_FALSE(fly->activeSelf());
    EXPECT_EQ(trace.Events("GpUiManager.OnFlyPressed").size(), 1u);
    frames(30);
    space();
    EXPECT_EQ(trace.Events("GpUiManager.OnFlyPressed").size(), 2u);
    EXPECT_TRUE(tutorial->isFlying);

    session.End();
    eng::Engine::ResetForTests();
    GameConstants::ResetForTests();
    eng::Commands::Unregister("ad");
    sdk::AdMediation::ResetForTests();
    fs::remove_all(dir);
}

}  // namespace
