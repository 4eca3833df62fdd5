// Timed input scripts for headless runs, tests and the demo (format: docs/script-format.md).
// Parsing finds every malformed line before the first frame; names are resolved when a command's
// time comes, because the objects exist only then.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Button;
}

namespace app {

struct ScriptCommand {
    int line = 0;      // 1-based line in the source
    double at = 0.0;   // seconds of unscaled time since the start, or since the last wait matched
    std::string verb;  // click press release axis key ad quit wait
    std::vector<std::string> args;
    int segment = 0;        // how many waits come before it in the file
    double timeout = 60.0;  // wait: seconds of unscaled time before it gives up
};

class Script {
  public:
    // False with `error` set to "SOURCE:LINE: reason".
    static bool Parse(const std::string& text, const std::string& sourceName, Script& out,
                      std::string& error);
    static bool Load(const std::string& path, Script& out, std::string& error);

    // In the order they run: the stretches between waits in file order, each by time (file order
    // among equal times), its wait last.
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    const std::string& sourceName() const { return sourceName_; }
    bool empty() const { return commands_.empty(); }

  private:
    std::vector<ScriptCommand> commands_;
    std::string sourceName_;
};

// Plays a script against the running game. Call BeforeFrame() before every eng::Engine::Frame: the
// commands due by the end of that frame's clock step run in its UI and input step, in order.
// After a failure nothing more runs, and error() says which line failed and why.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(Script script);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    void BeforeFrame();
    bool failed() const;
    const std::string& error() const;
    bool finished() const;  // every command has run

  private:
    struct State;
    std::shared_ptr<State> state_;
};

// The active button a script NAME means: a unique object name, a "/"-separated path from a scene
// root, or the "Class.Operation" label of one of its bindings; "#N" picks the N-th of several in
// hierarchy order. Null with `error` set when nothing or more than one matches.
eng::Button* FindScriptButton(const std::string& name, std::string& error);

}  // namespace app
