// Timed input scripts: what parsing refuses before the first frame, and what playback does when each
// command's time comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/ErrorLine.h"
#include "app/headless/Script.h"
#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace {

app::Script MustParse(const std::string& text) {
    app::Script s;
    std::string error;
    EXPECT_TRUE(app::Script::Parse(text, "t.script", s, error)) << error;
    return s;
}

class ScriptPlayback : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Engine::ResetForTests();
        eng::Commands::Unregister("ad");
        eng::SceneManager::Register("empty", [](eng::Scene&) {});
        eng::SceneManager::LoadNow("empty");
    }
    void TearDown() override {
        eng::Commands::Unregister("ad");
        eng::Input::Reset();
        eng::Engine::ResetForTests();
    }
    // Runs frames of 1/60 s until `seconds` of unscaled time have passed or the player stops.
    static void Play(app::ScriptPlayer& p, double seconds) {
        while (eng::Time::unscaledTimeD() + 1e-9 < seconds && !p.failed() && !eng::Engine::quitRequested()) {
            p.BeforeFrame();
            eng::Engine::Frame(1.0 / 60.0);
        }
    }
};

}  // namespace

TEST(ScriptParse, CommentsBlankLinesAndOrder) {
    app::Script s = MustParse(
        "# a demo\n"
        "\n"
        "at 2 quit\n"
        "at 0.5 click Main Menu   # the name keeps its inner space\n"
        "at 0.5 press Back#2\n"
        "  at 1 axis Horizontal -0.75\n"
        "at 1 key escape down\n"
        "at 1.5 ad available 1\n");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 6u);
    // By time; file order among equal times.
    EXPECT_EQ(c[0].verb, "click");
    EXPECT_EQ(c[0].args, std::vector<std::string>{"Main Menu"});
    EXPECT_EQ(c[0].line, 4);
    EXPECT_EQ(c[1].args, std::vector<std::string>{"Back#2"});
    EXPECT_EQ(c[2].verb, "axis");
    EXPECT_EQ(c[3].verb, "key");
    EXPECT_EQ(c[4].args, (std::vector<std::string>{"available", "1"}));
    EXPECT_EQ(c[5].verb, "quit");
    EXPECT_DOUBLE_EQ(c[5].at, 2.0);
}

