/*
 * Names the build's target; Android is tested first because its compilers define __linux__ too.
 */
#include "sdk/Platform.h"

namespace sdk {

std::string Platform::Name() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#else
    return "Desktop";
#endif
}

}  // namespace sdk
