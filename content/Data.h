// Authored data files (content/data/*.json), read when a scene is built. A missing or malformed file
// or field is a DataError whose message names the file and the field.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace content {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The data files are not there at all (a broken install, a binary moved away from its data): the
// game cannot run, which is not the same as a file whose field is wrong.
class DataMissingError : public DataError {
  public:
    using DataError::DataError;
};

// A loaded data file with checked field access: Field<int>(j, "killTarget") throws
// DataError("levels.json: levels[3].killTarget: expected a number").
class DataFile {
  public:
    // Reads DIR/NAME, where DIR is the data directory (see Directory). A file is parsed once a
    // run: later loads share its tree while the file keeps its size and modification time.
    static DataFile Load(const std::string& name);
    static DataFile FromString(const std::string& name, const std::string& text);
    // $MECHSHIFT_DATA if set, else the data installed beside the executable, else the install
    // prefix's; never the source tree. A DataError naming the folders tried when there is none.
    static std::string Directory();
    // The rule behind Directory(): empty when no folder holds the data, with `tried` listing them.
    static std::string FindDirectory(const std::string& exePath, const char* override,
                                     const std::string& installDir, std::string& tried);

    const std::string& name() const { return name_; }
    const nlohmann::json& root() const { return shared_ ? *shared_ : root_; }

    // `where` is the path of `j` inside the file, used in messages ("levels[3]").
    template <class T>
    T Field(const nlohmann::json& j, const std::string& key, const std::string& where = "") const;
    const nlohmann::json& Object(const nlohmann::json& j, const std::string& key,
                                 const std::string& where = "") const;
    const nlohmann::json& Array(const nlohmann::json& j, const std::string& key,
                                const std::string& where = "") const;
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

  private:
    std::string name_;
    nlohmann::json root_;
    // A file Load has parsed before in this run: its tree, shared with every later Load of it.
    std::shared_ptr<const nlohmann::json> shared_;
};

// A JSON number that T can hold without turning into infinity.
template <class T>
bool NumberFits(const nlohmann::json& v) {
    if (!v.is_number_float()) return true;
    const double d = v.template get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
}

template <class T>
T DataFile::Field(const nlohmann::json& j, const std::string& key, const std::string& where) const {
    std::string at = where.empty() ? key : where + "." + key;
    if (!j.is_object() || !j.contains(key)) Fail(at, "missing");
    const auto& v = j.at(key);
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) Fail(at, "expected true or false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!v.is_number()) Fail(at, "expected a number");
        if constexpr (std::is_integral_v<T>) {
            if (!v.is_number_integer()) Fail(at, "expected a whole number");
            // The reader would wrap a number too large for the field instead of refusing it.
            const bool fits =
                v.is_number_unsigned()
                    ? v.template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                    : v.template get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                          v.template get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max());
            if (!fits)
                Fail(at, "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                             " to " + std::to_string(std::numeric_limits<T>::max()));
        } else {
            if (!NumberFits<T>(v)) Fail(at, "number out of range");
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) Fail(at, "expected a string");
    }
    try {
        return v.get<T>();
    } catch (const std::exception& e) {
        Fail(at, e.what());
    }
}

}  // namespace content
