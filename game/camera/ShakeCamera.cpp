#include "game/camera/ShakeCamera.h"

#include "engine/core/Random.h"

void ShakeCamera::DoShake() {
    OriginalPos = transform().position();
    OriginalRot = transform().rotation();
    StartRoutine(Shake());
}

eng::Routine ShakeCamera::Shake() {
    // A running shake keeps going, now around the pose the new request captured.
    if (isShakeRunning) co_return;
    isShakeRunning = true;
    float s = shakeIntensity;
    // Counted in whole decay steps: 0.2 at 0.02 a frame is ten frames, not eleven by a rounding crumb.
    while (s > 1e-6f) {
        if (shakePosition) transform().SetPosition(OriginalPos + eng::Random::insideUnitSphere() * s);
        if (shakeRotation) {
            // Drawn one by one in x, y, z, w order: the order of arguments in a call is up to the
            // compiler, and a seeded run must shake the same on every build.
            float x = OriginalRot.x + eng::Random::Range(-s, s) * 0.2f;
            float y = OriginalRot.y + eng::Random::Range(-s, s) * 0.2f;
            float z = OriginalRot.z + eng::Random::Range(-s, s) * 0.2f;
            float w = OriginalRot.w + eng::Random::Range(-s, s) * 0.2f;
            transform().SetRotation(glm::normalize(eng::Quat(w, x, y, z)));
        }
        s -= shakeDecay;
        co_await eng::NextFrame();
    }
    isShakeRunning = false;
}
