// The effects slider reaches every sound the player's robot, cars and rockets make, not only the
// sound manager's own: moved during a level, it changes what is heard at once.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiSystem.h"
#include "tests/content/SceneFixture.h"

namespace {

class PlayerSoundsTest : public SceneFixture {};

TEST_F(PlayerSoundsTest, TheEffectsSliderScalesEveryPlayerSound) {
    GameConstants::currentLevel = 3;
    GameConstants::PlayLevel = true;
    eng::SceneManager::LoadNow("GamePlay");
    Frames(2);
    ASSERT_TRUE(SoundManager::instance);

    // The player's sources by name, with the level each has in the mix.
    struct Case {
        const char* name;
        float level;
    };
    const Case cases[] = {
        {"MetalSound", 0.8f},       // the hit clang
        {"ConversionSound", 0.9f},  // robot, car and flying car changes
        {"BoostSound", 0.8f},       // boost
        {"Jet", 0.8f},              // hits on the flying car
        {"GunL", 1.f},              // the flying car's guns
        {"GunR", 1.f},
        {"HomingMissile", 0.9f},  // the rocket's blast
    };
    for (float slider : {0.25f, 0.f, 1.f}) {
        SoundManager::instance->soundValueChanged(slider);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(slider));
            eng::AudioSource* found = nullptr;
            for (eng::AudioSource* s : eng::AudioSource::All())
                if (s->gameObject() && s->gameObject()->name == c.name) found = s;
            ASSERT_NE(found, nullptr);
            EXPECT_FLOAT_EQ(found->volume(), c.level);
            EXPECT_FLOAT_EQ(found->gain(), c.level * slider);
        }
    }

    // A new level starts from the stored slider.
    SoundManager::instance->soundValueChanged(0.5f);
    eng::AudioMixer::ResetForTests();
    GameConstants::PlayLevel = true;
    eng::SceneManager::LoadNow("GamePlay");
    Frames(1);
    int boosts = 0;
    for (eng::AudioSource* s : eng::AudioSource::All()) {
        if (s->gameObject() && s->gameObject()->name == "BoostSound") {
            EXPECT_FLOAT_EQ(s->gain(), 0.4f);
            ++boosts;
        }
    }
    EXPECT_EQ(boosts, 1);
}

}  // namespace
