// Finds the files of the UI's two faces (regular and bold) through fontconfig, so the game finds its
// font on any desktop rather than at one distribution's path.
#pragma once

#include <functional>
#include <string>

namespace front {

struct UiFontFiles {
    std::string regular, bold;
};

// A fontconfig pattern ("DejaVu Sans:weight=bold") to the file of the best installed match; empty
// when fontconfig knows no font at all.
using FontMatcher = std::function<std::string(const std::string& pattern)>;
std::string FontconfigMatch(const std::string& pattern);

// DejaVu Sans, the face the UI is laid out for, or the closest sans-serif face fontconfig offers.
// False with `error` saying what was looked for and how to get a font when nothing usable is found.
// Without `match`, fontconfig answers both lookups from one loading of its configuration.
bool FindUiFonts(UiFontFiles& out, std::string& error, const FontMatcher& match = {});

}  // namespace front
