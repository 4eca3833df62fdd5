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
    // "ConsentAccepted" says only that an answer was given; the answer is in "ConsentGiven". A store
    // written before the answer was kept has no answer to honour, so the player is asked again.
    const int given = eng::PlayerPrefs::GetInt(SaveKeys::ConsentGiven, SaveKeys::ConsentGivenUnknown);
    if (eng::PlayerPrefs::GetInt(SaveKeys::ConsentAccepted, 0) != 0 && (given == 0 || given == 1)) {
        InitilizedSDKs(given == 1);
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
    {
        eng::PlayerPrefs::Transaction save;
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentGiven, 1);
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
    }
    InitilizedSDKs(true);
    if (consentDialog) consentDialog->SetActive(false);
}

void ConsentScript::NoClicked() {
    {
        eng::PlayerPrefs::Transaction save;
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentGiven, 0);
        eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
    }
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
