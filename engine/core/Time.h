// Game and real time as the components see them. deltaTime is the frame time (capped at 1/3 s)
// times timeScale; physics runs in fixed steps of 0.02 s of scaled time.
#pragma once

namespace eng {

class Time {
  public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }
    static float time() { return static_cast<float>(time_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double timeD() { return time_; }
    static double unscaledTimeD() { return unscaledTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static int frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    static constexpr float kMaxFrameTime = 1.f / 3.f;

    // Engine-internal.
    static void BeginFrame(double realDt);
    static void SetInFixedStep(bool v) { inFixedStep_ = v; }
    static void Reset();  // a fresh process clock (tests)

  private:
    static inline float deltaTime_ = 0.f;
    static inline float unscaledDeltaTime_ = 0.f;
    static inline float timeScale_ = 1.f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline int frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace eng
