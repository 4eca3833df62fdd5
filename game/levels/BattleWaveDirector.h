// Keeps a robot battle going: watches the wave the battle handler put on the field, counts it cleared
// when its last robot falls, and a few seconds later sends the next one (announced on screen as
// "WAVE 3"). It also keeps the HUD's wave labels and the fail dialog's "WAVES CLEARED" line current.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {
class Text;
}
class RobotBattleHandler;

class BattleWaveDirector : public eng::Behaviour {
  public:
    eng::Ref<RobotBattleHandler> battle;
    // The robot kinds by wave: wave k takes entry k while there is one, later waves any of them.
    std::vector<eng::Ref<eng::GameObject>> waveTemplates;
    float nextWaveDelay = 4.f;
    // Every growEvery waves (0: never) the waves hold one robot more, until they hold up to mostEnemies
    // (0: no limit).
    int growEvery = 0;
    int mostEnemies = 0;
    float announceFor = 2.5f;

    eng::Ref<eng::GameObject> statusPanel;   // the HUD panel of the two labels below, shown on battles
    eng::Ref<eng::GameObject> killCounter;   // the story levels' kill counter, hidden on battles
    eng::Ref<eng::GameObject> announcement;  // shown for announceFor seconds with announcementText
    eng::Ref<eng::Text> announcementText;
    eng::Ref<eng::Text> announcementNote;   // a smaller line under it ("+20 ARMOUR REPAIRED")
    eng::Ref<eng::Text> waveLabel;          // "WAVE 2  -  3 ROBOTS LEFT"
    eng::Ref<eng::Text> wavesClearedLabel;  // "WAVES CLEARED: 1"
    eng::Ref<eng::Text> failWavesLabel;     // on the fail dialog

    int wavesCleared = 0;  // runtime

    // The kind for wave `wave` (0-based); empty when there are no kinds.
    eng::GameObject* TemplateForWave(int wave) const;
    // Robots of the current wave still standing.
    int RobotsLeft() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    eng::Routine NextWave();
    eng::Routine Announce(std::string text, std::string note);
    void ShowLabels();

    int watchedWave_ = 0;  // the battle's wave count when this last looked
    bool waiting_ = false;
    // The robot fell: the fail dialog follows a few seconds later, and no wave may come meanwhile.
    bool robotFell_ = false;
    eng::RoutineHandle announceCo_;
    eng::Subscriptions subscriptions_;
};
