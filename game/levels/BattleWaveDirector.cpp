#include "game/levels/BattleWaveDirector.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundManager.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/LevelModel.h"
#include "game/levels/RobotBattleHandler.h"
#include "game/state/GameConstants.h"

namespace {

// Dead, or gone; a robot hidden under a dialog is still standing.
bool Fallen(const eng::Ref<eng::GameObject>& ref) {
    eng::GameObject* o = ref.get();
    if (!o) return true;
    if (auto* health = o->GetComponent<CharacterDamage>()) return health->hitPoints <= 0.f;
    // Only a robot without CharacterDamage is judged by its active state.
    return !o->activeSelf();
}

void SetText(const eng::Ref<eng::Text>& ref, const std::string& text) {
    if (eng::Text* t = ref.get()) t->text = text;
}

}  // namespace

eng::GameObject* BattleWaveDirector::TemplateForWave(int wave) const {
    if (waveTemplates.empty()) return nullptr;
    const int n = static_cast<int>(waveTemplates.size());
    // With three kinds, waves 0 to 2 take entries 0 to 2, and wave 3 onwards draws one at random.
    const int k = wave < n ? wave : eng::Random::Range(0, n);
    return waveTemplates[static_cast<size_t>(k)].get();
}

int BattleWaveDirector::RobotsLeft() const {
    RobotBattleHandler* b = battle.get();
    if (!b) return 0;
    int left = 0;
    for (const auto& r : b->spawnedEnemies)
        if (!Fallen(r)) ++left;
    return left;
}

void BattleWaveDirector::OnEnable() {
    subscriptions_.Add(GpUiManager::OnRobotDied, [this] { robotFell_ = true; });
    if (RobotBattleHandler* b = battle.get())
        if (b->wavesSpawned == 0)
            if (eng::GameObject* first = TemplateForWave(0)) b->enemyTemplate = first;
    if (eng::GameObject* o = statusPanel.get()) o->SetActive(true);
    if (eng::GameObject* o = killCounter.get()) o->SetActive(false);
    if (eng::Text* t = failWavesLabel.get()) t->gameObject()->SetActive(true);
    ShowLabels();
}

void BattleWaveDirector::OnDisable() {
    subscriptions_.Clear();
}

void BattleWaveDirector::Update() {
    RobotBattleHandler* b = battle.get();
    if (!b) return;
    if (b->wavesSpawned != watchedWave_) {
        watchedWave_ = b->wavesSpawned;
        waiting_ = false;
        if (announceCo_) StopRoutine(announceCo_);
        announceCo_ = StartRoutine(Announce("WAVE " + std::to_string(watchedWave_), ""));
        // The first wave comes with the objective dialog, which has its own sound.
        if (SoundManager* sound = SoundManager::instance.get(); sound && watchedWave_ > 1)
            sound->PlayDialogueBoxSound();
    }
    ShowLabels();
    if (waiting_ || watchedWave_ == 0 || b->spawnedEnemies.empty() || RobotsLeft() > 0) return;
    ++wavesCleared;
    waiting_ = true;
    eng::Log::Info("Battle: wave " + std::to_string(watchedWave_) + " cleared");
    ShowLabels();
    if (announceCo_) StopRoutine(announceCo_);
    // The hub repairs the robot for the wave; the announcement says by how much.
    std::string repaired;
    if (auto* level = gameObject()->GetComponentInParent<LevelModel>(); level && level->waveHeal > 0)
        repaired = "+" + std::to_string(level->waveHeal) + " ARMOUR REPAIRED";
    announceCo_ = StartRoutine(Announce("WAVE " + std::to_string(watchedWave_) + " CLEARED", repaired));
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayClaimRewardSound();
    StartRoutine(NextWave());
}

eng::Routine BattleWaveDirector::NextWave() {
    co_await eng::Seconds(nextWaveDelay);
    // A fallen robot fights no more waves, from its fall on, not only once the fail dialog is up.
    if (GameConstants::levelFailed || robotFell_) co_return;
    RobotBattleHandler* b = battle.get();
    if (!b) co_return;
    if (eng::GameObject* next = TemplateForWave(b->wavesSpawned)) b->enemyTemplate = next;
    // The battle builds up: every growEvery waves, a wave holds one robot more, up to mostEnemies.
    if (growEvery > 0 && b->wavesSpawned % growEvery == 0 &&
        (mostEnemies <= 0 || b->maximumEnemiesToSpawn <= mostEnemies)) {
        ++b->minimumEnemiesToSpawn;
        ++b->maximumEnemiesToSpawn;
    }
    eng::Log::Info("Battle: wave " + std::to_string(b->wavesSpawned + 1) + " begins");
    b->ManageEnemies();
}

// The strings are taken by value so that the routine owns them after the caller's temporaries are
// gone.
eng::Routine BattleWaveDirector::Announce(std::string text, std::string note) {
    SetText(announcementText, text);
    SetText(announcementNote, note);
    if (eng::GameObject* o = announcement.get()) o->SetActive(true);
    co_await eng::Seconds(announceFor);
    if (eng::GameObject* o = announcement.get()) o->SetActive(false);
}

void BattleWaveDirector::ShowLabels() {
    const std::string cleared = "WAVES CLEARED: " + std::to_string(wavesCleared);
    SetText(wavesClearedLabel, cleared);
    SetText(failWavesLabel, cleared);
    if (watchedWave_ == 0) {
        SetText(waveLabel, "GET READY");
    } else if (waiting_) {
        SetText(waveLabel, "NEXT WAVE INCOMING");
    } else {
        const int left = RobotsLeft();
        SetText(waveLabel, "WAVE " + std::to_string(watchedWave_) + "  -  " + std::to_string(left) +
                               (left == 1 ? " ROBOT LEFT" : " ROBOTS LEFT"));
    }
}
