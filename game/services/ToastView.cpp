/*
 * Polls the toast text each frame; an empty text hides the panel.
 */
#include "game/services/ToastView.h"

#include "sdk/AndroidUtility.h"

void ToastView::Update() {
    std::string text = sdk::AndroidUtility::ToastText();
    panel->SetActive(!text.empty());
    if (!text.empty()) label->text = text;
}
