// Stand-in for the app's Android utility class, called by class name: "showExitDialog" (a dialog whose
// Yes quits the app) and "showToast" (a short message over the screen for 2 s of real time). Calls are
// traced as kind "sdk"; the scene's dialog and toast views show the state kept here.
#pragma once

#include <string>
#include <vector>

namespace sdk {

class AndroidUtility {
  public:
    static constexpr double ToastSeconds = 2.0;

    // The class the stand-in answers to (a setting); calls on any other class are logged and dropped.
    static inline std::string className;

    static void CallStatic(const std::string& cls, const std::string& method,
                           const std::vector<std::string>& args = {});

    static void showExitDialog();
    static void showToast(const std::string& text);

    static bool exitDialogVisible();
    // The player's answer: Yes quits the app, No only closes the dialog.
    static void AnswerExitDialog(bool yes);
    // The toast on screen now, or an empty string.
    static std::string ToastText();

    static void ResetForTests();
};

}  // namespace sdk
