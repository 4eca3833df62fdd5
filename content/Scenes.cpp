#include "content/Scenes.h"

namespace content {

void RegisterScenes() {}

std::string QuickStart(const app::AppOptions&) {
    return "quick start is not available yet";
}

std::string DemoScript() {
    return {};
}

}  // namespace content
