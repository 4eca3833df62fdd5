/*
 * Polls the mediation state on every update and makes the panels match it. An ad ends through
 * Finish, called either by the countdown or by a close button.
 */
#include "game/services/AdPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "sdk/AdMediation.h"
#include "sdk/Platform.h"

void AdPanel::Update() {
    const sdk::ShownAd& shown = sdk::AdMediation::Shown();
    // Ads run on real time: the game may be slowed to 0.05 behind the dialog that asked for one.
    double elapsed = eng::Time::unscaledTimeD() - shown.shownAt;
    bool interstitial = shown.kind == sdk::AdKind::Interstitial;
    bool rewarded = shown.kind == sdk::AdKind::Rewarded;

    if (rewarded && sdk::Platform::interactive && elapsed >= RewardedLength) {
        sdk::AdMediation::Finish(true);
        // The kind was read before Finish, so it is cleared by hand to hide the panel in this same
        // update.
        rewarded = false;
    }
    if (interstitialPanel) interstitialPanel->SetActive(interstitial);
    if (rewardedPanel) rewardedPanel->SetActive(rewarded);
    if (interstitial && interstitialClose)
        interstitialClose->interactable = elapsed >= InterstitialCloseAfter;
    if (rewarded && countdownText) {
        // Rounded up: with 1.8 s left the text says 2. It stays at 0 if the video runs past its
        // length.
        int left = static_cast<int>(std::ceil(RewardedLength - elapsed));
        countdownText->text = "Reward in " + std::to_string(left > 0 ? left : 0);
    }
}

void AdPanel::CloseClicked() {
    sdk::AdMediation::Finish(false);
    // Refreshes the panels at once instead of waiting for the next update.
    Update();
}
