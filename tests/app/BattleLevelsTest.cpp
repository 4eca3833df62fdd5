// Each robot battle played headless through the player's own controls: a small driver closes the
// objective dialog, holds FIRE, turns the view to the nearest enemy robot with the look axis and
// sidesteps with the stick. The first wave falls, the robot is repaired and the next wave is called;
// the robots holding the plaza of level 10 fall and the level is won.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/headless/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "tests/app/Driven.h"

namespace fs = std::filesystem;

namespace {

float Yaw(eng::Vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

// Plays as a thumb on the screen would: nothing here moves an object or calls into one.
class BattleDriver {
  public:
    void BeforeFrame() {
        const double t = eng::Time::unscaledTimeD();
        std::string error;
        if (!okPressed_ && t >= 10.2)
            if (eng::Button* ok = app::FindScriptButton("ObjectiveDialogueHandler.OkButtonClicked", error))
                okPressed_ = ok->Click(), okAt_ = t;
        if (okPressed_ && !fireHeld_ && t >= okAt_ + 1.5)
            if (eng::Button* fire = app::FindScriptButton("GamePlayManager.OnFireDown", error))
                fireHeld_ = fire->PointerDown();
        if (!fireHeld_) return;
        eng::GameObject* robot = eng::GameObject::FindWithTag("Player");
        eng::GameObject* view = eng::GameObject::FindWithTag("MainCamera");
        if (!robot || !view) return;
        const eng::Vec3 me = robot->transform().position();
        eng::GameObject* nearest = nullptr;
        for (eng::GameObject* enemy : eng::GameObject::FindGameObjectsWithTag("Enemy"))
            if (!nearest || glm::distance(enemy->transform().position(), me) <
                                glm::distance(nearest->transform().position(), me))
                nearest = enemy;
        float look = 0.f, walk = 0.f;
        if (nearest) {
            // Closes in on robots that stand back, as a player would.
            walk = glm::distance(nearest->transform().position(), me) > 30.f ? 1.f : 0.f;
            const float error = std::fmod(Yaw(nearest->transform().position() - me) -
                                              Yaw(view->transform().forward()) + 540.f,
                                          360.f) -
                                180.f;
            look = std::clamp(error / 20.f, -1.f, 1.f);
        }
        eng::Input::SetAxis("Horizontal_Touch", look);
        eng::Input::SetAxis("Vertical", walk);
        // Side to side every few seconds, so slow rockets miss.
        eng::Input::SetAxis("Horizontal", std::fmod(t, 6.0) < 3.0 ? 0.7f : -0.7f);
    }

  private:
    bool okPressed_ = false, fireHeld_ = false;
    double okAt_ = 0.0;
};

struct WaveLog {
    int firstWave = 0;          // robots in the first wave
    int kills = 0;              // kills until the first wave was cleared
    double clearedAt = -1.0;    // game time of the first wave's end
    float healthBefore = -1.f;  // normalised health just before and just after the last kill
    float healthAfter = -1.f;
    int wavesChosen = 0;  // SetEnemiesToKill raised
    bool secondWaveAnnounced = false;
};

WaveLog ReadTrace(const fs::path& file) {
    WaveLog w;
    float health = 1.f;
    long killFrame = -1;  // the hub repairs in the frame of the wave's last kill
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        const std::string kind = j.value("kind", ""), name = j.value("name", "");
        if (kind == "event" && name == "RobotBattleHandler.SetEnemiesToKill") {
            if (++w.wavesChosen == 1) w.firstWave = j["args"][0].get<int>();
        } else if (kind == "event" && name == "HeroControllerExtension.NormalizedHealthLeft") {
            const float v = j["args"][0].get<float>();
            if (j.value("f", -2L) == killFrame) w.healthAfter = v;
            health = v;
        } else if (kind == "event" && name == "CharacterDamage.EnemyKilled" && w.clearedAt < 0.0) {
            if (++w.kills == w.firstWave) {
                w.healthBefore = health;
                killFrame = j.value("f", -1L);
            }
        } else if (kind == "log" && j.value("line", "") == "Battle: wave 1 cleared") {
            w.clearedAt = j.value("gt", 0.0);
        } else if (kind == "log" && j.value("line", "") == "Battle: wave 2 begins") {
            w.secondWaveAnnounced = true;
        }
    }
    return w;
}

// Plays `level` for `seconds` with the driver; returns the trace file.
class DrivenRun : public ::testing::Test {
  protected:
    fs::path Play(int level, double seconds) {
        std::string error;
        EXPECT_TRUE(run_.Start("driven-" + std::to_string(level), 7, level, error)) << error;
        BattleDriver driver;
        while (eng::Time::unscaledTimeD() < seconds && !eng::Engine::quitRequested()) {
            driver.BeforeFrame();
            eng::Engine::Frame(run_.options.dt);
        }
        run_.End();
        return run_.options.traceFile;
    }
    driven::Run run_;
};

class BattleLevels : public DrivenRun, public ::testing::WithParamInterface<int> {};

TEST_P(BattleLevels, TheFirstWaveFallsTheRobotIsRepairedAndTheNextWaveComes) {
    const int level = GetParam();
    // Long enough for the slowest first wave and the 4 s to the next.
    const WaveLog w = ReadTrace(Play(level, 120.0));
    EXPECT_GE(w.firstWave, 1);
    EXPECT_EQ(w.kills, w.firstWave);
    EXPECT_GT(w.clearedAt, 0.0) << "the first wave was never cleared";
    // The hub repairs 20 (10 on the last battle) of the robot's 100 after a wave, up to full health.
    const float repair = level == 17 ? 0.1f : 0.2f;
    EXPECT_GT(w.healthBefore, 0.f) << "the robot fell before the wave did";
    EXPECT_NEAR(w.healthAfter, std::min(1.f, w.healthBefore + repair), 1e-3f);
    EXPECT_TRUE(w.secondWaveAnnounced);
    EXPECT_GE(w.wavesChosen, 2);
}

TEST_F(DrivenRun, ThePlazaRobotsOfLevelTenFallAndTheLevelIsWon) {
    std::ifstream trace(Play(10, 90.0));
    int kills = 0;
    bool completed = false, failed = false;
    for (std::string line; std::getline(trace, line);) {
        kills += line.find("\"name\":\"CharacterDamage.EnemyKilled\"") != std::string::npos;
        completed |= line.find("CompletedLevelNo11") != std::string::npos;
        failed |= line.find("FailLevelNo11") != std::string::npos;
    }
    EXPECT_EQ(kills, 6);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(failed);
}

INSTANTIATE_TEST_SUITE_P(EveryBattle, BattleLevels, ::testing::Values(12, 13, 14, 15, 16, 17),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Level" + std::to_string(i.param);
                         });

}  // namespace
