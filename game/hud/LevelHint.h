// A level's longer guidance, which the objective dialog keeps short: shown once per profile as a hint
// panel when the level's objective is first confirmed, then remembered in the store.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class LevelHint : public eng::Behaviour {
  public:
    std::vector<std::string> texts;  // by level number; empty for none
    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::Text> label;

    // The store key that remembers the hint of `level` was shown.
    static std::string KeyFor(int level) { return "levelHint" + std::to_string(level); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Confirmed();
    eng::Subscriptions subs_;
};
