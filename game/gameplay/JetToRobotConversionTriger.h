// The flying car's feeler for landing zones: while the craft's trigger volume touches a collider tagged
// "conversion" the craft is slowed to a crawl and the landing button is offered; leaving the zone lets
// the craft go again and takes the button away. Only the levels whose record has landing zones react;
// elsewhere a zone is scenery.
#pragma once

#include "engine/core/GameObject.h"

namespace kits {
class FlightSystem;
}

class JetToRobotConversionTriger : public eng::Behaviour {
  public:
    // The first one to reach its first frame; a destroyed one counts as absent.
    static inline eng::Ref<JetToRobotConversionTriger> JtoC;

    eng::Ref<kits::FlightSystem> FlightSystemhandler;
    eng::Ref<eng::GameObject> groundcarbutton;
    bool isCity = false;  // inside a conversion zone

    // Whether the zones work on the level being played.
    static bool ZonesWork();

    void Start() override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

  private:
    void SetSpeed(float speed);
};
