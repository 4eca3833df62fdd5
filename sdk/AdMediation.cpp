#include "sdk/AdMediation.h"

#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sdk {

namespace {

struct State {
    bool initStarted = false;
    bool initialized = false;
    bool consent = false;
    bool available = true;  // the script's "ad available": an ad of either kind is ready
    bool bannerVisible = false;
    int initGeneration = 0;  // a reset drops success reports still on their way
    ShownAd shown;
};
// Built on first use, so callers need no set-up order among static objects.
State& S() {
    static State s;
    return s;
}

void TraceCall(const char* call, eng::Trace::Json fields = eng::Trace::Json::object()) {
    if (!eng::Trace::Enabled()) return;
    fields["call"] = call;
    eng::Trace::Emit("ads", std::move(fields));
}

// Fills the shown slot without checking it; the callers have already made sure it is empty.
void Present(AdKind kind, int placement) {
    S().shown = ShownAd{kind, placement, eng::Time::unscaledTimeD()};
}

}  // namespace

void AdMediation::Init(bool userConsent) {
    auto& s = S();
    s.initStarted = true;
    s.consent = userConsent;
    TraceCall("init", {{"consent", userConsent}});
    // The real SDK answers asynchronously; the answer arrives on the main loop one frame later.
    int generation = s.initGeneration;
    // The report carries the generation it was queued under. If a reset moves the counter from 0
    // to 1 first, a report holding 0 returns without raising anything. Each Init call queues its
    // own report.
    eng::Engine::PostUi([generation] {
        if (generation != S().initGeneration) return;
        S().initialized = true;
        TraceCall("initialized");
        onInitializationSucceeded.Raise();
    });
}

bool AdMediation::initStarted() {
    return S().initStarted;
}
bool AdMediation::isInitialized() {
    return S().initialized;
}
bool AdMediation::consent() {
    return S().consent;
}

void AdMediation::ShowInterstitial(int placement) {
    auto& s = S();
    // A request made too early, with no ad available or while another ad is up is not queued for
    // later: it leaves only a trace with shown false.
    bool shown = s.initialized && s.available && s.shown.kind == AdKind::None;
    TraceCall("showInterstitial", {{"placement", placement}, {"shown", shown}});
    if (shown) Present(AdKind::Interstitial, placement);
}

void AdMediation::ShowBanner(int placement) {
    TraceCall("showBanner", {{"placement", placement}, {"shown", S().initialized}});
    // The banner needs initialisation only; it ignores availability and may stand alongside a
    // full-screen ad.
    if (S().initialized) S().bannerVisible = true;
}

void AdMediation::HideBanner() {
    TraceCall("hideBanner");
    S().bannerVisible = false;
}

bool AdMediation::bannerVisible() {
    return S().bannerVisible;
}

void AdMediation::HideNativeAd(int index) {
    TraceCall("hideNativeAd", {{"index", index}});
}

bool AdMediation::IsRewardedVideoAvailable(int placement) {
    bool available = S().initialized && S().available;
    TraceCall("isRewardedVideoAvailable", {{"placement", placement}, {"available", available}});
    return available;
}

void AdMediation::ShowRewardedVideo(int placement) {
    auto& s = S();
    bool shown = s.initialized && s.available && s.shown.kind == AdKind::None;
    TraceCall("showRewardedVideo", {{"placement", placement}, {"shown", shown}});
    if (shown) Present(AdKind::Rewarded, placement);
}

void AdMediation::LoadRewarded(int placement) {
    TraceCall("loadRewarded", {{"placement", placement}});
}

const ShownAd& AdMediation::Shown() {
    return S().shown;
}

void AdMediation::Finish(bool watchedToEnd) {
    auto& s = S();
    if (s.shown.kind == AdKind::None) return;
    ShownAd ended = s.shown;
    s.shown = ShownAd{};
    bool rewarded = ended.kind == AdKind::Rewarded && watchedToEnd;
    TraceCall("closed", {{"ad", ended.kind == AdKind::Rewarded ? "rewarded" : "interstitial"},
                         {"placement", ended.placement},
                         {"completed", rewarded}});
    if (rewarded) onRewardedVideoCompleted.Raise();
}

void AdMediation::SetAvailable(bool available) {
    S().available = available;
    TraceCall("setAvailable", {{"available", available}});
}

std::string AdMediation::Command(const std::vector<std::string>& args) {
    const std::string usage = "expected 'ad complete', 'ad close' or 'ad available 0|1'";
    if (args.empty()) return usage;
    const std::string& verb = args[0];
    if (verb == "complete" || verb == "close") {
        if (args.size() != 1) return usage;
        // Checked here because Finish returns silently when nothing is shown, and the script's
        // user should get a warning. The empty result still means success.
        if (S().shown.kind == AdKind::None) {
            // A timing matter of the script, not a malformed line: say so and carry on.
            eng::Log::Warning("ad " + verb + ": no ad is on screen");
            return {};
        }
        Finish(verb == "complete");
        return {};
    }
    if (verb == "available") {
        // Only the exact texts 0 and 1 pass; words such as true give the usage message and leave
        // the state alone.
        if (args.size() != 2 || (args[1] != "0" && args[1] != "1")) return usage;
        SetAvailable(args[1] == "1");
        return {};
    }
    return usage;
}

void AdMediation::RegisterCommands() {
    eng::Commands::Register("ad", [](const std::vector<std::string>& args) { return Command(args); });
}

void AdMediation::ResetForTests() {
    auto& s = S();
    // The counter is carried over the reset. Rebuilding the state alone would put it back to 0,
    // and a report queued under generation 0 would then match again.
    int generation = s.initGeneration + 1;
    s = State{};
    s.initGeneration = generation;
    onInitializationSucceeded.Reset();
    onRewardedVideoCompleted.Reset();
}

}  // namespace sdk
