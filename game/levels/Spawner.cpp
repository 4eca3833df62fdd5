#include "game/levels/Spawner.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/hud/DialogInputLock.h"
#include "game/state/GameConstants.h"

void Spawner::Start() {
    if (auto* r = GetComponent<eng::Renderer>()) r->SetEnabled(false);
}

void Spawner::Update() {
    // Behind a dialog or the pause the HUD hides the enemies, so counting them would find none and
    // fill the sky again; and once the level is over nothing new comes up.
    if (DialogInputLock::Locked() || eng::Time::timeScale() < 0.01f || GameConstants::levelComplete ||
        GameConstants::levelFailed)
        return;
    // Counted in frames of a 60 fps game, on game time: the same wait at any frame rate.
    timeSpawn += eng::Time::deltaTime() * 60.f;
    eng::GameObject* templ = Objectman.get();
    if (!templ) return;
    const float every = static_cast<float>(timeSpawnMax < 1 ? 10 : timeSpawnMax);
    const auto alive = eng::GameObject::FindGameObjectsWithTag(templ->tag()).size();
    // A hair under the count: frame times summed in floats land just short of a whole frame.
    if (static_cast<float>(alive) >= enemyCount || timeSpawn < every - 1e-3f) return;
    eng::Vec3 at =
        transform().position() + eng::Vec3(static_cast<float>(eng::Random::Range(-radiun, radiun)), 20.f,
                                           static_cast<float>(eng::Random::Range(-radiun, radiun)));
    eng::GameObject* copy = eng::Instantiate(templ, at, eng::Quat(1.f, 0.f, 0.f, 0.f));
    float oldX = copy->transform().localScale().x;
    copy->transform().SetLocalScale(eng::Vec3(static_cast<float>(eng::Random::Range(5, 20)), oldX, oldX));
    copy->SetActive(true);
    timeSpawn = 0.f;
}