TEST(ScriptParse, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        std::string line;
        std::string reason;  // a fragment of the message
    };
    const std::vector<Case> cases = {
        {"click Play", "expected 'at SECONDS COMMAND'"},
        {"at", "missing SECONDS"},
        {"at 1", "missing command"},
        {"at 1x click Play", "'1x' is not a number"},
        {"at inf quit", "not a number"},
        {"at -1 quit", "negative"},
        {"at 1 clik Play", "unknown command 'clik'"},
        {"at 1 click", "needs a button name"},
        {"at 1 click Back#0", "bad index"},
        {"at 1 release Back#x", "bad index"},
        {"at 1 axis Horizontal", "needs AXIS VALUE"},
        {"at 1 axis Horizontal fast", "not a number"},
        {"at 1 key escape sideways", "down|up"},
        {"at 1 key nosuchkey down", "unknown key 'nosuchkey'"},
        {"at 1 key left shoft down", "unknown key 'left shoft'"},
        {"at 1 axis NoSuchAxis 1", "unknown axis 'NoSuchAxis'"},
        {"at 1 axis horizontal 1", "unknown axis 'horizontal'"},
        {"at 1 key nosuchkey down", "unknown key 'nosuchkey'"},
        {"at 1 key left shoft down", "unknown key 'left shoft'"},
        {"at 1 axis NoSuchAxis 1", "unknown axis 'NoSuchAxis'"},
        {"at 1 axis horizontal 1", "unknown axis 'horizontal'"},
        {"at 1 ad watch", "'ad' needs"},
        {"at 1 ad available 2", "'ad' needs"},
        {"at 1 quit now", "takes no arguments"},
        {"at 1 wait", "'wait' needs a button name"},
        {"at 1 wait Ok 5s", "'5s' is not a number"},
        {"at 1 wait Ok -1", "must be above 0"},
        {"at 1 wait Ok 0", "must be above 0"},
        {"at 1 wait Ok#0 5", "bad index"},
    };
    for (const auto& c : cases) {
        app::Script s;
        std::string error;
        EXPECT_FALSE(app::Script::Parse("at 0 quit\n# comment\n" + c.line + "\n", "t.script", s, error))
            << c.line;
        EXPECT_EQ(error.rfind("t.script:3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
        EXPECT_TRUE(s.empty());
    }
}

// A key with a name of two words is one key; bytes that are not text are shown escaped in the error,
// while letters of any script stay as they are.
TEST(ScriptParse, KeysOfTwoWordsAndBytesThatAreNotText) {
    app::Script s;
    std::string error;
    ASSERT_TRUE(app::Script::Parse("at 1 key left shift down\nat 2 key Escape up\n", "t.script", s, error))
        << error;
    EXPECT_EQ(s.commands()[0].args, (std::vector<std::string>{"left shift", "down"}));
    EXPECT_FALSE(app::Script::Parse("at 1 cl\xffk Play\n", "t.script", s, error));
    EXPECT_NE(app::ErrorLine(error).find("unknown command 'cl\\xffk'"), std::string::npos) << error;
    EXPECT_EQ(app::Printable("caf\xc3\xa9 \xe2\x86\x92"), "caf\xc3\xa9 \xe2\x86\x92");
    EXPECT_EQ(app::Printable("\xc2\x9b"
                             "2J \xc3 \xe2\x82"),
              "\\xc2\\x9b2J \\xc3 \\xe2\\x82");
}

TEST(ScriptParse, AWaitStartsANewStretchOfTimes) {
    app::Script s = MustParse(
        "at 3 click A\n"
        "at 1 click B\n"
        "at 5 wait Main Menu\n"
        "at 1 click D\n"
        "at 0 wait Level 2 of 9 12.5\n"  // after D all the same: a wait holds what is below it
        "at 0 click E\n");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 6u);
    std::vector<std::string> order;
    for (const auto& cmd : c) order.push_back(cmd.verb + " " + cmd.args[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"click B", "click A", "wait Main Menu", "click D",
                                               "wait Level 2 of 9", "click E"}));
    EXPECT_DOUBLE_EQ(c[2].timeout, 60.0);
    EXPECT_DOUBLE_EQ(c[4].timeout, 12.5);
    EXPECT_EQ(c[4].args, (std::vector<std::string>{"Level 2 of 9", "12.5"}));
}

TEST(ScriptParse, UnreadableFileIsAnError) {
    app::Script s;
    std::string error;
    EXPECT_FALSE(app::Script::Load("/nonexistent/demo.script", s, error));
    EXPECT_NE(error.find("/nonexistent/demo.script"), std::string::npos);
}

TEST_F(ScriptPlayback, CommandsRunInTheFrameTheirTimeComes) {
    std::vector<std::pair<std::string, int>> seen;
    eng::Commands::Register("ad", [&](const std::vector<std::string>& args) {
        seen.push_back({args[0], eng::Time::frameCount()});
        return std::string();
    });
    app::ScriptPlayer p(MustParse("at 0.5 ad close\nat 0 ad complete\nat 0.5 ad available 0\n"));
    Play(p, 1.0);
    EXPECT_FALSE(p.failed()) << p.error();
    EXPECT_TRUE(p.finished());
    // 30 frames of 1/60 s make 0.5 s; "at 0" runs in the first frame.
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, int>>{{"complete", 1}, {"close", 30}, {"available", 30}}));
}

TEST_F(ScriptPlayback, QuitEndsTheRunAtItsTime) {
    app::ScriptPlayer p(MustParse("at 0.25 quit\n"));
    Play(p, 5.0);
    EXPECT_TRUE(eng::Engine::quitRequested());
    EXPECT_EQ(eng::Time::frameCount(), 15);
}

