// The objective dialog: shows what the level (or a mission step) asks of the player; its OK hands
// control back and, on the first two levels, reveals a one-time hint.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Text;
}

class ObjectiveDialogueHandler : public eng::Behaviour {
  public:
    // The dialog being closed; the hub answers with GpUiManager::ShowControls.
    static inline eng::Event<ObjectiveDialogueHandler, eng::GameObject*> ShowControls{
        "ObjectiveDialogueHandler.ShowControls"};

    std::string objectiveText;
    eng::Ref<eng::Text> objectiveTextField;
    std::vector<eng::Ref<eng::GameObject>> commoncontrols;
    eng::Ref<eng::GameObject> tutorial;   // hint of level 0
    eng::Ref<eng::GameObject> tutorial1;  // hint of level 1

    void SetObjectiveText(const std::string& text);
    void OkButtonClicked();

    void Start() override;
};
