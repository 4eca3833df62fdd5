#include "kits/setup/PlayerSetup.h"

namespace kits {

void PlayerSetup::Awake() {
    // The mode is set while the rig still sits under an inactive parent, so objects this set-up
    // hides never run their activation at all.
    for (auto& o : hide)
        if (o) o->SetActive(false);
    for (auto& o : show)
        if (o) o->SetActive(true);
    if (eng::GameObject* r = rig.get(); r && r->parent() != gameObject()) r->SetParent(gameObject(), true);
}

}  // namespace kits
