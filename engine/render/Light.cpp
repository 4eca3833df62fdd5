/*
 * Hands out the registry's list of the lights currently enabled.
 */
#include "engine/render/Light.h"

namespace eng {

const std::vector<Light*>& Light::All() {
    return detail::Registry<Light>::Items();
}

}  // namespace eng
