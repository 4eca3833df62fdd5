#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {

// Records what an Update saw, frame by frame.
class Probe : public Behaviour {
  public:
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetButton("Fire")) s += "held ";
        if (Input::GetButtonDown("Fire")) s += "down ";
        if (Input::GetButtonUp("Fire")) s += "up ";
        if (Input::GetKeyDown("escape")) s += "back ";
        seen.push_back(s);
    }
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        SceneManager::Register("InputScene",
                               [](Scene&) { GameObject::Create("probe")->AddComponent<Probe>(); });
        SceneManager::LoadNow("InputScene");
        probe = GameObject::FindPath("probe")->GetComponent<Probe>();
    }
    void TearDown() override { Engine::ResetForTests(); }
    Probe* probe = nullptr;
};

TEST_F(InputTest, EdgesLastOneFrameAfterTheChange) {
    Engine::Frame(1.0 / 60);
    Input::SetButton("Fire", true);
    Input::SetButton("Fire", true);  // no new edge while held
    Engine::Frame(1.0 / 60);
    Engine::Frame(1.0 / 60);
    Input::SetButton("Fire", false);
    Engine::Frame(1.0 / 60);
    // A tap between two frames: both edges in the next frame.
    Input::SetButton("Fire", true);
    Input::SetButton("Fire", false);
    Input::SetKey("Escape", true);
    Engine::Frame(1.0 / 60);
    Engine::Frame(1.0 / 60);
    std::vector<std::string> want = {"", "held down ", "held ", "up ", "down up back ", ""};
    EXPECT_EQ(probe->seen, want);
    EXPECT_TRUE(Input::GetKey("escape"));  // still held, edge gone
    EXPECT_FALSE(Input::GetKeyDown("escape"));
}

TEST_F(InputTest, AxesHoldUntilChangedAndASceneLoadClearsThem) {
    EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
    Input::SetAxis("Horizontal_Touch", 0.75f);
    Input::SetButton("Jump", true);
    Input::SetKey("escape", true);
    Engine::Frame(1.0 / 60);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.75f);

    SceneManager::LoadScene("InputScene");
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);  // the joystick that fed it is gone
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetKey("escape"));  // keys are physical
}

TEST_F(InputTest, HeldAxesReadZeroAndComeBackWithTheirLatestValues) {
    Input::SetAxis("Horizontal", 0.5f);
    Input::HoldAxes(true);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    Input::SetAxis("Horizontal", -1.f);  // a key pressed meanwhile
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    Input::HoldAxes(false);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.f);

    Input::HoldAxes(true);
    SceneManager::LoadScene("InputScene");
    Engine::Frame(1.0 / 60);
    EXPECT_FALSE(Input::axesHeld());  // the cut-scene that held them went with the scene
}

}  // namespace
