// Readers for the values the data files share beyond plain fields, with the same checked messages
// as DataFile's own ("air.json: levels[0].spawners[1].position[2]: expected a number").
#pragma once

#include <string>

#include "content/Data.h"
#include "engine/core/Math.h"

namespace content {

// A point or size written as [x, y, z]; `at` is where `v` stands in the file.
eng::Vec3 ReadVec3(const DataFile& f, const nlohmann::json& v, const std::string& at);

}  // namespace content
