// The newcomer's tutorial offer on level selection: who sees it, and that an answer is kept.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/frontend/TutorialOffer.h"
#include "game/state/SaveKeys.h"

namespace {

// Loads a level-selection screen with the offer component on it and checks whether the dialog
// comes up, given what the store holds. Show builds a new scene at each call but leaves the store
// alone, so calling it twice acts out a return to the screen, while ResetGameProcess before it
// acts out a separate player.
class TutorialOfferTest : public GameFixture {
  protected:
    // The level-selection root with the offer under it, switched on as the screen comes up.
    TutorialOffer* Show() {
        TutorialOffer* offer = nullptr;
        Load("GamePlay", [&] {
            eng::GameObject* screen = eng::GameObject::Create("LevelSelection");
            offer = screen->AddComponent<TutorialOffer>();
            eng::GameObject* dialog = eng::GameObject::Create("TutorialOffer", screen);
            // Starts switched off, so a dialog found active must have been opened by the offer.
            dialog->SetActive(false);
            offer->offerDialogue = dialog;
        });
        return offer;
    }
};

TEST_F(TutorialOfferTest, OnlyAPlayerWhoHasNotPlayedIsOfferedIt) {
    // A null key means that nothing is stored before the screen is shown.
    struct Case {
        const char* name;
        const char* key;
        int value;
        bool offered;
    } cases[] = {
        {"fresh store", nullptr, 0, true},
        {"answered before", SaveKeys::TutorialOffered, 1, false},
        {"played to its end", SaveKeys::TutorialFinished, 1, false},
        {"a level already won", SaveKeys::LevelsUnlocked, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a key stored by one case could decide the next.
        ResetGameProcess();
        if (c.key) eng::PlayerPrefs::SetInt(c.key, c.value);
        TutorialOffer* offer = Show();
        EXPECT_EQ(offer->offerDialogue->activeSelf(), c.offered);
    }
}

TEST_F(TutorialOfferTest, NotNowIsRememberedAndPlayAsksForTheTutorial) {
    TutorialOffer* offer = Show();
    offer->NotNowClicked();
    EXPECT_FALSE(offer->offerDialogue->activeSelf());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::TutorialOffered, 0), 1);
    // A second screen over the same store: the saved answer keeps the dialog closed.
    EXPECT_FALSE(Show()->offerDialogue->activeSelf());

    ResetGameProcess();
    Show()->PlayTutorialClicked();
    EXPECT_TRUE(GameConstants::PlayTutorial);
    // The tutorial is requested in place of a level, so the two flags must not both be set.
    EXPECT_FALSE(GameConstants::PlayLevel);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::TutorialOffered, 0), 1);
}

}  // namespace
