#include "app/headless/Script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace app {

namespace {

// Newline is missing because getline has already removed it; '\r' is here so that files with CRLF
// line ends parse the same.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A '#' opens a comment only at the start of a word, so "Back#2" keeps its index suffix.
std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    return line;
}

// What follows the first `n` words of `s`, trimmed.
std::string AfterWords(const std::string& s, int n) {
    // Spacing inside the rest is kept as written. With fewer than `n` words the index stops at the
    // end and the result is empty.
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
    }
    return Trim(s.substr(i));
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool ParseNumber(const std::string& text, double& v) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod reports a value out of range through errno and never clears it, so an old ERANGE
    // would refuse a good number.
    errno = 0;
    v = std::strtod(begin, &end);
    // The end check refuses trailing text such as "1.5s", and isfinite refuses "inf" and "nan",
    // which strtod accepts.
    return !text.empty() && end != begin && *end == '\0' && errno != ERANGE && std::isfinite(v);
}

// Splits "Name#3" into "Name" and 3; index 0 means no suffix. False when the suffix is not a
// positive number.
bool SplitIndex(const std::string& name, std::string& base, int& index) {
    base = name;
    index = 0;
    // The last '#' counts: "A#b#2" gives base "A#b" and index 2.
    auto hash = name.rfind('#');
    if (hash == std::string::npos) return true;
    std::string digits = name.substr(hash + 1);
    // Six digits at most keep the value within int for atoi, which has no overflow check of its
    // own.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    index = std::atoi(digits.c_str());
    base = name.substr(0, hash);
    return index > 0 && !base.empty();
}

// The axes the game reads; a script setting any other tests nothing.
constexpr const char* kAxes[] = {"Horizontal",     "Vertical",        "Horizontal_Touch",
                                 "Vertical_Touch", "PlaneHorizontal", "PlaneVertical"};

// Keys as the game names them: by their place on a US keyboard, lower case.
bool IsKeyName(std::string key) {
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (key.size() == 1)
        return std::isalnum(static_cast<unsigned char>(key[0])) ||
               std::string("-=[]\\;'`,./#").find(key[0]) != std::string::npos;
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
        const int n = std::atoi(key.c_str() + 1);
        return key.find_first_not_of("0123456789", 1) == std::string::npos && n >= 1 && n <= 24;
    }
    static const char* const kNamed[] = {
        "escape",     "return",    "space",      "tab",      "backspace", "capslock",   "printscreen",
        "scrolllock", "pause",     "insert",     "home",     "pageup",    "delete",     "end",
        "pagedown",   "up",        "down",       "left",     "right",     "numlock",    "application",
        "menu",       "left ctrl", "left shift", "left alt", "left gui",  "right ctrl", "right shift",
        "right alt",  "right gui", "keypad /",   "keypad *", "keypad -",  "keypad +",   "keypad enter",
        "keypad .",   "keypad 0",  "keypad 1",   "keypad 2", "keypad 3",  "keypad 4",   "keypad 5",
        "keypad 6",   "keypad 7",  "keypad 8",   "keypad 9"};
    for (const char* k : kNamed)
        if (key == k) return true;
    return false;
}

std::string CommandText(const ScriptCommand& c) {
    std::string s = c.verb;
    for (auto& a : c.args) s += " " + a;
    return s;
}

}  // namespace

