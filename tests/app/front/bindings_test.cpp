// The key table against the real HUD: every key's labels must name a button of the gameplay scene,
// so a renamed HUD operation shows up here rather than as a dead key.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/front/InputBindings.h"
#include "app/headless/Session.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace {

TEST(InputBindings, EveryKeyReachesAButtonOfTheGameplayHud) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "bindings";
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

}  // namespace
