// The player's options reaching the front: keys by their place on the keyboard whatever the layout
// prints, a rebound key kept across a restart, and each option applied the frame after the options
// screen stores it (look, UI scale, and the window's mode, size, vsync and frame cap).
#include <SDL.h>
#include <gtest/gtest.h>

#include "../Driven.h"
#include "app/front/DisplayOptions.h"
#include "app/front/FrontEnd.h"
#include "app/front/InputMapper.h"
#include "app/front/KeyNames.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/hud/ControlPrompts.h"
#include "game/state/GameOptions.h"
#include "game/state/KeyBindings.h"

namespace {

class OffscreenFront : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Engine::ResetForTests();
        eng::Input::Reset();
        eng::PlayerPrefs::OpenInMemory();
        std::string error;
        fe_ = front::FrontEnd::Open(front::FrontEnd::Config::Offscreen(640, 360), error);
        if (!fe_) GTEST_SKIP() << "no GL here: " << error;
        fe_->ApplySettings(GameOptions::Load());
    }
    void TearDown() override {
        fe_.reset();
        eng::PlayerPrefs::OpenInMemory();
        eng::Engine::ResetForTests();
        eng::Input::Reset();
    }
    static void Key(SDL_Scancode code, SDL_Keycode printed, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = printed;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<front::FrontEnd> fe_;
};

TEST_F(OffscreenFront, KeysWalkFromTheSamePlacesOnAnAzertyKeyboard) {
    // AZERTY prints Z, Q, S, D where a US keyboard has W, A, S, D, and A where it has Q.
    struct Case {
        SDL_Scancode place;
        SDL_Keycode printed;
        eng::Vec2 move;
    };
    const Case cases[] = {
        {SDL_SCANCODE_W, SDLK_z, {0.f, 1.f}},
        {SDL_SCANCODE_A, SDLK_q, {-1.f, 0.f}},
        {SDL_SCANCODE_S, SDLK_s, {0.f, -1.f}},
        {SDL_SCANCODE_Q, SDLK_a, {0.f, 0.f}},  // the arm key, not a step to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.printed));
        Key(c.place, c.printed, true);
        fe_->PumpEvents();
        fe_->BeginFrame(1.f / 60);
        EXPECT_EQ(fe_->input().move(), c.move);
        Key(c.place, c.printed, false);
        fe_->PumpEvents();
        fe_->BeginFrame(1.f / 60);
        EXPECT_EQ(fe_->input().move(), eng::Vec2(0.f));
    }
    EXPECT_EQ(front::PhysicalKeyName(SDL_SCANCODE_LSHIFT), "left shift");
    EXPECT_EQ(front::PhysicalKeyName(SDL_SCANCODE_SPACE), "space");
}

TEST_F(OffscreenFront, ATouchKeepsTheOnScreenControlsUntilTheMouseMovesAgain) {
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    auto motion = [&] {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = e.motion.y = 100;
        e.motion.xrel = 6;
        push(e);
    };
    EXPECT_FALSE(fe_->touchLast());  // a desktop window starts with the mouse in hand
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = finger.tfinger.y = 0.5f;
    finger.tfinger.fingerId = 7;
    push(finger);
    finger.type = SDL_FINGERUP;
    push(finger);
    fe_->PumpEvents();
    EXPECT_TRUE(fe_->touchLast());
    EXPECT_EQ(ControlPrompts::kind(), InputKind::Touch);
    // A motion right on the touch's heels is the system's copy of it.
    motion();
    fe_->PumpEvents();
    EXPECT_TRUE(fe_->touchLast());
    SDL_Delay(300);
    motion();
    fe_->PumpEvents();
    EXPECT_FALSE(fe_->touchLast());
    EXPECT_EQ(ControlPrompts::kind(), InputKind::KeyboardMouse);
}

