#include "game/services/ConsentScript.h"

#include "engine/store/PlayerPrefs.h"
#include "game/services/BigBannerAd.h"
#include "game/state/SaveKeys.h"
#include "sdk/AdMediation.h"
#include "sdk/Links.h"

void ConsentScript::Awake() {
    consentDialog = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    // This object comes back with every load of "GamePlay", but the SDKs start once per app run:
    // starting them again would turn a "No" given earlier in this run into consent.
    if (sdk::AdMediation::initStarted()) {
        if (consentDialog) consentDialog->SetActive(false);
        return;
    }
    if (eng::PlayerPrefs::GetInt(SaveKeys::ConsentAccepted, 0) != 0) {
        // The key only records that an answer was given, so every later start grants consent.
        InitilizedSDKs(true);
        if (consentDialog) consentDialog->SetActive(false);
    } else {
        if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = TempPrivacyPolicyLink;
        if (consentDialog) consentDialog->SetActive(true);
    }
}

void ConsentScript::OnDisable() {
    subs_.Clear();
}

void ConsentScript::YesClicked() {
    eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
    InitilizedSDKs(true);
    if (consentDialog) consentDialog->SetActive(false);
}

void ConsentScript::NoClicked() {
    eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
    InitilizedSDKs(false);
    if (consentDialog) consentDialog->SetActive(false);
}

void ConsentScript::InitilizedSDKs(bool consent) {
    if (subs_.size() == 0)
        subs_.Add(sdk::AdMediation::onInitializationSucceeded, [] { sdk::AdMediation::LoadRewarded(4); });
    sdk::AdMediation::Init(consent);
    BigBannerAd::instance().m_consent = consent;
}

void ConsentScript::openPrivacyPolicy() {
    sdk::Links::Open(PrivacyPolicyLink);
}

void ConsentScript::openTermPolicy() {
    sdk::Links::Open(TermConditionsLink);
}