bool Script::Parse(const std::string& text, const std::string& sourceName, Script& out, std::string& error) {
    out.commands_.clear();
    out.sourceName_ = sourceName;
    std::istringstream in(text);
    int lineNo = 0;
    std::string raw;
    int segment = 0;
    auto fail = [&](const std::string& reason) {
        error = sourceName + ":" + std::to_string(lineNo) + ": " + reason;
        out.commands_.clear();
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        std::vector<std::string> w = Words(line);
        if (w[0] != "at") return fail("expected 'at SECONDS COMMAND', got '" + w[0] + "'");
        if (w.size() < 2) return fail("missing SECONDS after 'at'");
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!ParseNumber(w[1], cmd.at)) return fail("'" + w[1] + "' is not a number of seconds");
        if (cmd.at < 0) return fail("time " + w[1] + " is negative");
        if (w.size() < 3) return fail("missing command after 'at " + w[1] + "'");
        cmd.verb = w[2];
        std::vector<std::string> args(w.begin() + 3, w.end());
        const std::string& v = cmd.verb;
        if (v == "click" || v == "press" || v == "release") {
            // The name is the rest of the line, so object names with spaces work.
            std::string name = AfterWords(line, 3);
            if (name.empty()) return fail("'" + v + "' needs a button name");
            std::string base;
            int index = 0;
            if (!SplitIndex(name, base, index))
                return fail("bad index in '" + name + "' (expected NAME#1, NAME#2, ...)");
            cmd.args = {name};
        } else if (v == "axis") {
            if (args.size() != 2) return fail("'axis' needs AXIS VALUE");
            double value = 0;
            if (!ParseNumber(args[1], value)) return fail("axis value '" + args[1] + "' is not a number");
            if (std::find_if(std::begin(kAxes), std::end(kAxes),
                             [&](const char* a) { return args[0] == a; }) == std::end(kAxes))
                return fail("unknown axis '" + args[0] +
                            "' (the game reads Horizontal, Vertical, Horizontal_Touch, Vertical_Touch, "
                            "PlaneHorizontal and PlaneVertical)");
            cmd.args = args;
        } else if (v == "key") {
            // A key's name may be two words ("left shift"); the last word is down or up.
            if (args.size() < 2 || (args.back() != "down" && args.back() != "up"))
                return fail("'key' needs KEY down|up");
            const std::string rest = AfterWords(line, 3);
            const std::string key = Trim(rest.substr(0, rest.size() - args.back().size()));
            if (!IsKeyName(key))
                return fail("unknown key '" + key +
                            "' (keys are named as on a US keyboard: a, 1, space, "
                            "escape, left shift, f1, ...)");
            cmd.args = {key, args.back()};
        } else if (v == "ad") {
            bool ok = (args.size() == 1 && (args[0] == "complete" || args[0] == "close")) ||
                      (args.size() == 2 && args[0] == "available" && (args[1] == "0" || args[1] == "1"));
            if (!ok) return fail("'ad' needs complete, close, or available 0|1");
            cmd.args = args;
        } else if (v == "wait") {
            std::string name = AfterWords(line, 3);
            // A last word that looks like a number is the time limit, not part of the name.
            const std::string& last = w.back();
            const bool limited = w.size() > 4 && last.find_first_of("0123456789+-.") == 0;
            if (limited) {
                if (!ParseNumber(last, cmd.timeout))
                    return fail("wait time '" + last + "' is not a number of seconds");
                if (cmd.timeout <= 0) return fail("wait time " + last + " must be above 0");
                name = Trim(name.substr(0, name.size() - last.size()));
            }
            if (name.empty()) return fail("'wait' needs a button name");
            std::string base;
            int index = 0;
            if (!SplitIndex(name, base, index))
                return fail("bad index in '" + name + "' (expected NAME#1, NAME#2, ...)");
            cmd.args = {name};
            if (limited) cmd.args.push_back(last);
        } else if (v == "quit") {
            if (!args.empty()) return fail("'quit' takes no arguments");
        } else {
            return fail("unknown command '" + v + "'");
        }
        cmd.segment = segment;
        // The lines below count their time from the moment the wait matched.
        if (v == "wait") ++segment;
        out.commands_.push_back(std::move(cmd));
    }
    // A wait holds everything below it, so it comes after every line above it, whatever its time.
    std::stable_sort(out.commands_.begin(), out.commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) {
                         if (a.segment != b.segment) return a.segment < b.segment;
                         const bool aWaits = a.verb == "wait", bWaits = b.verb == "wait";
                         if (aWaits != bWaits) return bWaits;
                         return a.at < b.at;
                     });
    return true;
}

