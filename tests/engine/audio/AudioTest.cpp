#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

using namespace eng;

namespace {

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        AudioDevice::Set(nullptr);
        AudioListener::SetVolume(1.f);
        SceneManager::Register("AudioScene", [](Scene&) {
            GameObject* root = GameObject::Create("Sound");
            auto* s = GameObject::Create("Music", root)->AddComponent<AudioSource>();
            s->SetClip(AudioClip::Silent("theme", 1.0));
        });
        SceneManager::LoadNow("AudioScene");
        src = GameObject::FindPath("Sound/Music")->GetComponent<AudioSource>();
    }
    void TearDown() override { Engine::ResetForTests(); }

    // Advances `seconds` of real time in 1/60 s frames.
    static void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Engine::Frame(1.0 / 60);
    }

    AudioSource* src = nullptr;
};

TEST_F(AudioTest, ClipEndsAfterLengthOverPitchOfRealTime) {
    struct Case {
        const char* name;
        float timeScale;
        float pitch;
        bool loop;
        double playingAt;  // still playing just before this
        double stoppedAt;  // stopped by this
    };
    const Case cases[] = {
        {"normal", 1.f, 1.f, false, 0.95, 1.0},
        {"slow motion does not slow audio", 0.05f, 1.f, false, 0.95, 1.0},
        {"paused world does not stop audio", 0.f, 1.f, false, 0.95, 1.0},
        {"double pitch halves it", 1.f, 2.f, false, 0.45, 0.5},
        {"a loop plays on", 0.05f, 1.f, true, 3.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Time::SetTimeScale(c.timeScale);
        src->SetPitch(c.pitch);
        src->SetLoop(c.loop);
        src->Play();
        ASSERT_TRUE(src->isPlaying());
        Run(c.playingAt);
        EXPECT_TRUE(src->isPlaying());
        if (c.stoppedAt > 0) {
            Run(c.stoppedAt - c.playingAt);
            EXPECT_FALSE(src->isPlaying());
            EXPECT_EQ(src->time(), 0.0);
        }
    }
}

TEST_F(AudioTest, PauseHoldsThePositionAndPlayOrUnPauseResumes) {
    src->Play();
    Run(0.5);
    src->Pause();
    Run(2.0);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    EXPECT_NEAR(src->time(), 0.5, 1e-3);

    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    Run(0.45);
    EXPECT_TRUE(src->isPlaying());
    Run(0.05);
    EXPECT_FALSE(src->isPlaying());

    // Play on a paused source resumes as well; on a playing one it restarts.
    src->Play();
    Run(0.5);
    src->Pause();
    src->Play();
    EXPECT_NEAR(src->time(), 0.5, 1e-3);
    src->Play();
    EXPECT_NEAR(src->time(), 0.0, 1e-3);
}

TEST_F(AudioTest, CallsThatDoNothingAreHarmless) {
    TraceCapture trace;
    src->Pause();  // not playing
    EXPECT_FALSE(src->isPaused());
    src->UnPause();  // never starts a stopped source
    EXPECT_FALSE(src->isPlaying());
    src->Stop();
    EXPECT_TRUE(trace.OfKind("sound").empty());

    src->Play();
    src->Stop();
    src->Stop();
    auto lines = trace.OfKind("sound");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["op"], "play");
    EXPECT_EQ(lines[1]["op"], "stop");
}

TEST_F(AudioTest, OneShotsOverlapAndAreTracedWithTheEffectiveVolume) {
    TraceCapture trace;
    auto shot = AudioClip::Silent("shot", 0.2);
    src->SetVolume(0.5f);
    src->Play();
    src->PlayOneShot(shot, 0.2f);
    Run(0.1);
    src->PlayOneShot(shot, 0.2f);
    EXPECT_EQ(src->oneShotCount(), 2);
    EXPECT_TRUE(src->isPlaying());  // the main clip is untouched
    Run(0.15);
    EXPECT_EQ(src->oneShotCount(), 1);

    auto lines = trace.OfKind("sound");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["source"], "Sound/Music");
    EXPECT_EQ(lines[0]["clip"], "theme");
    EXPECT_FLOAT_EQ(lines[0]["volume"].get<float>(), 0.5f);
    EXPECT_EQ(lines[1]["op"], "oneshot");
    EXPECT_EQ(lines[1]["clip"], "shot");
    EXPECT_FLOAT_EQ(lines[1]["volume"].get<float>(), 0.1f);

    src->Stop();  // ends the one-shots too
    EXPECT_EQ(src->oneShotCount(), 0);
}

