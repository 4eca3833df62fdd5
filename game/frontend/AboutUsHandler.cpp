/*
 * Each link button passes its own authored address to Open, which plays the click and hands the
 * address on; Back loads the GamePlay scene afresh.
 */
#include "game/frontend/AboutUsHandler.h"

#include "engine/core/Engine.h"
#include "game/frontend/SoundManager.h"
#include "sdk/Links.h"

void AboutUsHandler::Open(const std::string& link) {
    // The sound manager must exist before any button here can be pressed.
    SoundManager::instance->PlayButtonClickSound();
    // When no program takes the link, Links tells the player so.
    sdk::Links::Open(link);
}

void AboutUsHandler::Fb() {
    Open(facebookLink);
}
void AboutUsHandler::Yt() {
    Open(youtubeLink);
}
void AboutUsHandler::Gplus() {
    Open(googlePlusLink);
}
void AboutUsHandler::Tw() {
    Open(twitterLink);
}
void AboutUsHandler::MoreAppsButton() {
    Open(moreAppsLink);
}
void AboutUsHandler::PrivacyPolicy() {
    Open(privacyPolicyLink);
}

void AboutUsHandler::BackButtonClicked() {
    SoundManager::instance->PlayButtonClickSound();
    eng::SceneManager::LoadScene("GamePlay");
}
