#include "game/services/SaveFailureNotice.h"

#include "engine/store/PlayerPrefs.h"
#include "sdk/AndroidUtility.h"

void SaveFailureNotice::Awake() {
    // Failures from before this scene load were told in the scene they happened in.
    shown_ = eng::PlayerPrefs::FailedWrites();
}

void SaveFailureNotice::Update() {
    int failures = eng::PlayerPrefs::FailedWrites();
    if (failures <= shown_) return;
    shown_ = failures;
    sdk::AndroidUtility::showToast(Prefix + eng::PlayerPrefs::LastFailure());
}
