#include "game/hud/FlightHint.h"

#include "engine/store/PlayerPrefs.h"

void FlightHint::Update() {
    if (eng::GameObject* other = otherPanel.get(); other && other->activeInHierarchy()) return;
    if (eng::GameObject* p = panel.get(); p && p->activeInHierarchy()) return;
    if (kits::HeroController* r = robot.get();
        r && r->gameObject()->activeInHierarchy() && r->baseState == kits::HeroController::Fly)
        if (Show(kRobotKey, robotText)) return;
    if (eng::GameObject* j = jet.get(); j && j->activeInHierarchy()) Show(kJetKey, jetText);
}

bool FlightHint::Show(const char* key, const std::string& text) {
    if (text.empty() || eng::PlayerPrefs::GetInt(key, 0) != 0) return false;
    eng::GameObject* p = panel.get();
    eng::Text* l = label.get();
    if (!p || !l) return false;
    l->text = text;
    p->SetActive(true);
    eng::PlayerPrefs::SetInt(key, 1);
    return true;
}
