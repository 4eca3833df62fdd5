// What a test of the game's own scenes starts from: a fresh process (GameFixture) with every scene
// of the game registered, and the UI's state cleared again at the end.
#pragma once

#include "GameFixture.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

class SceneFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        content::RegisterScenes();
    }
    void TearDown() override {
        eng::UiSystem::Reset();
        GameFixture::TearDown();
    }
    // Frames of 1/60 s until this much game time has passed.
    static void RunFor(double seconds) {
        double until = eng::Time::timeD() + seconds - 1e-9;
        while (eng::Time::timeD() < until) eng::Engine::Frame(1.0 / 60.0);
    }
};
