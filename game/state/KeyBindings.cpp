/*
 * Builds the table of actions and their keys from the store and answers the lookups in both
 * directions from it. Current rebuilds that table on each call and sorts out unusable or doubled
 * entries, so KeyFor, ActionOf and Rebind all work on the same effective bindings and no cache can
 * go stale. Rebind and ResetToDefaults write to the store, then bump the GameOptions revision.
 */
#include "game/state/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/GameOptions.h"
#include "game/state/SaveKeys.h"

namespace {

std::string StoreKey(const char* id) {
    return std::string(SaveKeys::appKeyPrefix) + id;
}

// A key name as the front makes them: lower case, printable, short.
bool Plausible(const std::string& key) {
    if (key.empty() || key.size() > 32) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        // std::isupper is undefined for a negative char, hence the cast.
        auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f && !std::isupper(u);
    });
}

}  // namespace

const std::vector<KeyBindings::Action>& KeyBindings::Actions() {
    // Row order counts: when two actions are stored with the same usable key, the earlier row
    // keeps it. The ids are part of the store keys, so renaming one loses the player's saved
    // binding.
    static const std::vector<Action> actions = {
        {"moveForward", "FORWARD", "w"},  {"moveBack", "BACK", "s"},  {"moveLeft", "LEFT", "a"},
        {"moveRight", "RIGHT", "d"},      {"fire", "FIRE", "f"},      {"fly", "FLY / LAND", "space"},
        {"rocket", "ROCKET", "r"},        {"pickUp", "PICK UP", "e"}, {"arm", "ARM WEAPONS", "q"},
        {"robot", "ROBOT", "1"},          {"car", "CAR", "2"},        {"flyingCar", "FLYING CAR", "3"},
        {"boost", "BOOST", "left shift"},
    };
    return actions;
}

const KeyBindings::Action* KeyBindings::Find(const std::string& actionId) {
    for (const Action& a : Actions())
        if (actionId == a.id) return &a;
    return nullptr;
}

bool KeyBindings::Reserved(const std::string& key) {
    return key == "escape" || key == "return" || key == "f11" || key == "f12";
}

// Works in two passes. With moveForward damaged and moveBack stored as "w", moveBack keeps "w" and
// moveForward ends with no key, its default being taken. Handing out defaults in the first pass
// would instead let the damaged entry push out the sound one.
std::vector<std::pair<std::string, std::string>> KeyBindings::Current() {
    std::vector<std::pair<std::string, std::string>> table;
    auto taken = [&](const std::string& key) {
        return std::any_of(table.begin(), table.end(), [&](const auto& e) { return e.second == key; });
    };
    std::vector<const Action*> later;
    for (const Action& a : Actions()) {
        std::string key = eng::PlayerPrefs::GetString(StoreKey(a.id), a.defaultKey);
        if (!Plausible(key) || Reserved(key) || taken(key)) {
            // Read every frame: one line per entry and process is enough.
            static std::set<std::string> warned;
            if (warned.insert(StoreKey(a.id) + "=" + key).second)
                eng::Log::Warning("key binding " + StoreKey(a.id) + " is unusable, back to its default");
            key = "";
            later.push_back(&a);
        }
        table.emplace_back(a.id, key);
    }
    // Damaged entries take their defaults once every sound entry has its key.
    for (const Action* a : later) {
        auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == a->id; });
        if (!taken(a->defaultKey)) it->second = a->defaultKey;
    }
    return table;
}

std::string KeyBindings::KeyFor(const std::string& actionId) {
    for (auto& [id, key] : Current())
        if (id == actionId) return key;
    return "";
}

std::string KeyBindings::ActionOf(const std::string& key) {
    // An action without a key has "" in the table, so an empty key would match it.
    if (key.empty()) return "";
    for (auto& [id, k] : Current())
        if (k == key) return id;
    // Reached only when no action holds the key, so an arrow bound to "fire" fires and no longer
    // walks.
    static const std::pair<const char*, const char*> arrows[] = {
        {"up", "moveForward"}, {"down", "moveBack"}, {"left", "moveLeft"}, {"right", "moveRight"}};
    for (auto& [k, id] : arrows)
        if (key == k) return id;
    return "";
}

bool KeyBindings::Rebind(const std::string& actionId, const std::string& key) {
    if (!Find(actionId) || !Plausible(key) || Reserved(key)) return false;
    // The exchange uses the effective keys, defaults included. From the defaults, binding "fire"
    // to "r" stores "f" for "rocket" and then "r" for "fire", so no key ends up on two actions.
    auto table = Current();
    std::string old;
    for (auto& [id, k] : table)
        if (id == actionId) old = k;
    if (old == key) return true;
    for (auto& [id, k] : table)
        if (k == key && id != actionId) eng::PlayerPrefs::SetString(StoreKey(Find(id)->id), old);
    eng::PlayerPrefs::SetString(StoreKey(Find(actionId)->id), key);
    GameOptions::Touch();
    return true;
}

void KeyBindings::ResetToDefaults() {
    // A missing entry reads as "", unlike any default, so it is written out too.
    for (const Action& a : Actions())
        if (eng::PlayerPrefs::GetString(StoreKey(a.id), "") != a.defaultKey)
            eng::PlayerPrefs::SetString(StoreKey(a.id), a.defaultKey);
    GameOptions::Touch();
}

std::string KeyBindings::Label(const std::string& key) {
    if (key.empty()) return "-";
    std::string text = keyLabel ? keyLabel(key) : key;
    // An empty answer from the front falls back to the key's own name.
    if (text.empty()) text = key;
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string KeyBindings::Name(const std::string& key) {
    if (key.empty()) return "-";
    std::string text = keyLabel ? keyLabel(key) : key;
    if (text.empty()) text = key;
    bool start = true;
    for (char& c : text) {
        auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        // Only a space starts a new word: "left shift" becomes "Left Shift".
        start = c == ' ';
    }
    return text;
}

std::string KeyBindings::ExpandKeys(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t close = text[i] == '[' ? text.find(']', i + 1) : std::string::npos;
        if (close != std::string::npos) {
            const std::string id = text.substr(i + 1, close - i - 1);
            // With the default keys "Press [fire]" becomes "Press F", and an action without a key
            // shows as "-". For an unknown id only the bracket itself is copied and the scan goes
            // on right behind it, so "[[fire]" still gives "[F".
            if (Find(id)) {
                out += Name(KeyFor(id));
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}
