/*
 * Runs a single coroutine that waits out firstCycleAt, then repeats one pass: clone each stage at
 * its time, level the car if one is set, sit out the rest of the cycle and destroy the clones.
 * OnEnable starts it. The clones pass through copies_ to ClearCopies, which OnDisable also calls,
 * so a pass cut short still gets cleaned up.
 */
#include "content/frontend/MenuShowcaseLoop.h"

#include <algorithm>

void MenuShowcaseLoop::OnEnable() {
    StartRoutine(Cycles());
}

void MenuShowcaseLoop::OnDisable() {
    ClearCopies();
}

void MenuShowcaseLoop::ClearCopies() {
    for (auto& copy : copies_)
        if (copy) eng::Destroy(copy.get());
    copies_.clear();
}

eng::Routine MenuShowcaseLoop::Cycles() {
    co_await eng::Seconds(firstCycleAt);
    for (;;) {
        float now = 0.f;
        for (const Stage& s : stages) {
            co_await eng::Seconds(std::max(0.f, s.at - now));
            // Tracks the time into the cycle, so each wait covers just the gap: stages at 2 and 5
            // wait 2 and then 3 seconds.
            now = std::max(now, s.at);
            eng::GameObject* copy = eng::Instantiate(s.stage.get(), s.stage->parent());
            copy->SetActive(true);
            copies_.emplace_back(copy);
        }
        if (flyingcar) {
            co_await eng::Seconds(std::max(0.f, levelWingsAt - now));
            now = std::max(now, levelWingsAt);
            // Keep the heading and pitch the flight ended on, but take the bank out.
            eng::Vec3 world = flyingcar->transform().eulerAngles();
            flyingcar->transform().SetLocalRotation(eng::Euler(world.x, world.y, 0.f));
        }
        co_await eng::Seconds(std::max(0.f, cycleLength - now));
        ClearCopies();
    }
}
