// The consent dialog: asked once, and the SDKs started with the answer, at this start and at every
// later one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "GameFixture.h"
#include "engine/core/Trace.h"
#include "game/services/ConsentScript.h"
#include "game/state/SaveKeys.h"

namespace {

class ConsentScriptTest : public GameFixture {
  protected:
    void TearDown() override {
        GameFixture::TearDown();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // A fresh start of the app on the store as it stands.
    void Start() {
        sdk::AdMediation::ResetForTests();
        Reload();
    }
    // Quits and starts the app again on a store file of the test's own, read back from disk.
    void Restart() {
        if (dir_.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "consent-XXXXXX").string();
            ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
            dir_ = tmpl;
        }
        eng::SceneManager::Unload();
        ResetGameProcess();
        eng::PlayerPrefs::Open(dir_.string());
        Start();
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
    std::filesystem::path dir_;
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

TEST_F(ConsentScriptTest, AnswerNoHoldsThroughReloadsAndRestarts) {
    Restart();
    consent_->NoClicked();
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::ConsentAccepted, 0), 1);
    EXPECT_FALSE(sdk::AdMediation::consent());
    EXPECT_FALSE(BigBannerAd::instance().m_consent);
    EXPECT_FALSE(sdk::AdMediation::isInitialized());  // the answer comes on the next frame
    Frames(1);
    EXPECT_TRUE(sdk::AdMediation::isInitialized());
    EXPECT_EQ(Calls("loadRewarded"), 1);  // the first video is asked for once the SDK is up

    // Going back to the menu reloads the scene: the "No" holds, and the SDKs start only once.
    Reload();
    Frames(1);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(sdk::AdMediation::consent());
    EXPECT_EQ(Calls("init"), 1);

    // The next launch reads the answer from disk: no dialog, and still no consent.
    Restart();
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(sdk::AdMediation::consent());
    EXPECT_FALSE(BigBannerAd::instance().m_consent);
    Frames(1);
    EXPECT_TRUE(sdk::AdMediation::isInitialized());
}

TEST_F(ConsentScriptTest, AnsweredWithoutAKnownAnswerAsksAgain) {
    // A store written before the answer itself was kept: whichever it was, it is not taken as a yes.
    eng::PlayerPrefs::SetInt(SaveKeys::ConsentAccepted, 1);
    Start();
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Calls("init"), 0);
    consent_->YesClicked();
    Start();
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(sdk::AdMediation::consent());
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