TEST_F(OffscreenFront, EachOptionTakesEffectTheFrameAfterItIsStored) {
    auto look = [&](float dx, float dy, float padY) {
        fe_->input().MouseLook(dx, dy);
        fe_->input().GamepadStick(true, 0.f, padY);
        fe_->BeginFrame(1.f / 60);
        fe_->input().GamepadStick(true, 0.f, 0.f);
        return fe_->input().look();
    };
    // A fast flick is a fast turn: nothing holds the mouse to a full stick's speed any more.
    eng::Vec2 base = look(300.f, 0.f, 0.f);
    EXPECT_GT(base.x, 5.f);
    float mouseUp = look(0.f, -30.f, 0.f).y, padUp = look(0.f, 0.f, -1.f).y;
    ASSERT_GT(mouseUp, 0.f);
    ASSERT_GT(padUp, 0.f);

    struct Case {
        const char* what;
        std::function<void(GameOptions&)> change;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"mouse sensitivity", [](GameOptions& o) { o.lookSensitivity = 2.f; },
         [&] { EXPECT_NEAR(look(300.f, 0.f, 0.f).x, 2.f * base.x, 1e-3f); }},
        {"mouse invert Y leaves the pad alone", [](GameOptions& o) { o.invertY = true; },
         [&] {
             EXPECT_NEAR(look(0.f, -30.f, 0.f).y, -2.f * mouseUp, 1e-4f);  // still at sensitivity 2
             EXPECT_NEAR(look(0.f, 0.f, -1.f).y, padUp, 1e-4f);
         }},
        {"pad sensitivity and invert Y",
         [](GameOptions& o) { o.padLookSensitivity = 0.5f, o.padInvertY = true; },
         [&] { EXPECT_NEAR(look(0.f, 0.f, -1.f).y, -0.5f * padUp, 1e-4f); }},
        {"UI scale", [](GameOptions& o) { o.uiScale = 1.5f; },
         [] { EXPECT_FLOAT_EQ(eng::Canvas::uiScale, 1.5f); }},
        {"frame cap (vsync never waits offscreen)", [](GameOptions& o) { o.frameCap = 30; },
         [&] { EXPECT_EQ(fe_->pacer().cap(), 30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOptions o = GameOptions::Load();
        c.change(o);
        o.Save();
        fe_->BeginFrame(1.f / 60);
        c.check();
    }
}

// The window layer gets exactly what changed, once.
TEST(OptionsWatcher, HandsTheWindowOnlyWhatChanged) {
    eng::PlayerPrefs::OpenInMemory();
    struct FakeDisplay : front::DisplayControl {
        std::vector<std::string> calls;
        void SetFullscreen(bool on) override { calls.push_back(on ? "fullscreen" : "windowed"); }
        void SetWindowSize(int w, int h) override {
            calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
        }
        void SetVsync(bool on) override { calls.push_back(on ? "vsync on" : "vsync off"); }
        void SetFrameCap(int fps) override { calls.push_back("cap " + std::to_string(fps)); }
    } display;
    front::OptionsWatcher watcher(GameOptions::Load());
    GameOptions out;
    EXPECT_FALSE(watcher.Poll(display, out));

    struct Case {
        std::function<void(GameOptions&)> change;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {[](GameOptions& o) { o.vsync = false; }, {"vsync off", "cap 60"}},
        {[](GameOptions& o) { o.frameCap = 144; }, {"cap 144"}},
        {[](GameOptions& o) { o.windowWidth = 1600, o.windowHeight = 900, o.fullscreen = true; },
         {"size 1600x900", "fullscreen"}},
        {[](GameOptions& o) { o.invertY = true; }, {}},
    };
    for (const Case& c : cases) {
        display.calls.clear();
        GameOptions o = GameOptions::Load();
        c.change(o);
        o.Save();
        EXPECT_TRUE(watcher.Poll(display, out));
        EXPECT_EQ(display.calls, c.calls);
        EXPECT_EQ(out, o);
        EXPECT_FALSE(watcher.Poll(display, out));  // nothing new until the next store
    }
    eng::PlayerPrefs::OpenInMemory();
}

// Fire moved to J on the options screen of a paused level: after a restart J fires and F does
// nothing; RESET KEYS gives F back.
TEST(KeyRebinding, AReboundKeyFiresAfterARestartAndResetRestoresTheOldOne) {
    driven::ResetGame();
    driven::fs::path dir = driven::FreshDir("rebinding");
    app::AppOptions options = driven::Options(dir, 5, 0);
    options.traceFile.clear();
    front::InputMapper mapper;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            mapper.Update(1.f / 60);
            driven::Frame();
        }
    };
    auto tapKey = [&](const std::string& key) {
        mapper.KeyDown(key);
        frames(2);
        mapper.KeyUp(key);
        frames(2);
    };
    // How many times the miniguns' loop starts while `key` is held past their spin-up.
    auto gunStartsWhileHeld = [&](const std::string& key) {
        eng::TraceCapture trace;
        mapper.KeyDown(key);
        frames(60);
        mapper.KeyUp(key);
        frames(10);
        int starts = 0;
        for (auto& s : trace.OfKind("sound"))
            if (s.value("source", "").ends_with("miniGunFireSound") && s.value("op", "") == "play") ++starts;
        return starts;
    };
    auto play = [&](app::Session& session) {
        driven::ResetGame();
        std::string error;
        ASSERT_EQ(session.Begin(options, error), 0) << error;
        // A first launch asks for consent over everything; its focus would take Enter and Escape.
        driven::Tap("ConsentScript.YesClicked", 2);
        ASSERT_TRUE(
            driven::Until(40, [] { return driven::Button("ObjectiveDialogueHandler.OkButtonClicked"); }));
        tapKey("return");
        ASSERT_TRUE(driven::Until(5, [] { return driven::Button("GamePlayManager.OnFireDown"); }));
    };
    auto keysPage = [&] {
        tapKey("escape");  // pause
        EXPECT_TRUE(driven::Tap("PauseOptionsButton", 2));
        EXPECT_TRUE(driven::Tap("OptionsKeysTab", 2));
    };
    auto leave = [&] {
        // Back to the pause dialog and on into the level; the ad the pause brought up takes Escape
        // first, once it can close.
        for (int i = 0; i < 6 && (driven::Button("OptionsScreen.BackClicked") ||
                                  driven::Button("PauseHandler.ResumeClicked"));
             ++i) {
            frames(30);
            tapKey("escape");
        }
        frames(10);
    };

    {
        app::Session session;
        play(session);
        keysPage();
        EXPECT_TRUE(driven::Tap("KeyFire", 2));
        tapKey("j");
        leave();
        EXPECT_GT(gunStartsWhileHeld("j"), 0);
        session.End();
    }
    {
        app::Session session;
        play(session);
        EXPECT_EQ(gunStartsWhileHeld("f"), 0);
        EXPECT_GT(gunStartsWhileHeld("j"), 0);
        keysPage();
        EXPECT_TRUE(driven::Tap("ResetKeysButton", 2));
        leave();
        EXPECT_GT(gunStartsWhileHeld("f"), 0);
        EXPECT_EQ(gunStartsWhileHeld("j"), 0);
        session.End();
    }
    driven::ResetGame();
    driven::fs::remove_all(dir);
}

}  // namespace