TEST_F(AudioTest, VolumeAndPitchAreClamped) {
    src->SetVolume(1.5f);
    EXPECT_EQ(src->volume(), 1.f);
    src->SetVolume(-1.f);
    EXPECT_EQ(src->volume(), 0.f);
    src->SetPitch(10.f);
    EXPECT_EQ(src->pitch(), 3.f);
}

TEST_F(AudioTest, InactiveSourcesDoNotPlayAndDeactivationStops) {
    LogCapture log;
    src->Play();
    src->gameObject()->parent()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(log.Contains("inactive source"));

    src->playOnAwake = true;
    src->gameObject()->parent()->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, AClonedSourceHasItsOwnVoice) {
    src->SetLoop(true);
    src->Play();
    GameObject* copy = Instantiate(src->gameObject());
    auto* other = copy->GetComponent<AudioSource>();
    ASSERT_NE(other->id(), src->id());
    EXPECT_FALSE(other->isPlaying());
    EXPECT_EQ(other->clip(), src->clip());
    other->Play();
    Destroy(copy);
    Engine::Frame(1.0 / 60);
    EXPECT_TRUE(src->isPlaying());
}

}  // namespace

namespace {

// Keeps what the device was last told about each source.
class PlacesHeard : public NullAudioDevice {
  public:
    std::map<AudioSourceId, AudioParams> last;
    void Play(AudioSourceId id, const AudioClipPtr& clip, const AudioParams& p) override {
        last[id] = p;
        NullAudioDevice::Play(id, clip, p);
    }
    void ParamsChanged(AudioSourceId id, const AudioParams& p) override {
        last[id] = p;
        NullAudioDevice::ParamsChanged(id, p);
    }
};

}  // namespace

TEST(AudioDistance, FallsOffPastTheNearDistanceAndIsSilentAtTheFar) {
    struct Case {
        float distance, expected;
    };
    // Near 10 m, far 100 m: 10 / d, faded over the last 25 m.
    const Case cases[] = {{0.f, 1.f},       {10.f, 1.f},  {20.f, 0.5f}, {50.f, 0.2f},
                          {87.5f, 0.0571f}, {100.f, 0.f}, {500.f, 0.f}};
    for (const Case& c : cases)
        EXPECT_NEAR(DistanceGain(c.distance, 10.f, 100.f), c.expected, 1e-3f) << c.distance;
}

TEST_F(AudioTest, ASpatialSourceIsHeardFromWhereItIsAndFollowsTheListener) {
    auto device = std::make_unique<PlacesHeard>();
    PlacesHeard* heard = device.get();
    AudioDevice::Set(std::move(device));
    SceneManager::LoadNow("AudioScene");  // the scene again, its sources on the recording device
    src = GameObject::FindPath("Sound/Music")->GetComponent<AudioSource>();
    AudioListener::ClearPose();
    src->SetLoop(true);
    src->SetSpatial(true, 10.f, 200.f);
    src->transform().SetPosition({20.f, 0.f, 0.f});

    // Without an ear in the world the source is heard as it is.
    src->Play();
    EXPECT_FALSE(heard->last[src->id()].spatial);
    EXPECT_FLOAT_EQ(heard->last[src->id()].gain, 1.f);

    // The ear at the origin facing +z: the source is 20 m to its right, at half the level.
    AudioListener::SetPose(Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
    AudioListener::PlaceSources();
    AudioParams p = heard->last[src->id()];
    EXPECT_TRUE(p.spatial);
    EXPECT_NEAR(p.offset.x, 20.f, 1e-4f);
    EXPECT_NEAR(p.offset.z, 0.f, 1e-4f);
    EXPECT_NEAR(p.gain, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(src->gain(), 1.f);  // the volume the sliders give is untouched

    // The ear turns to face +x: the source is now ahead of it.
    AudioListener::SetPose(Vec3(0.f), Euler(0.f, 90.f, 0.f));
    AudioListener::PlaceSources();
    p = heard->last[src->id()];
    EXPECT_NEAR(p.offset.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.offset.z, 20.f, 1e-3f);

    // Too far to hear.
    src->transform().SetPosition({0.f, 0.f, 400.f});
    AudioListener::PlaceSources();
    EXPECT_FLOAT_EQ(heard->last[src->id()].gain, 0.f);
    AudioListener::ClearPose();
}
