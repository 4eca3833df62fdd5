/*
 * Holds one phrase table per input kind and writes the phrases into HUD texts in place of their
 * tokens. Changes to the phrases or the kind raise a counter, which generation() joins with the
 * options' revision so that labels can notice either.
 */
#include "game/hud/ControlPrompts.h"

#include <array>
#include <map>

#include "game/hud/ControlNotice.h"
#include "game/state/GameOptions.h"
#include "game/state/KeyBindings.h"

namespace {

// Built on first use, so phrases can be set even during static initialisation. The index is the
// InputKind value.
std::array<std::map<std::string, std::string>, 3>& Phrases() {
    static std::array<std::map<std::string, std::string>, 3> phrases;
    return phrases;
}

}  // namespace

void ControlPrompts::SetPhrase(InputKind k, const std::string& token, const std::string& text) {
    Phrases()[static_cast<size_t>(k)][token] = text;
    ++generation_;
}

bool ControlPrompts::HasPhrase(InputKind k, const std::string& token) {
    return Phrases()[static_cast<size_t>(k)].count(token) > 0;
}

namespace {

// "[fire]" → the name of the key bound to the action "fire", as a sentence writes it ("Left Shift").
std::string NameKeys(const std::string& phrase) {
    return KeyBindings::ExpandKeys(phrase);
}

}  // namespace

uint64_t ControlPrompts::generation() {
    return generation_ + GameOptions::revision();
}

// One pass from left to right: in "hold {fire}" the brace at 5 closes at 10, the token is "fire",
// and reading resumes at 11. Inserted phrases are not searched for further tokens.
std::string ControlPrompts::Expand(const std::string& text, InputKind k) {
    const auto& phrases = Phrases()[static_cast<size_t>(k)];
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t close = text[i] == '{' ? text.find('}', i + 1) : std::string::npos;
        if (close != std::string::npos) {
            std::string token = text.substr(i + 1, close - i - 1);
            // The mouse looks around by itself unless the options ask for its right button.
            if (token == "look" && k == InputKind::KeyboardMouse && !GameOptions::Load().mouseLookAlways)
                token = "lookWithButton";
            auto it = phrases.find(token);
            if (it != phrases.end()) {
                out += NameKeys(it->second);
                i = close + 1;
                continue;
            }
        }
        // An unknown token loses only its first character to the output here, so a token nested
        // inside it is still found: "{a{fire}" keeps "{a" and replaces "{fire}".
        out += text[i++];
    }
    return out;
}

std::vector<std::string> ControlPrompts::Tokens(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        const size_t close = text.find('}', i + 1);
        // No closing brace after this point means no later token can be complete either.
        if (close == std::string::npos) break;
        out.push_back(text.substr(i + 1, close - i - 1));
    }
    return out;
}

void ControlPrompts::ExplainMissing(const std::vector<std::string>& labels) {
    ControlNotice::Explain(labels);
}

void ControlPrompts::Reset() {
    kind_ = InputKind::Touch;
    for (auto& p : Phrases()) p.clear();
    // Counts on instead of returning to zero, so a label that remembers the old number sees a
    // change.
    ++generation_;
}
