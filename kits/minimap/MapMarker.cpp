/*
 * Keeps a shared list of the enabled markers, which the minimap reads in LateUpdate.
 */
#include "kits/minimap/MapMarker.h"

namespace kits {

const std::vector<MapMarker*>& MapMarker::All() {
    return eng::detail::Registry<MapMarker>::Items();
}

void MapMarker::OnEnable() {
    listing_.Join(this);
}

void MapMarker::OnDisable() {
    listing_.Leave();
}

}  // namespace kits
