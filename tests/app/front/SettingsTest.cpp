#include <gtest/gtest.h>

#include <cmath>

#include "app/front/AppSettings.h"
#include "engine/store/PlayerPrefs.h"

namespace {

TEST(AppSettings, RoundTripUnderTheirOwnKeysAndClampStoredValues) {
    eng::PlayerPrefs::OpenInMemory();
    front::AppSettings s;
    s.uiScale = 1.5f;
    s.invertY = true;
    s.frameCap = 0;
    s.Save();
    front::AppSettings back = front::AppSettings::Load();
    EXPECT_EQ(back.uiScale, 1.5f);
    EXPECT_TRUE(back.invertY);
    EXPECT_EQ(back.frameCap, 0);
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("app.uiScale"));

    // Values written by hand or by an older build: the nearest allowed value, never a broken UI.
    eng::PlayerPrefs::SetFloat("app.uiScale", 40.f);
    eng::PlayerPrefs::SetFloat("app.lookSensitivity", NAN);
    eng::PlayerPrefs::SetInt("app.frameCap", 3);
    front::AppSettings bad = front::AppSettings::Load();
    EXPECT_EQ(bad.uiScale, 3.f);
    EXPECT_EQ(bad.lookSensitivity, 1.f);
    EXPECT_EQ(bad.frameCap, 15);
    eng::PlayerPrefs::Close();
}

}  // namespace
