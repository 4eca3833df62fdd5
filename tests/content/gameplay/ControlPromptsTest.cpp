// The texts that teach the controls: every control a shipped text names has words for touch, keyboard
// and gamepad, the level-0 objective reads right for each, a label follows the player from one input
// to another, and a phrase table that misses a token is refused by file and field.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "content/gameplay/HudAids.h"
#include "content/gameplay/LevelData.h"
#include "content/tutorial/Tutorial.h"
#include "engine/ui/Text.h"
#include "game/hud/ControlPrompts.h"
#include "game/hud/PromptText.h"
#include "game/state/GameOptions.h"
#include "game/state/KeyBindings.h"

namespace {

using content::DataError;
using content::DataFile;

class ControlPromptsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ControlPrompts::Reset();
        content::ReadControlPhrases(DataFile::Load("controls.json"));
    }
    void TearDown() override {
        ControlPrompts::Reset();
        GameFixture::TearDown();
    }
};

TEST_F(ControlPromptsTest, EveryControlAShippedTextNamesHasWordsForEachInput) {
    std::vector<std::string> texts;
    for (const auto& r : content::LoadLevelRecords()) texts.push_back(r.objective);
    for (const auto& t : content::ReadTutorialData(DataFile::Load("tutorial.json")).texts) texts.push_back(t);
    for (const std::string& text : texts)
        for (const std::string& token : ControlPrompts::Tokens(text))
            for (InputKind k : {InputKind::Touch, InputKind::KeyboardMouse, InputKind::Gamepad})
                EXPECT_TRUE(ControlPrompts::HasPhrase(k, token)) << "{" << token << "} in: " << text;
}

TEST_F(ControlPromptsTest, TheFirstObjectiveNamesTheControlsOfTheInputInUse) {
    const std::string objective = content::LoadLevelRecords()[0].objective;
    struct Case {
        InputKind kind;
        const char* names[3];  // walking, looking, firing
    };
    const Case cases[] = {
        {InputKind::Touch, {"the left stick", "drag on the right", "Hold FIRE"}},
        {InputKind::KeyboardMouse, {"W A S D", "move the mouse to look", "Hold F or the left mouse button"}},
        {InputKind::Gamepad, {"the left stick", "push the right stick", "Hold X or RT"}},
    };
    for (const Case& c : cases) {
        const std::string text = ControlPrompts::Expand(objective, c.kind);
        SCOPED_TRACE(text);
        for (const char* name : c.names) EXPECT_NE(text.find(name), std::string::npos) << name;
        EXPECT_EQ(text.find('{'), std::string::npos);
    }
    // With the mouse look only while its right button is held, the text says so.
    GameOptions options = GameOptions::Load();
    options.mouseLookAlways = false;
    options.Save();
    EXPECT_NE(ControlPrompts::Expand(objective, InputKind::KeyboardMouse)
                  .find("move the mouse with the right button held to look"),
              std::string::npos);
    // Only the other inputs' words are left out.
    EXPECT_EQ(ControlPrompts::Expand(objective, InputKind::Touch).find("W A S D"), std::string::npos);
    EXPECT_EQ(ControlPrompts::Expand(objective, InputKind::KeyboardMouse).find("stick"), std::string::npos);
}

TEST_F(ControlPromptsTest, ALabelFollowsThePlayerFromOneInputToAnother) {
    eng::Text* label = nullptr;
    Load("prompt", [&] {
        eng::GameObject* o = eng::GameObject::Create("Prompt");
        label = o->AddComponent<eng::Text>();
        o->AddComponent<PromptText>();
    });
    ControlPrompts::SetKind(InputKind::Touch);
    label->text = "Press {fly} to take off, {nothing} stays.";
    Frames(1);
    EXPECT_EQ(label->text, "Press FLY to take off, {nothing} stays.");
    ControlPrompts::SetKind(InputKind::Gamepad);
    Frames(1);
    EXPECT_EQ(label->text, "Press A to take off, {nothing} stays.");
    label->text = "Hold {fire}.";  // a new text, written while the pad is in use
    Frames(1);
    EXPECT_EQ(label->text, "Hold X or RT.");
    ControlPrompts::SetKind(InputKind::KeyboardMouse);
    Frames(1);
    EXPECT_EQ(label->text, "Hold F or the left mouse button.");
    // The player binds fire to G: the text names G at once.
    ASSERT_TRUE(KeyBindings::Rebind("fire", "g"));
    Frames(1);
    EXPECT_EQ(label->text, "Hold G or the left mouse button.");
    KeyBindings::ResetToDefaults();
}

TEST_F(ControlPromptsTest, APhraseTableMissingATokenIsRefusedByFileAndField) {
    const char* text = R"({"phrases": {"touch": {"fly": "FLY", "fire": "FIRE"},
                                       "keyboard": {"fly": "Space"},
                                       "gamepad": {"fly": "A", "fire": "X"}}})";
    try {
        content::ReadControlPhrases(DataFile::FromString("controls.json", text));
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("controls.json: phrases.keyboard.fire: missing"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
