// The words the HUD uses for its controls, by the kind of input the player uses last: a text names a
// control by a token in braces ("hold {fire} to shoot") and reads "hold FIRE" on a touch screen,
// "hold F or the left mouse button" at a keyboard and "hold X or RT" with a gamepad. The input
// mapping reports the kind; the phrases come from the content's data. A phrase may name a bound key
// by its action in square brackets ("[fire] or the left mouse button"), so a rebound key is named
// as the player bound it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/state/GameOptions.h"

enum class InputKind { Touch = 0, KeyboardMouse = 1, Gamepad = 2 };

class ControlPrompts {
  public:
    static InputKind kind() { return kind_; }
    static void SetKind(InputKind k) {
        if (k == kind_) return;
        kind_ = k;
        ++generation_;
    }
    // Changes with the kind, a phrase or a key binding, so a label knows when to write its text again.
    static uint64_t generation();

    static void SetPhrase(InputKind k, const std::string& token, const std::string& text);
    static bool HasPhrase(InputKind k, const std::string& token);
    // Every "{token}" with a phrase for the kind replaced; anything else is left as it stands.
    static std::string Expand(const std::string& text, InputKind k);
    static std::string Expand(const std::string& text) { return Expand(text, kind_); }
    // The tokens a text uses, in order of appearance.
    static std::vector<std::string> Tokens(const std::string& text);

    // A key or pad button found none of these controls on screen: the HUD may say why.
    static void ExplainMissing(const std::vector<std::string>& labels);

    // Back to a fresh process: touch, no phrases (tests).
    static void Reset();

  private:
    static inline InputKind kind_ = InputKind::Touch;
    static inline uint64_t generation_ = 0;
};
