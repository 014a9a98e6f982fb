#pragma once
// The JSON value type of the data files: members keep the order of the file, so
// that errors are reported in file order and files are written back in the
// order their fields are declared.
#include <nlohmann/json.hpp>

namespace rs {

using Json = nlohmann::ordered_json;

}  // namespace rs
