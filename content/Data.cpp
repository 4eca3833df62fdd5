#include "content/Data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace content {

std::string DataFile::Directory() {
    if (const char* d = std::getenv("MECHSHIFT_DATA"); d && *d) return d;
    // An installed game reads the data installed beside it (PREFIX/bin/mechshift ->
    // PREFIX/share/mechshift/data); a build tree reads the sources' own folder.
    static const std::string installed = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string();
        std::filesystem::path dir = exe.parent_path().parent_path() / "share" / "mechshift" / "data";
        return std::filesystem::exists(dir / "levels.json", ec) ? dir.string() : std::string();
    }();
    if (!installed.empty()) return installed;
    return MECHSHIFT_DATA_DIR;
}

DataFile DataFile::Load(const std::string& name) {
    std::string path = Directory() + "/" + name;
    std::ifstream in(path);
    if (!in) throw DataError(name + ": cannot be read (" + path + ")");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromString(name, ss.str());
}

DataFile DataFile::FromString(const std::string& name, const std::string& text) {
    DataFile f;
    f.name_ = name;
    try {
        f.root_ = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(name + ": not valid JSON: " + e.what());
    }
    return f;
}

void DataFile::Fail(const std::string& where, const std::string& what) const {
    throw DataError(name_ + ": " + where + ": " + what);
}

const nlohmann::json& DataFile::Object(const nlohmann::json& j, const std::string& key,
                                       const std::string& where) const {
    std::string at = where.empty() ? key : where + "." + key;
    if (!j.is_object() || !j.contains(key)) Fail(at, "missing");
    if (!j.at(key).is_object()) Fail(at, "expected an object");
    return j.at(key);
}

const nlohmann::json& DataFile::Array(const nlohmann::json& j, const std::string& key,
                                      const std::string& where) const {
    std::string at = where.empty() ? key : where + "." + key;
    if (!j.is_object() || !j.contains(key)) Fail(at, "missing");
    if (!j.at(key).is_array()) Fail(at, "expected a list");
    return j.at(key);
}

}  // namespace content