bool Script::Load(const std::string& path, Script& out, std::string& error) {
    // A directory opens like a file here and reads as nothing: it would run as an empty script.
    std::error_code ec;
    // The error_code form does not throw; a path that does not exist gives false and is reported
    // by the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a directory, not a script file";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot read the script: " + std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    // An empty file is a valid script; anything else that yields no characters failed to read.
    if (f.peek() != std::ifstream::traits_type::eof() && !(s << f.rdbuf())) {
        error = path + ": cannot read the script";
        return false;
    }
    // peek can also give end-of-file because the first read failed; the bad bit tells that apart
    // from an empty file.
    if (f.bad()) {
        error = path + ": cannot read the script";
        return false;
    }
    return Parse(s.str(), path, out, error);
}

// Finds an active button by object name, full path or label. Returns null with `error` set when
// nothing matches, when several match without a #N, or when N is too high.
eng::Button* FindScriptButton(const std::string& name, std::string& error) {
    std::string base;
    int index = 0;
    if (!SplitIndex(name, base, index)) {
        error = "bad index in '" + name + "'";
        return nullptr;
    }
    std::vector<eng::Button*> matches;
    // Matches are gathered in the order of ActiveButtons, and #N counts in that order. A button is
    // added once, even if both its name and a label match.
    for (eng::Button* b : eng::Button::ActiveButtons()) {
        eng::GameObject* go = b->gameObject();
        bool hit = go && (go->name == base || go->path() == base);
        if (!hit)
            for (const std::string& label : b->Labels())
                if (label == base) {
                    hit = true;
                    break;
                }
        if (hit) matches.push_back(b);
    }
    if (matches.empty()) {
        error = "no active button matches '" + base + "'";
        return nullptr;
    }
    if (index == 0) {
        if (matches.size() == 1) return matches[0];
        error = std::to_string(matches.size()) + " active buttons match '" + base + "' (" +
                matches[0]->gameObject()->path() + ", " + matches[1]->gameObject()->path() +
                (matches.size() > 2 ? ", ..." : "") + "); pick one with #N";
        return nullptr;
    }
    if (static_cast<size_t>(index) > matches.size()) {
        error = "'" + name + "' asks for match " + std::to_string(index) + " but only " +
                std::to_string(matches.size()) + " active button" + (matches.size() == 1 ? "" : "s") +
                " match";
        return nullptr;
    }
    // The suffix counts from 1: "Back#2" is matches[1].
    return matches[static_cast<size_t>(index) - 1];
}

struct ScriptPlayer::State {
    Script script;
    eng::NamedLabels labels;  // the binding labels it presses, checked once the game's scene is built
    // Index of the first command not yet passed; it equals the command count when the script has
    // played out.
    size_t next = 0;
    // Empty means no failure. Once set, neither RunDue nor BeforeFrame goes any further.
    std::string error;
    double segmentStart = 0;  // unscaled time the current stretch counts from
    // True while the command at `next` is a wait that has started; waitStart has a meaning only
    // then.
    bool waiting = false;
    double waitStart = 0;

    // Runs as many commands as are due in one call, so several lines with the same time act in the
    // same frame.
    void RunDue() {
        const auto& cmds = script.commands();
        // The clock has already advanced for this frame; the tolerance absorbs the rounding of
        // summed frame times (60 frames of 1/60 s fall a hair short of 1.0).
        const double clock = eng::Time::unscaledTimeD();
        // The tolerance decides what is due, but waits and segments are timed from `clock` itself,
        // so it does not add up from wait to wait.
        const double now = clock + 1e-6;
        while (error.empty() && next < cmds.size() && segmentStart + cmds[next].at <= now) {
            const ScriptCommand& c = cmds[next];
            if (c.verb != "wait") {
                // `next` moves on before the command runs, so a command that fails is not tried
                // again. If it was the last one, finished() and failed() are both true.
                Run(cmds[next++]);
                continue;
            }
            // It starts when its time has come and the lines above it have run.
            if (!waiting) {
                waiting = true;
                waitStart = clock;
            }
            std::string why;
            eng::Button* b = FindScriptButton(c.args[0], why);
            if (b && b->IsInteractable()) {
                TraceCommand(c);
                waiting = false;
                // If the wait matches at 12.4 s, a line "at 1" below it is due at 13.4 s. The loop
                // goes on, so a line "at 0" runs in this same frame.
                segmentStart = clock;
                ++next;
                continue;
            }
            // With no button found, `why` already holds the reason from FindScriptButton. An
            // ambiguous name counts as not found and is tried again on later frames.
            if (b) why = "'" + c.args[0] + "' is active but not interactable";
            if (clock - waitStart + 1e-6 >= c.timeout) {
                // The stream prints 5 as "5", where std::to_string would print "5.000000".
                std::ostringstream limit;
                limit << c.timeout;
                Fail(c, "nothing to press after " + limit.str() + " s: " + why);
            }
            // `next` stays on the wait, which holds back the commands below it until a later frame
            // looks again.
            break;
        }
    }

