// The police-station heist: the gang's raid plays out, then the real criminals (and, on dual levels,
// the officers) take the dummies' places. Its operations are called by the scene's authored events.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Animation;
}

class HiestHandler : public eng::Behaviour {
  public:
    static inline eng::Event<HiestHandler> ShowLevelObjective{"HiestHandler.ShowLevelObjective"};

    eng::Ref<eng::GameObject> cutSceneCam;
    eng::Ref<eng::GameObject> dummyCriminals;
    eng::Ref<eng::GameObject> realCriminals;
    bool isDualLevel = false;
    eng::Ref<eng::GameObject> dummyOfficers;
    eng::Ref<eng::GameObject> realOfficers;
    eng::Ref<eng::GameObject> pickingPosition;
    eng::Ref<eng::Animation> OfficerToDie;

    void OnEnable() override;
    // Authored-event operations.
    void PoliceStationHandling();
    void ShowPickingPosition();

  private:
    eng::Routine PoliceStation();
};
