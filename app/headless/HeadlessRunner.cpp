#include "app/headless/HeadlessRunner.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/bot/Autoplay.h"
#include "app/headless/ErrorLine.h"
#include "app/headless/Script.h"
#include "app/headless/Session.h"
#include "content/Data.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace app {

namespace {

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The demo tells what happens as it goes: scene loads, screens (roots) coming and going, and the
// calls that leave the game (analytics, ads), one short line each.
// Long enough for the demo script to play out: the menus, level 0's set-up and a minute of play.
constexpr double kDemoSeconds = 76.0;
// A bot's run with no --until of its own: longer than any story level's clock, and than a long battle.
constexpr double kAutoplayLimit = 1200.0;

int NarrateTo(std::ostream& out) {
    return eng::Trace::AddSink([&out](const eng::Trace::Json& j) {
        const std::string kind = j.value("kind", "");
        std::string what;
        if (kind == "scene") {
            what = "scene " + j.value("name", "");
        } else if (kind == "activate") {
            std::string path = j.value("path", "");
            // Screens only: roots, not the sparks and shells the guns spawn.
            if (path.find('/') != std::string::npos || path.find("(Clone)") != std::string::npos) return;
            what = path + (j.value("value", false) ? " shown" : " hidden");
        } else if (kind == "event") {
            // The game's own story: level set-up, dialogs, controls; not the per-frame chatter.
            std::string name = j.value("name", "");
            for (const char* noisy :
                 {"NormalizedHealthLeft", "BannerView.", "AdMediation.", "SetRocketButton", "GunBulletsFired",
                  "ConsumePlayerHealth", "CancelWarning"})
                if (name.find(noisy) != std::string::npos) return;
            what = name;
            if (j.contains("args") && !j["args"].empty()) what += " " + j["args"].dump();
        } else if (kind == "analytics" || kind == "ads" || kind == "sdk") {
            eng::Trace::Json rest = j;
            for (const char* k : {"t", "gt", "f", "kind"}) rest.erase(k);
            what = kind + " " + rest.dump();
        } else {
            return;
        }
        out << "  " << Fixed(j.value("t", 0.0), 2) << " s  " << what << "\n";
    });
}

}  // namespace

bool UseFreshDemoProfile(AppOptions& options, std::ostream& out, std::string& error) {
    // The demo plays a first launch: without --data-dir it gets a fresh profile of its own, so it
    // never touches the player's progress and always starts from the consent dialog.
    if (!options.demo || !options.dataDir.empty()) return true;
    std::string tmpl = (std::filesystem::temp_directory_path() / "mechshift-demo-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        error = "--demo: cannot create a profile directory in " + tmpl;
        return false;
    }
    options.dataDir = tmpl;
    out << "demo: a fresh profile in " << tmpl << "\n";
    return true;
}

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // The script is read and checked in full before anything else starts.
    std::optional<ScriptPlayer> player;
    {
        Script script;
        std::string error;
        bool loaded = true;
        if (!options.scriptFile.empty()) {
            loaded = Script::Load(options.scriptFile, script, error);
        } else if (options.demo) {
            loaded = Script::Parse(content::DemoScript(), "demo script", script, error);
        }
        if (!loaded) {
            err << ErrorLine(error);
            return 2;
        }
        if (!script.empty()) player.emplace(std::move(script));
    }
    if (!options.screenshotFile.empty()) {
        err << ErrorLine("--screenshot: needs a window, and this run is headless");
        return 2;
    }

    // The demo with no time limit of its own ends when its script has played out.
    std::optional<double> until = options.until;
    if (options.demo && !until) until = kDemoSeconds;

    AppOptions run = options;
    if (std::string error; !UseFreshDemoProfile(run, out, error)) {
        err << ErrorLine(error);
        return 1;
    }

    int narration = options.demo ? NarrateTo(out) : 0;
    Session session;
    std::string error;
    if (int status = session.Begin(run, error); status != 0) {
        err << ErrorLine(error);
        if (narration) eng::Trace::RemoveSink(narration);
        return status;
    }

    // The bot plays until the level has ended (and a moment after, for the dialog), or the limit.
    std::optional<bot::Autoplay> autoplay;
    if (options.autoplay) {
        bot::Skill skill = bot::Skill::Expert;
        bot::ParseSkill(options.skill, skill);
        autoplay.emplace(skill, session.seed());
        if (!until) until = kAutoplayLimit;
    }

    int frames = 0;
    int status = 0;
    while (!eng::Engine::quitRequested()) {
        if (until && eng::Time::unscaledTimeD() + 1e-9 >= *until) break;
        if (player) player->BeforeFrame();
        if (autoplay) {
            if (auto ago = autoplay->endedAgo(); ago && *ago >= 1.0) break;
            autoplay->BeforeFrame();
        }
        try {
            eng::Engine::Frame(options.dt);
        } catch (const content::DataError& e) {
            // A data file named with its field is bad input, like a bad flag; data not there at all means
            // the game cannot run.
            err << ErrorLine(e.what());
            status = dynamic_cast<const content::DataMissingError*>(&e) ? 1 : 2;
            break;
        } catch (const std::exception& e) {
            err << ErrorLine("a scene failed to build: " + std::string(e.what()));
            status = 1;
            break;
        }
        ++frames;
        if (player && player->failed()) {
            err << ErrorLine(player->error());
            status = 2;
            break;
        }
    }

    std::string scenes;
    for (const auto& s : session.scenesLoaded()) scenes += (scenes.empty() ? "" : ", ") + s;
    const bool quit = eng::Engine::quitRequested();
    out << "mechshift: " << frames << " frames, " << Fixed(eng::Time::timeD(), 2) << " s game time, "
        << Fixed(eng::Time::unscaledTimeD(), 2)
        << " s real time; scenes: " << (scenes.empty() ? "none" : scenes) << "; seed " << session.seed()
        << "; "
        << (status != 0 ? "stopped"
            : quit      ? "quit"
                        : "time limit")
        << "\n";
    if (autoplay) out << autoplay->outcome().Line() << "\n";
    autoplay.reset();
    session.End();
    if (narration) eng::Trace::RemoveSink(narration);
    return status;
}

}  // namespace app
