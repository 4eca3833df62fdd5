// The pause dialog: resume, home, restart and the options screen. Resume hands control back through the hub;
// home and restart ask the hub to reload the scene (restart re-arms the level first).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/frontend/OptionsScreen.h"

class PauseHandler : public eng::Behaviour {
  public:
    static inline eng::Event<PauseHandler> OnRestartPressed{"PauseHandler.OnRestartPressed"};
    // The dialog being closed.
    static inline eng::Event<PauseHandler, eng::GameObject*> ShowGameControls{
        "PauseHandler.ShowGameControls"};

    eng::Ref<eng::GameObject> jetmap;       // the minimap, hidden while paused
    eng::Ref<OptionsScreen> optionsScreen;  // opened in place of the dialog, the level still paused

    void ResumeClicked();
    void HomeClicked();
    void RestartClicked();
    void OptionsClicked();

    void OnEnable() override;

  private:
    bool inOptions_ = false;
};
