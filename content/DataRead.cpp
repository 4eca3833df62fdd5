/*
 * Converts a three-element JSON array to a vector, reporting the first bad element by its index.
 */
#include "content/DataRead.h"

namespace content {

eng::Vec3 ReadVec3(const DataFile& f, const nlohmann::json& v, const std::string& at) {
    if (!v.is_array() || v.size() != 3) f.Fail(at, "expected a list of three numbers");
    eng::Vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) f.Fail(at + "[" + std::to_string(i) + "]", "expected a number");
        // Checked before narrowing: 1e39 is a finite double but exceeds float's maximum, about
        // 3.4e38.
        if (!NumberFits<float>(v[i])) f.Fail(at + "[" + std::to_string(i) + "]", "number out of range");
        out[i] = v[i].get<float>();
    }
    return out;
}

}  // namespace content
