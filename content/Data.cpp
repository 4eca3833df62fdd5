#include "content/Data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace content {

namespace {

bool HoldsData(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error_code overload makes an unreadable or absent folder count as false instead of
    // throwing.
    return std::filesystem::is_regular_file(dir / "levels.json", ec);
}

}  // namespace

std::string DataFile::FindDirectory(const std::string& exePath, const char* override,
                                    const std::string& installDir, std::string& tried) {
    tried.clear();
    // An override is taken unchecked, so a wrong folder only shows when a file in it fails to
    // open.
    if (override && *override) return override;
    // Beside the executable first: PREFIX/bin/mechshift reads PREFIX/share/mechshift/data, which is
    // where both an install and the build tree (build/X/app/mechshift) keep it.
    if (!exePath.empty()) {
        std::filesystem::path dir =
            std::filesystem::path(exePath).parent_path().parent_path() / "share" / "mechshift" / "data";
        if (HoldsData(dir)) return dir.string();
        tried = dir.string();
    }
    if (!installDir.empty()) {
        if (HoldsData(installDir)) return installDir;
        tried += (tried.empty() ? "" : " and ") + installDir;
    }
    return {};
}

std::string DataFile::Directory() {
    // Declared before `found`, whose initialiser fills it; both persist, so later calls can still
    // name the folders tried.
    static std::string tried;
    static const std::string found = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // An unreadable link gives an empty path, which skips the folder beside the executable and
        // leaves the installed one.
        return FindDirectory(ec ? std::string() : exe.string(), nullptr, MECHSHIFT_INSTALLED_DATA_DIR, tried);
    }();
    // The variable is read each time: tests point it at folders of their own.
    if (const char* d = std::getenv("MECHSHIFT_DATA"); d && *d) return d;
    // Tested after the variable, so a set MECHSHIFT_DATA works even when the search found nothing.
    if (found.empty())
        throw DataMissingError(
            "the game's data files are missing: looked in " + tried +
            " (reinstall the game, or set MECHSHIFT_DATA to the folder of its data files)");
    return found;
}

DataFile DataFile::Load(const std::string& name) {
    std::string path = Directory() + "/" + name;
    std::ifstream in(path);
    if (!in) throw DataMissingError(name + ": cannot be read (" + path + ")");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromString(name, ss.str());
}

namespace {

// Where the parser is in the file ("levels[3].killTarget"), followed through its callback, so a
// value it cannot read (a number no double holds) is named by its field.
class ParsePath {
  public:
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start:
                frames_.push_back({false, 0, {}});
                break;
            case E::array_start:
                frames_.push_back({true, 0, {}});
                break;
            case E::key:
                if (!frames_.empty() && parsed.is_string()) frames_.back().key = parsed.get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                if (!frames_.empty()) frames_.pop_back();
                [[fallthrough]];
            case E::value:
                if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
                break;
        }
        return true;
    }
    std::string Where() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (f.array)
                out += "[" + std::to_string(f.index) + "]";
            else
                out += (out.empty() ? "" : ".") + f.key;
        }
        return out.empty() ? "(top)" : out;
    }

  private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
    };
    std::vector<Frame> frames_;
};

}  // namespace

DataFile DataFile::FromString(const std::string& name, const std::string& text) {
    DataFile f;
    f.name_ = name;
    auto path = std::make_shared<ParsePath>();
    try {
        f.root_ = nlohmann::json::parse(
            text, [path](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return (*path)(depth, event, parsed);
            });
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(name + ": not valid JSON: " + e.what());
    } catch (const nlohmann::json::exception& e) {
        // "number overflow parsing '1e400'": the value the field could not hold, by its field.
        const std::string what = e.what();
        const size_t open = what.find('\''), close = what.rfind('\'');
        const std::string value =
            open != std::string::npos && close > open ? what.substr(open, close - open + 1) : std::string();
        throw DataError(name + ": " + path->Where() + ": number out of range" +
                        (value.empty() ? std::string() : " (" + value + ")"));
    }
    return f;
}

void DataFile::Fail(const std::string& where, const std::string& what) const {
    throw DataError(name_ + ": " + where + ": " + what);
}

const nlohmann::json& DataFile::Object(const nlohmann::json& j, const std::string& key,
                                       const std::string& where) const {
    std::string at = where.empty() ? key : where + "." + key;
    // Fail never returns, so the lookups below can rely on the key being present.
    if (!j.is_object() || !j.contains(key)) Fail(at, "missing");
    if (!j.at(key).is_object()) Fail(at, "expected an object");
    return j.at(key);
}

// Works as Object does; an empty list passes, and the reference returned points into `j`.
const nlohmann::json& DataFile::Array(const nlohmann::json& j, const std::string& key,
                                      const std::string& where) const {
    std::string at = where.empty() ? key : where + "." + key;
    if (!j.is_object() || !j.contains(key)) Fail(at, "missing");
    if (!j.at(key).is_array()) Fail(at, "expected a list");
    return j.at(key);
}

}  // namespace content
