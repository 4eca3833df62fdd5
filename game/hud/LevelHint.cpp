#include "game/hud/LevelHint.h"

#include "engine/store/PlayerPrefs.h"
#include "game/hud/ObjectiveDialogueHandler.h"
#include "game/state/GameConstants.h"

void LevelHint::OnEnable() {
    subs_.Add(ObjectiveDialogueHandler::ShowControls, [this](eng::GameObject*) { Confirmed(); });
}

void LevelHint::OnDisable() {
    subs_.Clear();
}

void LevelHint::Confirmed() {
    const int level = GameConstants::currentLevel;
    if (level < 0 || level >= static_cast<int>(texts.size()) || texts[static_cast<size_t>(level)].empty())
        return;
    const std::string key = KeyFor(level);
    if (eng::PlayerPrefs::GetInt(key, 0) != 0) return;
    eng::GameObject* p = panel.get();
    eng::Text* l = label.get();
    if (!p || !l) return;
    l->text = texts[static_cast<size_t>(level)];
    p->SetActive(true);
    eng::PlayerPrefs::SetInt(key, 1);
}
