#include "app/front/LogHeader.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <LinearMath/btScalar.h>
#include <SDL.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>

#include "app/front/GlWindow.h"
#include "app/platform/GlApi.h"
#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

namespace front {

namespace {

std::string Text(const GLubyte* s) {
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace

void LogStartHeader(const std::string& logPath) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &tm);
    eng::Log::Line("Mechshift ", MECHSHIFT_VERSION, " started ", stamp, " (pid ", getpid(), ")");

    std::string data;
    // A failure to find the data folder becomes the text of the line, so the header is still
    // logged.
    try {
        data = content::DataFile::Directory();
    } catch (const content::DataError& e) {
        data = e.what();
    }
    std::string saves = eng::PlayerPrefs::DataDir().empty() ? "kept in memory" : eng::PlayerPrefs::DataDir();
    eng::Log::Line("folders: data files ", data, "; saved progress ", saves, "; log ",
                   logPath.empty() ? "none" : logPath);

    SDL_version built, linked;
    // The macro gives the version of the headers compiled against, while SDL_GetVersion asks the
    // library loaded at run time; the two can differ.
    SDL_VERSION(&built);
    SDL_GetVersion(&linked);
    // Bullet packs its version into one number: 325 is printed as 3.25.
    int bullet = btGetVersion();
    eng::Log::Line("libraries: SDL ", int(linked.major), ".", int(linked.minor), ".", int(linked.patch),
                   " (built with ", int(built.major), ".", int(built.minor), ".", int(built.patch),
                   "), SQLite ", sqlite3_libversion(), ", Bullet ", bullet / 100, ".", bullet % 100);
}

void LogDisplayHeader(const GlWindow& window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    eng::Log::Line("display: video driver ", driver ? driver : "none", ", renderer ", window.renderer(), ", ",
                   platform::GlApiName(), " ", platform::GlVersion() / 10, ".", platform::GlVersion() % 10,
                   " (", Text(glGetString(GL_VERSION)), ")", ", window ", window.width(), "x",
                   window.height(), " (", window.pixelWidth(), "x", window.pixelHeight(), " pixels)");
}

void LogAudioHeader() {
    ALCcontext* ctx = alcGetCurrentContext();
    ALCdevice* dev = ctx ? alcGetContextsDevice(ctx) : nullptr;
    // Without a current context dev stays null, so the AL strings below are only asked for when a
    // context exists.
    if (!dev) {
        eng::Log::Line("audio: none, the game runs silent");
        return;
    }
    const char* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    const ALchar* version = alGetString(AL_VERSION);
    const ALchar* renderer = alGetString(AL_RENDERER);
    eng::Log::Line("audio: OpenAL ", version ? version : "unknown", " (", renderer ? renderer : "unknown",
                   ") on ", name ? name : "the default device");
}

}  // namespace front
