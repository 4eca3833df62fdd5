/*
 * Polls the utility each frame to show or hide the dialog, and passes the player's answer back.
 */
#include "game/services/ExitDialogView.h"

#include "sdk/AndroidUtility.h"

void ExitDialogView::Update() {
    dialog->SetActive(sdk::AndroidUtility::exitDialogVisible());
}

void ExitDialogView::YesClicked() {
    sdk::AndroidUtility::AnswerExitDialog(true);
}

void ExitDialogView::NoClicked() {
    sdk::AndroidUtility::AnswerExitDialog(false);
    // Refreshes the dialog at once instead of at the next frame.
    Update();
}
