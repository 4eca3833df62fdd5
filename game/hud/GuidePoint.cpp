#include "game/hud/GuidePoint.h"

const std::vector<GuidePoint*>& GuidePoint::All() {
    return eng::detail::Registry<GuidePoint>::Items();
}

void GuidePoint::OnEnable() {
    listing_.Join(this);
}

void GuidePoint::OnDisable() {
    listing_.Leave();
}
