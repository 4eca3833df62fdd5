#include "game/hud/ControlNotice.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hud/ControlPrompts.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/LevelHandler.h"

namespace {

bool Has(const std::vector<std::string>& labels, const char* label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

bool Shown(const eng::Ref<eng::GameObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

// The labels are tested in the fixed order below, not in the order of the list, and the first test
// that returns decides. The sentence still holds its {tokens}.
std::string ControlNotice::ReasonFor(const std::vector<std::string>& labels) {
    GpUiManager* hud = GpUiManager::instance.get();
    if (!hud || !hud->isActiveAndEnabled()) return "";
    const LevelKinds kinds = LevelHandler::CurrentKinds();
    const bool robot = Shown(hud->robotCanvas), car = Shown(hud->drivoCanvas), jet = Shown(hud->jetCanvas);
    if (!robot && !car && !jet) return "";  // before the controls come up, or between modes

    if (Has(labels, "GpUiManager.FlyingCarPressed")) {
        if (!kinds.flyingCar) return "No flying car on this level.";
        if (jet) return "You are flying already.";
        if (robot) return "TAKE OFF works from the car: {car} first.";
        // With jet and robot ruled out, the car's controls must be the ones on screen, since the
        // case of no controls returned earlier.
        return "TAKE OFF comes up in a moment.";
    }
    if (Has(labels, "GpUiManager.SwitchRobotModePressed")) {
        if (robot) return "You are the robot already.";
        if (jet) return "Land first: {land}, then {robot}.";
        return "ROBOT comes up in a moment.";
    }
    if (Has(labels, "GpUiManager.SwitchJetModePressed")) {
        if (car) return "You are in the car already.";
        if (jet)
            return kinds.landingZones ? "Land first: {land}, or {landhere} in a landing zone."
                                      : "Land first: {land}.";
        return "CAR comes up a few seconds into the level.";
    }
    if (Has(labels, "GpUiManager.rocketFireButtonPressed")) {
        if (!robot) return "Rockets are the robot's: {robot} first.";
        // A launcher button that is on screen means the rockets are there but not ready; otherwise
        // the robot has none yet.
        if (eng::Button* b = hud->rocketLauncherButton.get(); b && b->gameObject()->activeInHierarchy())
            return "The rocket launcher is re-arming.";
        return "No rockets yet.";
    }
    if (Has(labels, "GpUiManager.pickUpButtonPressed")) {
        if (!hud->isRescueLevel && !hud->isDualLevel) return "Nobody to pick up on this level.";
        if (!robot) return "Only the robot can carry: {robot} first.";
        return "Walk up to the person under the green beacon to pick them up.";
    }
    // Outside the car this gives no answer and falls through: in robot mode, a list that also
    // holds JetBoostPressed gets the BOOST line.
    if (Has(labels, "GpUiManager.flyButtonPressed")) {
        if (car)
            return kinds.flyingCar ? "The car does not fly: {takeoff} makes it a flying car."
                                   : "The car does not fly: {robot}, then {fly}.";
    }
    if (Has(labels, "GpUiManager.JetBoostPressed")) {
        if (!jet) return "BOOST works in the flying car.";
    }
    return "";
}

void ControlNotice::Explain(const std::vector<std::string>& labels) {
    ControlNotice* notice = current_.get();
    if (!notice) return;
    const std::string reason = ReasonFor(labels);
    // An empty reason leaves a notice that is already up alone.
    if (!reason.empty()) notice->Show(ControlPrompts::Expand(reason));
}

void ControlNotice::Tell(const std::string& text) {
    if (ControlNotice* notice = current_.get()) notice->Show(ControlPrompts::Expand(text));
}

void ControlNotice::Show(const std::string& text) {
    shown_ = text;
    // A new notice replaces the old one and restarts the clock: shown at 10.0 with 3 seconds, it
    // goes at the first update from 13.0 on.
    until_ = eng::Time::unscaledTimeD() + seconds;
    if (eng::Text* t = label.get()) t->text = text;
    if (eng::GameObject* p = panel.get()) p->SetActive(true);
}

void ControlNotice::OnEnable() {
    current_ = this;
}

void ControlNotice::OnDisable() {
    // Another notice may have registered since, and its entry must survive this one's disabling.
    if (current_.get() == this) current_ = nullptr;
}

void ControlNotice::Update() {
    if (shown_.empty() || eng::Time::unscaledTimeD() < until_) return;
    shown_.clear();
    if (eng::GameObject* p = panel.get()) p->SetActive(false);
}
