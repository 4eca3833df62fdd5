#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"

using namespace eng;

TEST(Core, Smoke) {
    Engine::ResetForTests();
    SceneManager::Register("T", [](Scene&) { GameObject::Create("a"); });
    SceneManager::LoadNow("T");
    EXPECT_NE(GameObject::FindPath("a"), nullptr);
}
