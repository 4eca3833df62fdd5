#include "app/bot/Attract.h"

#include "app/bot/Autoplay.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/GameConstants.h"

namespace bot {

namespace {

// The demo gives the game back this long after its level's end dialog came up: the win or the fail
// is seen, and the interstitial that follows it is not.
constexpr double kEndedFor = 1.5;
// However it goes, a demo ends after this long and the menu comes back.
constexpr double kLongest = 300.0;

bool Up(const char* name) {
    const eng::GameObject* o = eng::GameObject::Find(name);
    return o && o->activeInHierarchy();
}

}  // namespace

AttractMode::AttractMode(uint64_t seed) : seed_(seed) {}

AttractMode::~AttractMode() {
    Abandon();
}

bool AttractMode::OnMainMenu() {
    if (eng::SceneManager::ActiveSceneName() != "GamePlay") return false;
    // The privacy question is the player's to answer: no demo (whose bot confirms what it is asked)
    // while it waits.
    return Up("MainMenu") && !Up("LevelSelection") && !Up("RobotSelection") && !Up("ConsentDialog");
}

void AttractMode::BeforeFrame(bool moved) {
    const double now = eng::Time::unscaledTimeD();
    if (!demo_) {
        if (idleSince_ < 0.0 || moved || !OnMainMenu()) idleSince_ = now;
        if (now - idleSince_ >= kIdleSeconds) Start(now);
        return;
    }
    demo_->BeforeFrame();
    const std::optional<double> ago = demo_->endedAgo();
    if ((ago && *ago >= kEndedFor) || now - idleSince_ >= kLongest) End(true);
}

bool AttractMode::OnPress() {
    idleSince_ = eng::Time::unscaledTimeD();
    if (!demo_) return false;
    eng::Log::Line("attract: the player is back");
    End(true);
    return true;
}

void AttractMode::Abandon() {
    if (demo_) End(false);
}

void AttractMode::Start(double now) {
    idleSince_ = now;
    level_ = kLevels[next_ % std::size(kLevels)];
    ++next_;
    keptLevel_ = GameConstants::currentLevel;
    keptRobot_ = GameConstants::currentRobot;
    // From here on nothing the demo sets reaches the file.
    eng::PlayerPrefs::BeginThrowAway();
    const std::string why = content::QuickStart(level_, GameConstants::currentRobot);
    if (!why.empty()) {
        eng::PlayerPrefs::EndThrowAway();
        GameConstants::currentLevel = keptLevel_;
        eng::Log::Warning("attract: no demo of level " + std::to_string(level_) + ": " + why);
        return;
    }
    demo_ = std::make_unique<Autoplay>(Skill::Expert, seed_++);
    eng::Log::Line("attract: the bot plays level ", level_);
}

void AttractMode::End(bool toMenu) {
    demo_->Release();
    demo_.reset();
    // The player's own progress, as it was before the demo, and the game's state as the menu left it.
    eng::PlayerPrefs::EndThrowAway();
    eng::Time::SetTimeScale(1.f);
    GameConstants::currentLevel = keptLevel_;
    GameConstants::currentRobot = keptRobot_;
    GameConstants::levelComplete = false;
    GameConstants::levelFailed = false;
    GameConstants::isShowingWarning = false;
    GameConstants::PlayLevel = false;
    GameConstants::TakeToSs = false;
    GameConstants::takeToMm = toMenu;
    idleSince_ = eng::Time::unscaledTimeD();
    if (!toMenu) return;
    eng::SceneManager::LoadNow("GamePlay");
    eng::Input::ResetSceneInputs();
}

}  // namespace bot
