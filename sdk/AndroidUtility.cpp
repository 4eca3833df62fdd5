/*
 * Routes calls given as class and method names to two functions that record a dialog flag and a
 * toast text in shared state. Views poll that state, and the dialog's answer comes back through
 * AnswerExitDialog, which may quit the engine.
 */
#include "sdk/AndroidUtility.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sdk {

namespace {

struct State {
    bool exitDialog = false;
    std::string toast;
    double toastAt = 0;
};
State& S() {
    static State s;
    return s;
}

void TraceCall(const std::string& method, eng::Trace::Json fields = eng::Trace::Json::object()) {
    if (!eng::Trace::Enabled()) return;
    fields["call"] = method;
    eng::Trace::Emit("sdk", std::move(fields));
}

}  // namespace

void AndroidUtility::CallStatic(const std::string& cls, const std::string& method,
                                const std::vector<std::string>& args) {
    if (cls != className) {
        eng::Log::Warning("AndroidUtility: no class " + cls + " (call " + method + " dropped)");
        return;
    }
    // The argument count is part of the match, so showToast with no text ends in the warning below
    // rather than reading args[0].
    if (method == "showExitDialog" && args.empty()) {
        showExitDialog();
    } else if (method == "showToast" && args.size() == 1) {
        showToast(args[0]);
    } else {
        eng::Log::Warning("AndroidUtility: no method " + method + " taking " + std::to_string(args.size()) +
                          " argument(s)");
    }
}

void AndroidUtility::showExitDialog() {
    TraceCall("showExitDialog");
    S().exitDialog = true;
}

void AndroidUtility::showToast(const std::string& text) {
    TraceCall("showToast", {{"text", text}});
    eng::Log::Info("Toast: " + text);
    // A new toast replaces the current one and restarts its time; there is no queue.
    S().toast = text;
    S().toastAt = eng::Time::unscaledTimeD();
}

bool AndroidUtility::exitDialogVisible() {
    return S().exitDialog;
}

void AndroidUtility::AnswerExitDialog(bool yes) {
    // Without an open dialog an answer does nothing, so a second Yes cannot quit again.
    if (!S().exitDialog) return;
    S().exitDialog = false;
    TraceCall("exitDialogAnswered", {{"quit", yes}});
    if (yes) eng::Engine::Quit();
}

std::string AndroidUtility::ToastText() {
    auto& s = S();
    if (s.toast.empty()) return {};
    // Expiry happens on reading: a toast set at 10.0 is still returned at 11.9 and cleared at
    // 12.0. Unscaled time keeps it running out while the game is paused.
    if (eng::Time::unscaledTimeD() - s.toastAt >= ToastSeconds) s.toast.clear();
    return s.toast;
}

void AndroidUtility::ResetForTests() {
    S() = State{};
}

}  // namespace sdk
