#include "app/platform/FontLookup.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#define MECHSHIFT_HAS_FONTCONFIG 1
#else
#define MECHSHIFT_HAS_FONTCONFIG 0
#endif

#include <filesystem>
#include <optional>

#include "app/platform/Platform.h"

namespace front {

namespace {

#if MECHSHIFT_HAS_FONTCONFIG

std::string MatchIn(FcConfig* config, const std::string& pattern) {
    std::string file;
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!want) return file;
    // Outline faces only: the UI bakes its glyph atlases from the font's curves.
    FcPatternAddBool(want, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, want, &result);
    FcChar8* path = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(want);
    return file;
}

// A configuration of our own, dropped straight after: the game asks at start and never again, so
// fontconfig's caches need not stay in memory.
struct OwnConfig {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~OwnConfig() {
        if (config) FcConfigDestroy(config);
    }
};

#else
// Where there is no fontconfig (the browser) the bundled faces are all there is.
struct FcConfig;
struct OwnConfig {
    FcConfig* config = nullptr;
};
std::string MatchIn(FcConfig*, const std::string&) {
    return {};
}
#endif

// The bundled face of the same name, shipped with the game's data for machines without fontconfig.
std::string Bundled(const std::string& pattern) {
    std::string dir = platform::BundledFontDir();
    if (dir.empty()) return {};
    std::string file =
        dir + (pattern.find("bold") != std::string::npos ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

}  // namespace

std::string FontconfigMatch(const std::string& pattern) {
    OwnConfig own;
    return own.config ? MatchIn(own.config, pattern) : std::string();
}

bool FindUiFonts(UiFontFiles& out, std::string& error, const FontMatcher& match) {
    struct Face {
        const char* pattern;
        std::string* file;
    };
    std::optional<OwnConfig> own;
    if (!match) own.emplace();
    for (Face face : {Face{"DejaVu Sans", &out.regular}, Face{"DejaVu Sans:weight=bold", &out.bold}}) {
        std::string file = match         ? match(face.pattern)
                           : own->config ? MatchIn(own->config, face.pattern)
                                         : "";
        std::error_code ec;
        if (!match && (file.empty() || !std::filesystem::is_regular_file(file, ec)))
            file = Bundled(face.pattern);
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
            error = std::string("no font found through fontconfig for \"") + face.pattern + "\"" +
                    (file.empty() ? "" : " (it named " + file + ", which is not a file)") +
                    "; install a TrueType font such as DejaVu Sans (fonts-dejavu-core)";
            return false;
        }
        *face.file = file;
    }
    return true;
}

}  // namespace front
