/*
 * Asks fontconfig for the font files the UI draws with and checks that each answer is a real file.
 * FindUiFonts runs its two lookups through the caller's matcher when there is one, otherwise
 * through a configuration it loads once and frees on return.
 */
#include "app/front/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <optional>

namespace front {

namespace {

std::string MatchIn(FcConfig* config, const std::string& pattern) {
    std::string file;
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!want) return file;
    // Outline faces only: the UI bakes its glyph atlases from the font's curves.
    FcPatternAddBool(want, FC_SCALABLE, FcTrue);
    // Both substitutions have to precede FcFontMatch, which expects a pattern already filled in by
    // the configuration's rules and the defaults.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, want, &result);
    FcChar8* path = nullptr;
    // The path belongs to the found pattern, so it is copied before that pattern is destroyed.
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
    // Built in place, and only without a matcher, so the handle has one owner and a supplied
    // matcher avoids loading a configuration here.
    if (!match) own.emplace();
    for (Face face : {Face{"DejaVu Sans", &out.regular}, Face{"DejaVu Sans:weight=bold", &out.bold}}) {
        std::string file = match         ? match(face.pattern)
                           : own->config ? MatchIn(own->config, face.pattern)
                                         : "";
        std::error_code ec;
        // The error_code form reports a path it cannot examine as false instead of throwing. When
        // the bold face fails, out.regular has already been set.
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
