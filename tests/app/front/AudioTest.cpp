// The OpenAL device on OpenAL Soft's null backend: real voices, no sound card needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/front/OpenAlDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// OpenAL Soft reads its backend list once per process, so this must come before any device opens.
const bool kNullBackend = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

class OpenAl : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kNullBackend);
        std::string error;
        device_ = front::OpenAlDevice::Open("", error);
        if (!device_) GTEST_SKIP() << error;
    }
    std::unique_ptr<front::OpenAlDevice> device_;
};

TEST_F(OpenAl, PlaysPausesStopsAndOverlapsOneShots) {
    auto clip = eng::AudioClip::Create("tone", 8000, std::vector<float>(8000, 0.25f));  // 1 s
    front::OpenAlDevice& d = *device_;
    d.SourceCreated(1);
    d.Play(1, clip, {0.8f, 1.f, true});
    EXPECT_TRUE(d.IsPlaying(1));
    d.PlayOneShot(1, clip, 0.5f, 1.f);
    d.PlayOneShot(1, clip, 0.5f, 1.5f);
    EXPECT_EQ(d.OneShotCount(1), 2);
    EXPECT_TRUE(d.IsPlaying(1));  // one-shots leave the main clip alone

    d.Pause(1);
    EXPECT_FALSE(d.IsPlaying(1));
    EXPECT_TRUE(d.IsPaused(1));
    EXPECT_EQ(d.OneShotCount(1), 2);  // paused, not finished
    d.Resume(1);
    EXPECT_TRUE(d.IsPlaying(1));

    // A pitch of 0 holds the clip where it is; it still counts as playing.
    d.ParamsChanged(1, {0.8f, 0.f, true});
    EXPECT_TRUE(d.IsPlaying(1));
    d.ParamsChanged(1, {0.8f, 1.f, true});

    d.Stop(1);
    EXPECT_FALSE(d.IsPlaying(1));
    EXPECT_FALSE(d.IsPaused(1));
    EXPECT_EQ(d.OneShotCount(1), 0);

    d.SourceDestroyed(1);
    EXPECT_EQ(d.voiceCount(), 0u);
    // Calls for a source it never heard of are harmless.
    EXPECT_FALSE(d.IsPlaying(42));
    d.Stop(42);
}

TEST(OpenAlInstall, MissingDeviceLeavesTheGameSilentButRunning) {
    eng::Engine::ResetForTests();
    eng::AudioDevice::Set(nullptr);
    eng::LogCapture log;
    EXPECT_FALSE(front::OpenAlDevice::Install("no such output"));
    EXPECT_TRUE(log.Contains("runs silent"));
    // The null device is still there and still answers.
    EXPECT_FALSE(eng::AudioDevice::Get().IsPlaying(1));
}

TEST(OpenAlInstall, MusicStartedBeforeTheWindowKeepsPlaying) {
    eng::Engine::ResetForTests();
    eng::AudioDevice::Set(nullptr);
    auto clip = eng::AudioClip::Create("music", 8000, std::vector<float>(8000, 0.1f));
    eng::SceneManager::Register("Music", [clip](eng::Scene&) {
        auto* src = eng::GameObject::Create("Music")->AddComponent<eng::AudioSource>();
        src->SetClip(clip);
        src->SetLoop(true);
        src->playOnAwake = true;
    });
    eng::SceneManager::LoadNow("Music");
    eng::AudioSource* src = eng::GameObject::Find("Music")->GetComponent<eng::AudioSource>();
    ASSERT_TRUE(src->isPlaying());
    if (!front::OpenAlDevice::Install("")) GTEST_SKIP() << "no OpenAL output here";
    EXPECT_TRUE(src->isPlaying());
    src->Pause();
    EXPECT_TRUE(src->isPaused());
    eng::SceneManager::Unload();
    eng::AudioDevice::Set(nullptr);
}

// The null backend behind a plug the test can pull: `lost` makes the output report itself gone,
// `refuse` makes reopening fail.
struct PluggedOutput : front::AudioOutput {
    PluggedOutput() : front::AudioOutput("") {}
    bool Open(std::string& error) override {
        ++opens;
        if (refuse) {
            error = "refused";
            return false;
        }
        return front::AudioOutput::Open(error);
    }
    bool Connected() const override { return !lost && front::AudioOutput::Connected(); }
    bool lost = false, refuse = false;
    int opens = 0;
};

TEST(OpenAlLoss, ALostOutputIsReopenedAndItsLoopsPlayAgain) {
    ASSERT_TRUE(kNullBackend);
    auto owned = std::make_unique<PluggedOutput>();
    PluggedOutput& plug = *owned;
    std::string error;
    auto device = front::OpenAlDevice::Open(std::move(owned), error);
    if (!device) GTEST_SKIP() << error;
    front::OpenAlDevice& d = *device;
    auto music = eng::AudioClip::Create("music", 8000, std::vector<float>(8000, 0.1f));
    auto blast = eng::AudioClip::Create("blast", 8000, std::vector<float>(4000, 0.3f));
    d.SourceCreated(1);
    d.SourceCreated(2);
    d.Play(1, music, {0.6f, 1.f, true});
    d.Play(2, blast, {1.f, 1.f, false});
    eng::LogCapture log;
    d.Watch(0.0);
    EXPECT_TRUE(log.lines().empty());

    plug.lost = plug.refuse = true;
    d.Watch(1.0);
    EXPECT_FALSE(d.live());
    EXPECT_EQ(log.Count("output device was lost"), 1);
    // The music still plays as far as the game knows; the blast is over; calls made meanwhile are safe.
    EXPECT_TRUE(d.IsPlaying(1));
    EXPECT_FALSE(d.IsPlaying(2));
    EXPECT_EQ(d.voiceCount(), 0u);
    d.PlayOneShot(2, blast, 1.f, 1.f);
    d.ParamsChanged(1, {0.3f, 1.f, true});
    d.Pause(1);
    d.Resume(1);

    // Retries come every two seconds, quietly.
    for (double t = 1.1; t < 7.0; t += 0.1) d.Watch(t);
    EXPECT_EQ(plug.opens, 1 + 3);  // the first open, then at 1, 3 and 5 s
    EXPECT_EQ(log.lines().size(), 1u);

    // An output that opens and is gone again at once is retried every two seconds without a word.
    plug.refuse = false;
    const int opensBefore = plug.opens;
    for (double t = 7.0; t < 11.0; t += 0.1) d.Watch(t);
    EXPECT_EQ(plug.opens - opensBefore, 2);
    EXPECT_EQ(log.lines().size(), 1u);

    // One that holds is back, and says so once.
    plug.lost = false;
    d.Watch(11.5);
    d.Watch(11.6);
    ASSERT_TRUE(d.live());
    EXPECT_EQ(log.Count("output device is back; 1 sound playing again"), 1);
    // The loop plays on the new output from a buffer uploaded there.
    EXPECT_TRUE(d.IsPlaying(1));
    EXPECT_EQ(d.voiceCount(), 1u);
    d.PlayOneShot(2, blast, 1.f, 1.f);
    EXPECT_EQ(d.OneShotCount(2), 1);
    d.Watch(13.0);
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