TEST_F(ScriptPlayback, RefusedOrUnregisteredCommandsFailWithTheirLine) {
    {
        app::ScriptPlayer p(MustParse("\nat 0.1 ad complete\nat 0.2 quit\n"));
        Play(p, 1.0);
        ASSERT_TRUE(p.failed());
        EXPECT_EQ(p.error(), "t.script:2: ad complete: unknown command 'ad'");
        EXPECT_FALSE(eng::Engine::quitRequested());  // nothing runs after a failure
    }
    eng::Commands::Register("ad",
                            [](const std::vector<std::string>&) { return std::string("no ad is showing"); });
    app::ScriptPlayer p(MustParse("at 0 ad close\n"));
    Play(p, 1.0);
    EXPECT_EQ(p.error(), "t.script:1: ad close: no ad is showing");
}

namespace {

// A pause dialog and a HUD with two buttons of one name, an inactive one and a locked one; every
// binding appends its label to `calls`.
class ScriptButtons : public ScriptPlayback {
  protected:
    void SetUp() override {
        eng::Engine::ResetForTests();
        eng::Commands::Unregister("ad");
        eng::SceneManager::Register("buttons", [this](eng::Scene&) {
            eng::GameObject* panel = eng::GameObject::Create("Panel", eng::GameObject::Create("Pause"));
            Add(panel, "Resume", "PauseHandler.ResumeClicked");
            Add(panel, "Home", "PauseHandler.HomeClicked");
            eng::GameObject* hud = eng::GameObject::Create("Hud");
            Add(hud, "Back", "HudBack.First");
            Add(hud, "Back", "HudBack.Second");
            Add(hud, "Hidden", "Hud.Hidden")->gameObject()->SetActive(false);
            Add(hud, "Locked", "Hud.Locked")->interactable = false;
            auto* fire = Add(hud, "Fire", "Hud.FireClicked");
            fire->AddPointerDown("Hud.fireButton_Down", [this] { calls.push_back("Hud.fireButton_Down"); });
            fire->AddPointerUp("Hud.fireButton_Up", [this] { calls.push_back("Hud.fireButton_Up"); });
        });
        eng::SceneManager::LoadNow("buttons");
    }
    eng::Button* Add(eng::GameObject* parent, const std::string& name, const std::string& label) {
        auto* b = eng::GameObject::Create(name, parent)->AddComponent<eng::Button>();
        b->AddListener(label, [this, label] { calls.push_back(label); });
        return b;
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(ScriptButtons, NamesResolveByObjectNamePathOrLabel) {
    struct Case {
        std::string name;
        std::string path;   // of the button found, or empty
        std::string error;  // a fragment of the error otherwise
    };
    const std::vector<Case> cases = {
        {"Resume", "Pause/Panel/Resume", ""},
        {"Pause/Panel/Home", "Pause/Panel/Home", ""},
        {"PauseHandler.ResumeClicked", "Pause/Panel/Resume", ""},
        {"Hud.fireButton_Up", "Hud/Fire", ""},
        {"Back", "", "2 active buttons match 'Back'"},
        {"Back#1", "Hud/Back", ""},
        {"HudBack.Second#1", "Hud/Back", ""},
        {"Back#3", "", "only 2"},
        {"Nothing", "", "no active button matches 'Nothing'"},
        {"Hidden", "", "no active button matches"},
        {"Panel", "", "no active button matches"},  // an object, but not a button
    };
    for (const auto& c : cases) {
        std::string error;
        eng::Button* b = app::FindScriptButton(c.name, error);
        if (c.path.empty()) {
            EXPECT_EQ(b, nullptr) << c.name;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << " -> " << error;
        } else {
            ASSERT_NE(b, nullptr) << c.name << " -> " << error;
            EXPECT_EQ(b->gameObject()->path(), c.path) << c.name;
        }
    }
    // #N counts in hierarchy order: the second "Back" is the one bound to HudBack.Second.
    std::string error;
    eng::Button* second = app::FindScriptButton("Back#2", error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(second->Labels(), std::vector<std::string>{"HudBack.Second"});
}

TEST_F(ScriptButtons, CommandsReachTheBindingsAndTheInput) {
    app::ScriptPlayer p(
        MustParse("at 0.1 click PauseHandler.ResumeClicked\n"
                  "at 0.1 click Back#2\n"
                  "at 0.2 press Fire\n"
                  "at 0.3 release Fire\n"
                  "at 0.4 axis Horizontal_Touch -0.5\n"
                  "at 0.4 key escape down\n"));
    Play(p, 0.4);
    ASSERT_FALSE(p.failed()) << p.error();
    EXPECT_EQ(calls, (std::vector<std::string>{"PauseHandler.ResumeClicked", "HudBack.Second",
                                               "Hud.fireButton_Down", "Hud.fireButton_Up"}));
    EXPECT_FLOAT_EQ(eng::Input::GetAxis("Horizontal_Touch"), -0.5f);
    EXPECT_TRUE(eng::Input::GetKey("escape"));
}

TEST_F(ScriptButtons, ALockedButtonIgnoresTheClickWithoutFailing) {
    eng::LogCapture log;
    app::ScriptPlayer p(MustParse("at 0 click Locked\n"));
    Play(p, 0.1);
    EXPECT_FALSE(p.failed()) << p.error();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("click Locked ignored"));
}

TEST_F(ScriptButtons, ANameThatMatchesNothingOrSeveralStopsThePlayback) {
    for (const char* text :
         {"at 0.1 click Nowhere\nat 0.2 click Resume\n", "at 0.1 click Back\nat 0.2 click Resume\n"}) {
        app::ScriptPlayer p(MustParse(text));
        Play(p, 1.0);
        ASSERT_TRUE(p.failed()) << text;
        EXPECT_EQ(p.error().rfind("t.script:1: click ", 0), 0u) << p.error();
        EXPECT_TRUE(calls.empty()) << text;  // nothing after the failure runs
    }
}

TEST_F(ScriptButtons, AWaitHoldsTheScriptUntilTheButtonCanBePressed) {
    std::vector<std::pair<std::string, int>> seen;
    eng::Commands::Register("ad", [&](const std::vector<std::string>& args) {
        seen.push_back({args[0], eng::Time::frameCount()});
        return std::string();
    });
    app::ScriptPlayer p(
        MustParse("at 0.25 ad close\n"
                  "at 0.75 ad available 0\n"
                  "at 0.5 wait Hidden 5\n"
                  "at 0 ad complete\n"
                  "at 0.5 ad available 1\n"));
    eng::Button* hidden = eng::GameObject::Find("Hidden", true)->GetComponent<eng::Button>();
    // Shown at 0.5 s but locked until 1 s: only a button a tap would reach ends the wait.
    hidden->interactable = false;
    while (eng::Time::frameCount() < 120 && !p.failed()) {
        if (eng::Time::frameCount() == 30) hidden->gameObject()->SetActive(true);
        if (eng::Time::frameCount() == 60) hidden->interactable = true;
        p.BeforeFrame();
        eng::Engine::Frame(1.0 / 60.0);
    }
    ASSERT_FALSE(p.failed()) << p.error();
    EXPECT_TRUE(p.finished());
    // Frame 61 is the first whose UI step sees the button unlocked; the lines below count from it.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{
                        {"close", 15}, {"available", 45}, {"complete", 61}, {"available", 91}}));
}

TEST_F(ScriptButtons, AWaitThatNeverMatchesStopsThePlaybackWithItsLine) {
    app::ScriptPlayer p(MustParse("at 0 click Resume\nat 1 wait Locked 2\nat 0 click Home\n"));
    Play(p, 10.0);
    ASSERT_TRUE(p.failed());
    EXPECT_EQ(
        p.error(),
        "t.script:2: wait Locked 2: nothing to press after 2 s: 'Locked' is active but not interactable");
    EXPECT_EQ(calls, std::vector<std::string>{"PauseHandler.ResumeClicked"});
    EXPECT_EQ(eng::Time::frameCount(), 180);  // 1 s before the wait, then its 2 s
}
