// The one table from physical keys to actions: rebinding swaps, refuses what must keep its meaning,
// survives in the store, and a damaged store never leaves two actions on one key.
#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "game/state/GameOptions.h"
#include "game/state/KeyBindings.h"
#include "game/state/SaveKeys.h"

namespace {

class KeyBindingsTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::PlayerPrefs::OpenInMemory(); }
    void TearDown() override { eng::PlayerPrefs::OpenInMemory(); }
};

TEST_F(KeyBindingsTest, RebindSwapsWithTheActionThatHeldTheKeyAndResetRestores) {
    EXPECT_EQ(KeyBindings::KeyFor("fire"), "f");
    EXPECT_EQ(KeyBindings::ActionOf("w"), "moveForward");
    uint64_t before = GameOptions::revision();

    ASSERT_TRUE(KeyBindings::Rebind("fire", "w"));
    EXPECT_EQ(KeyBindings::KeyFor("fire"), "w");
    EXPECT_EQ(KeyBindings::KeyFor("moveForward"), "f");
    EXPECT_EQ(KeyBindings::ActionOf("w"), "fire");
    EXPECT_EQ(eng::PlayerPrefs::GetString(std::string(SaveKeys::appKeyPrefix) + "fire", ""), "w");
    EXPECT_GT(GameOptions::revision(), before);

    // An arrow walks until an action takes it.
    EXPECT_EQ(KeyBindings::ActionOf("up"), "moveForward");
    ASSERT_TRUE(KeyBindings::Rebind("rocket", "up"));
    EXPECT_EQ(KeyBindings::ActionOf("up"), "rocket");

    KeyBindings::ResetToDefaults();
    for (const KeyBindings::Action& a : KeyBindings::Actions())
        EXPECT_EQ(KeyBindings::KeyFor(a.id), a.defaultKey);
}

TEST_F(KeyBindingsTest, ReservedKeysUnknownActionsAndDamagedEntriesAreRefused) {
    for (const char* key : {"escape", "return", "f11", "f12", "", "W"})
        EXPECT_FALSE(KeyBindings::Rebind("fire", key)) << key;
    EXPECT_FALSE(KeyBindings::Rebind("dance", "j"));
    EXPECT_EQ(KeyBindings::KeyFor("fire"), "f");

    // Written by hand or by an older build: a reserved key, a control character, and a key two
    // actions claim. Each falls back to its default; the first claim keeps the key.
    const std::string p = SaveKeys::appKeyPrefix;
    eng::PlayerPrefs::SetString(p + "fly", "escape");
    eng::PlayerPrefs::SetString(p + "rocket", "a\nb");
    eng::PlayerPrefs::SetString(p + "moveForward", "e");  // the pick-up key, listed later
    EXPECT_EQ(KeyBindings::KeyFor("fly"), "space");
    EXPECT_EQ(KeyBindings::KeyFor("rocket"), "r");
    EXPECT_EQ(KeyBindings::KeyFor("moveForward"), "e");
    // Pick-up's default is taken: it has no key until the player gives it one.
    EXPECT_EQ(KeyBindings::KeyFor("pickUp"), "");
    EXPECT_EQ(KeyBindings::ActionOf("e"), "moveForward");
    EXPECT_EQ(KeyBindings::Label(""), "-");
}

}  // namespace