    // Other commands are traced before they run, even if they then fail; a wait is traced when it
    // matches, so one that times out leaves no record here.
    void TraceCommand(const ScriptCommand& c) {
        if (!eng::Trace::Enabled()) return;
        eng::Trace::Json j;
        j["line"] = c.line;
        j["command"] = CommandText(c);
        eng::Trace::Emit("script", std::move(j));
    }

    void Fail(const ScriptCommand& c, const std::string& reason) {
        error = script.sourceName() + ":" + std::to_string(c.line) + ": " + CommandText(c) + ": " + reason;
    }

    // A missing or ambiguous button and a refused ad command end the script through Fail. A button
    // that is not interactable is only logged, and playback goes on.
    void Run(const ScriptCommand& c) {
        TraceCommand(c);
        try {
            if (c.verb == "click" || c.verb == "press" || c.verb == "release") {
                std::string why;
                eng::Button* b = FindScriptButton(c.args[0], why);
                if (!b) return Fail(c, why);
                bool taken = c.verb == "click"   ? b->Click()
                             : c.verb == "press" ? b->PointerDown()
                                                 : b->PointerUp();
                if (!taken)
                    eng::Log::Info("script line " + std::to_string(c.line) + ": " + CommandText(c) +
                                   " ignored: the button is not interactable");
            } else if (c.verb == "axis") {
                // Parse has already checked this text with ParseNumber, so the conversion needs no
                // error handling.
                eng::Input::SetAxis(c.args[0], static_cast<float>(std::strtod(c.args[1].c_str(), nullptr)));
            } else if (c.verb == "key") {
                eng::Input::SetKey(c.args[0], c.args[1] == "down");
            } else if (c.verb == "ad") {
                std::string why;
                if (!eng::Commands::Dispatch("ad", c.args, why)) return Fail(c, why);
            } else if (c.verb == "quit") {
                eng::Engine::Quit();
            }
        } catch (const std::exception& e) {
            // The game's own failure inside a handler, not the script's: logged like any callback error.
            eng::Log::Error("script line " + std::to_string(c.line) + ": " + CommandText(c) + ": " +
                            e.what());
        }
    }
};

ScriptPlayer::ScriptPlayer(Script script) : state_(std::make_shared<State>()) {
    state_->script = std::move(script);
    for (const ScriptCommand& c : state_->script.commands()) {
        if (c.verb != "click" && c.verb != "press" && c.verb != "release" && c.verb != "wait") continue;
        std::string base;
        int index = 0;
        if (!c.args.empty() && SplitIndex(c.args[0], base, index) && eng::Button::LooksLikeLabel(base))
            state_->labels.Add(base, state_->script.sourceName() + ":" + std::to_string(c.line));
    }
}

ScriptPlayer::~ScriptPlayer() = default;

// The commands run inside the coming frame, not during this call, so a failure shows in failed()
// after Engine::Frame.
void ScriptPlayer::BeforeFrame() {
    if (finished() || failed()) return;
    // A weak pointer lets the callback do nothing if the player is destroyed first; once locked,
    // it keeps State alive until RunDue returns.
    std::weak_ptr<State> weak = state_;
    eng::Engine::PostUi([weak] {
        if (auto s = weak.lock()) s->RunDue();
    });
}

bool ScriptPlayer::failed() const {
    return !state_->error.empty();
}
const std::string& ScriptPlayer::error() const {
    return state_->error;
}
// A pending wait counts as unfinished; a script with no commands is finished from the start.
bool ScriptPlayer::finished() const {
    return state_->next >= state_->script.commands().size();
}

}  // namespace app
