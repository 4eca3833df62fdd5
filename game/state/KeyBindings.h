// The one table from physical keys to the player's actions. Keys are named by their place on the
// keyboard (the front reports scan codes under the names of a US layout: "w", "left shift",
// "space"), so W A S D walk from the same four keys on every layout. Each action holds one key,
// stored under "app.key.<id>"; the arrows also walk while no action holds them. Escape (back and
// pause), Return (confirm), F11 (full screen) and F12 (screenshot) keep their meaning and cannot be
// bound. Everything that turns a key into an action (the input mapper, the HUD's lit buttons, the
// options screen) reads this table.
#pragma once

#include <functional>
#include <string>
#include <vector>

class KeyBindings {
  public:
    struct Action {
        const char* id;          // "fire"; also the tail of its store key
        const char* caption;     // "FIRE", as the options screen lists it
        const char* defaultKey;  // "f"
    };
    // Every action, in the order the options screen lists them.
    static const std::vector<Action>& Actions();
    static const Action* Find(const std::string& actionId);
    static bool Reserved(const std::string& key);

    // The key bound to the action ("" when it has none or the id is unknown).
    static std::string KeyFor(const std::string& actionId);
    // The action the key is bound to, or "" (an arrow with no action on it walks: "moveForward" …).
    static std::string ActionOf(const std::string& key);
    // Every action with its key, as stored (a damaged or doubled entry reads as its default, or as
    // no key when the default is taken).
    static std::vector<std::pair<std::string, std::string>> Current();

    // Binds `key` to the action and stores it at once; an action that held the key takes the
    // action's old one in exchange. False, and nothing changes, for an unknown action or a reserved
    // or unnamed key.
    static bool Rebind(const std::string& actionId, const std::string& key);
    // Every action back to its default key.
    static void ResetToDefaults();

    // How a key reads to the player, upper case ("W", "LEFT SHIFT"). The windowed front sets
    // `keyLabel` to name the character its layout prints on the key (AZERTY shows "Z" for "w").
    static std::string Label(const std::string& key);
    // The same in running text: each word capitalised ("W", "Space", "Left Shift").
    static std::string Name(const std::string& key);
    // Every "[action]" mark in `text` (an action id in square brackets) replaced by the Name of the
    // key bound to it; other brackets are left as they stand.
    static std::string ExpandKeys(const std::string& text);
    static inline std::function<std::string(const std::string&)> keyLabel;
};
