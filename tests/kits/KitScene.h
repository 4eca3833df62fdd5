// A small physics scene for the kit tests: a flat ground box (200 m unless asked) (top at y = 0) and helpers
// to put boxes and a camera in it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace kittest {

inline eng::GameObject* Box(const std::string& name, eng::Vec3 centre, eng::Vec3 size, int layer = 0) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform().SetLocalPosition(centre);
    o->layer = layer;
    o->AddComponent<eng::BoxCollider>()->size = size;
    return o;
}

inline void Ground(int layer = 0, float size = 200.f) {
    Box("Ground", {0.f, -0.5f, 0.f}, {size, 1.f, size}, layer);
}

inline void Load(const std::function<void()>& build) {
    eng::Engine::ResetForTests();
    eng::Input::Reset();
    eng::SceneManager::Register("kit-test", [build](eng::Scene&) { build(); });
    eng::SceneManager::LoadNow("kit-test");
}

inline void RunFor(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i) eng::Engine::Frame(1.0 / 60);
}

inline void Unload() {
    eng::SceneManager::Unload();
    eng::Input::Reset();
    eng::Physics::ResetLayerCollisions();
}

}  // namespace kittest
