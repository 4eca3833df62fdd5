/*
 * Tops up a population found by tag, so objects with the template's tag count even if this spawner
 * did not make them.
 */
#include "game/levels/Spawner.h"

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

void Spawner::Start() {
    if (auto* r = GetComponent<eng::Renderer>()) r->SetEnabled(false);
}

void Spawner::Update() {
    // Goes on counting while enough are up, so a loss after a long wait is replaced at once.
    timeSpawn += 1.f;
    eng::GameObject* templ = Objectman.get();
    if (!templ) return;
    const float every = static_cast<float>(timeSpawnMax < 1 ? 10 : timeSpawnMax);
    const auto alive = eng::GameObject::FindGameObjectsWithTag(templ->tag()).size();
    if (static_cast<float>(alive) >= enemyCount || timeSpawn < every) return;
    // Starts 20 above the spawner; the upper bound is exclusive, so radiun 10 gives whole offsets
    // from -10 to 9.
    eng::Vec3 at =
        transform().position() + eng::Vec3(static_cast<float>(eng::Random::Range(-radiun, radiun)), 20.f,
                                           static_cast<float>(eng::Random::Range(-radiun, radiun)));
    eng::GameObject* copy = eng::Instantiate(templ, at, eng::Quat(1.f, 0.f, 0.f, 0.f));
    // The template's x scale serves for height and depth, while the width becomes 5 to 19.
    float oldX = copy->transform().localScale().x;
    copy->transform().SetLocalScale(eng::Vec3(static_cast<float>(eng::Random::Range(5, 20)), oldX, oldX));
    copy->SetActive(true);
    timeSpawn = 0.f;
}
