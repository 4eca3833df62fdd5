/*
 * Holds the latest axis values and the held state of buttons and keys, and turns changes of held
 * state into down and up edges. Edges last until EndFrame, so it has to run after the frame's
 * readers, or they would miss presses. Key names are lowercased on the way in and on lookup, while
 * axis and button names must match exactly.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace eng {

namespace {
struct Switch {
    bool held = false;
    bool down = false;  // edges since the last EndFrame
    bool up = false;
};
struct State {
    std::map<std::string, float> axes;
    std::map<std::string, Switch> buttons;
    std::map<std::string, Switch> keys;
    bool axesHeld = false;
};
State& S() {
    static State s;
    return s;
}
std::string KeyName(const std::string& name) {
    std::string k = name;
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
    return k;
}
const Switch* Lookup(const std::map<std::string, Switch>& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}
void Set(std::map<std::string, Switch>& m, const std::string& name, bool held) {
    Switch& s = m[name];
    // Only a change makes an edge, so reporting a held key again does not repeat its down edge. A
    // press and release within one frame sets both edges and leaves `held` false, so a quick tap
    // is still seen.
    if (s.held == held) return;
    s.held = held;
    (held ? s.down : s.up) = true;
}
void ClearEdges(std::map<std::string, Switch>& m) {
    for (auto& [name, s] : m) s.down = s.up = false;
}
}  // namespace

float Input::GetAxis(const std::string& name) {
    // The stored values are kept and SetAxis still writes them, so the current value shows again
    // once the hold ends.
    if (S().axesHeld) return 0.f;
    auto it = S().axes.find(name);
    return it == S().axes.end() ? 0.f : it->second;
}

void Input::SetAxis(const std::string& name, float value) {
    S().axes[name] = value == value ? value : 0.f;  // a NaN from a broken feeder must not spread
}

bool Input::GetButton(const std::string& name) {
    const Switch* s = Lookup(S().buttons, name);
    return s && s->held;
}
bool Input::GetButtonDown(const std::string& name) {
    const Switch* s = Lookup(S().buttons, name);
    return s && s->down;
}
bool Input::GetButtonUp(const std::string& name) {
    const Switch* s = Lookup(S().buttons, name);
    return s && s->up;
}
void Input::SetButton(const std::string& name, bool held) {
    Set(S().buttons, name, held);
}

bool Input::GetKey(const std::string& name) {
    const Switch* s = Lookup(S().keys, KeyName(name));
    return s && s->held;
}
bool Input::GetKeyDown(const std::string& name) {
    const Switch* s = Lookup(S().keys, KeyName(name));
    return s && s->down;
}
bool Input::GetKeyUp(const std::string& name) {
    const Switch* s = Lookup(S().keys, KeyName(name));
    return s && s->up;
}
void Input::SetKey(const std::string& name, bool held) {
    Set(S().keys, KeyName(name), held);
}

bool Input::anyKey() {
    for (auto& [name, s] : S().keys)
        if (s.held) return true;
    return false;
}

std::vector<std::string> Input::KeysDown() {
    std::vector<std::string> keys;
    // Names come out lowercased and sorted, as the map stores them.
    for (auto& [name, s] : S().keys)
        if (s.down) keys.push_back(name);
    return keys;
}

void Input::EndFrame() {
    ClearEdges(S().buttons);
    ClearEdges(S().keys);
}

void Input::HoldAxes(bool held) {
    S().axesHeld = held;
}

bool Input::axesHeld() {
    return S().axesHeld;
}

void Input::ResetSceneInputs() {
    S().axes.clear();
    // A button held at this point gives no up edge, and reporting it held again counts as a new
    // press. Keys are left alone, so one held across the reset stays held without a second down
    // edge.
    S().buttons.clear();
    S().axesHeld = false;
}

void Input::Reset() {
    // Unlike ResetSceneInputs, this forgets the keys too.
    S() = State{};
}

}  // namespace eng
