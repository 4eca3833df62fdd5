/*
 * Fills the link text from ConsentScript each time the dialog is enabled.
 */
#include "game/services/ConsentDialog.h"

void ConsentDialog::OnEnable() {
    if (consent && linkText) linkText->text = consent->PrivacyPolicyLink;
}
