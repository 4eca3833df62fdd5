// The consent dialog: asked once, and the SDKs started with the answer, then with consent granted
// at every later start.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Trace.h"
#include "game/services/ConsentScript.h"
#include "game/state/SaveKeys.h"

namespace {

class ConsentScriptTest : public GameFixture {
  protected:
    // A fresh start of the app on the store as it stands.
    void Start() {
        sdk::AdMediation::ResetForTests();
        Reload();
    }
    // Another load of the scene in the same run.
    void Reload() {
        Load("GamePlay", [this] {
            eng::GameObject* obj = eng::GameObject::Create("Consent");
            eng::GameObject::Create("Dialog", obj)->SetActive(false);
            consent_ = obj->AddComponent<ConsentScript>();
            consent_->TempPrivacyPolicyLink = "https://mechshift.example/privacy";
            consent_->TermConditionsLink = "https://mechshift.example/terms";
        });
    }
    bool DialogShown() const { return consent_->gameObject()->GetChild(0)->activeSelf(); }
    int Calls(const char* call) const {
        int n = 0;
        for (auto& l : trace_.OfKind("ads")) n += l["call"] == call;
        return n;
    }
    eng::TraceCapture trace_;
    ConsentScript* consent_ = nullptr;
};

TEST_F(ConsentScriptTest, FirstStartAsksAndWaitsForTheAnswer) {
    Start();
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(consent_->PrivacyPolicyLink, "https://mechshift.example/privacy");
    Frames(2);
    EXPECT_FALSE(sdk::AdMediation::isInitialized());
    EXPECT_EQ(Calls("init"), 0);

    consent_->openPrivacyPolicy();
    consent_->openTermPolicy();
    auto links = trace_.OfKind("sdk");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1]["url"], "https://mechshift.example/terms");
}

TEST_F(ConsentScriptTest, AnswerNoThenRestartGrantsConsent) {
    Start();
    consent_->NoClicked();
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::ConsentAccepted, 0), 1);
    EXPECT_FALSE(sdk::AdMediation::consent());
    EXPECT_FALSE(BigBannerAd::instance().m_consent);
    EXPECT_FALSE(sdk::AdMediation::isInitialized());  // the answer comes on the next frame
    Frames(1);
    EXPECT_TRUE(sdk::AdMediation::isInitialized());
    EXPECT_EQ(Calls("loadRewarded"), 1);  // the first video is asked for once the SDK is up

    // Going back to the menu reloads the scene: the "No" holds for the rest of this run.
    Reload();
    Frames(1);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(sdk::AdMediation::consent());
    EXPECT_FALSE(BigBannerAd::instance().m_consent);
    EXPECT_EQ(Calls("init"), 1);

    Start();
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(sdk::AdMediation::consent());
    EXPECT_TRUE(BigBannerAd::instance().m_consent);
    Frames(1);
    EXPECT_TRUE(sdk::AdMediation::isInitialized());
    EXPECT_EQ(Calls("loadRewarded"), 2);
}

TEST_F(ConsentScriptTest, AnswerYesStartsWithConsent) {
    Start();
    consent_->YesClicked();
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(sdk::AdMediation::consent());
    EXPECT_TRUE(BigBannerAd::instance().m_consent);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::ConsentAccepted, 0), 1);
}

}  // namespace
