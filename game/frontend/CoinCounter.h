// Keeps a label showing the stored coin balance, so every screen's counter follows a claim or a
// purchase the moment it is stored.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Text;
}

class CoinCounter : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> label;

    void OnEnable() override {
        shown_ = -1;
        Refresh();
    }
    void Update() override { Refresh(); }

  private:
    void Refresh();
    int shown_ = -1;
};
