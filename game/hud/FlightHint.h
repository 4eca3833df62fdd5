// How flight steers, told once per profile at the first take-off: the robot's flight goes where the
// view looks, so it climbs when the player looks up; the flying car climbs and dives on the stick
// and banks into its turns. Each hint comes up on its hint panel and is then remembered in the store.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "kits/hero/HeroController.h"

class FlightHint : public eng::Behaviour {
  public:
    eng::Ref<kits::HeroController> robot;
    eng::Ref<eng::GameObject> jet;  // the flying car: its first activation is its first take-off
    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::Text> label;
    std::string robotText;
    std::string jetText;
    // Another hint panel up at the time: this one waits until it is put away.
    eng::Ref<eng::GameObject> otherPanel;

    static constexpr const char* kRobotKey = "flightHintRobot";
    static constexpr const char* kJetKey = "flightHintJet";

    void Update() override;

  private:
    bool Show(const char* key, const std::string& text);
};
