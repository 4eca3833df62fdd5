// Where the game finds its data files: beside the executable or under the install prefix, never in
// the source tree it was built from, and a clear error when a moved binary has none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/Data.h"

namespace fs = std::filesystem;

namespace {

struct Layout {
    fs::path root;
    Layout() : root(fs::temp_directory_path() / ("mechshift-datadir-" + std::to_string(getpid()))) {
        fs::remove_all(root);
    }
    ~Layout() { fs::remove_all(root); }
    fs::path DataAt(const std::string& rel) {
        fs::create_directories(root / rel);
        std::ofstream(root / rel / "levels.json") << "{}";
        return root / rel;
    }
};

}  // namespace

TEST(DataDirectory, FoundBesideTheExecutableThenUnderThePrefix) {
    struct Case {
        const char* what;
        const char* dataAt;    // folder below the layout's root holding levels.json, or nullptr
        const char* install;   // install folder below the root, or nullptr
        const char* expected;  // below the root, or "" for none
    } cases[] = {
        {"installed beside", "prefix/share/mechshift/data", nullptr, "prefix/share/mechshift/data"},
        {"beside wins over prefix", "prefix/share/mechshift/data", "usr/share/mechshift/data",
         "prefix/share/mechshift/data"},
        {"moved binary falls back to the prefix", nullptr, "usr/share/mechshift/data",
         "usr/share/mechshift/data"},
        {"moved binary with nothing installed", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        if (c.dataAt) l.DataAt(c.dataAt);
        std::string install;
        if (c.install)
            install = l.DataAt(c.install).string();
        else
            install = (l.root / "nowhere").string();
        std::string tried;
        std::string found = content::DataFile::FindDirectory((l.root / "prefix/bin/mechshift").string(),
                                                             nullptr, install, tried);
        if (*c.expected) {
            EXPECT_EQ(found, (l.root / c.expected).string());
        } else {
            EXPECT_EQ(found, "");
            // The error can say where it looked.
            EXPECT_NE(tried.find((l.root / "prefix/share/mechshift/data").string()), std::string::npos);
            EXPECT_NE(tried.find(install), std::string::npos);
        }
    }
}

TEST(DataDirectory, TheVariableOverridesAndTheBuildTreeIsLaidOutAsInstalled) {
    std::string tried;
    EXPECT_EQ(content::DataFile::FindDirectory("/opt/x/bin/mechshift", "/some/data", "", tried),
              "/some/data");
    // This test binary reads the copy beside it, not the sources' folder.
    unsetenv("MECHSHIFT_DATA");
    std::string dir = content::DataFile::Directory();
    EXPECT_EQ(fs::path(dir).filename(), "data");
    EXPECT_NE(fs::weakly_canonical(dir), fs::weakly_canonical(MECHSHIFT_SOURCE_DIR "/content/data")) << dir;
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / "levels.json"));
}

// A scene build reads the same files every time: each is parsed once, and read again only once it
// changed on disk (a test writing a file of its own, a player editing one).
TEST(DataDirectory, AFileIsParsedOnceAndReadAgainWhenItChanges) {
    Layout l;
    const fs::path dir = l.DataAt("data");
    setenv("MECHSHIFT_DATA", dir.c_str(), 1);
    std::ofstream(dir / "sample.json") << R"({"waves": 3})";
    const content::DataFile first = content::DataFile::Load("sample.json");
    const content::DataFile second = content::DataFile::Load("sample.json");
    EXPECT_EQ(&first.root(), &second.root()) << "the second load parsed the file again";
    EXPECT_EQ(second.Field<int>(second.root(), "waves"), 3);

    std::ofstream(dir / "sample.json") << R"({"waves": 12, "more": true})";
    const content::DataFile changed = content::DataFile::Load("sample.json");
    EXPECT_EQ(changed.Field<int>(changed.root(), "waves"), 12);
    EXPECT_EQ(first.Field<int>(first.root(), "waves"), 3) << "a loaded file changed under its reader";

    std::ofstream(dir / "sample.json") << R"({"waves": )";
    EXPECT_THROW(content::DataFile::Load("sample.json"), content::DataError);
    unsetenv("MECHSHIFT_DATA");
}
