// A mission's cut-scene camera: while its object is active it shows the scene in place of the
// player's camera (it draws on top), and the HUD's controls are hidden and take no input; when the
// mission switches it off, the player's view and controls come back.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class CutSceneCamera : public eng::Behaviour {
  public:
    // Where it looks from its own position; none: along its forward axis.
    eng::Ref<eng::GameObject> lookAt;

    // True while any cut-scene camera is active.
    static bool AnyActive() { return active_ > 0; }
    // Raised with true when the first one comes on and with false when the last one goes off.
    static inline eng::Event<CutSceneCamera, bool> AnyActiveChanged{"CutSceneCamera.AnyActiveChanged"};

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    static inline int active_ = 0;
    bool counted_ = false;
};
