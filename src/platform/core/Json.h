#pragma once
// The JSON value type of the data files: members keep the order of the file, so
// that errors are reported in file order and files are written back in the
// order their fields are declared.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rs {

using Json = nlohmann::ordered_json;

/// A name as error lines show it: in double quotes, escaped as JSON writes strings
/// (bytes that are not UTF-8 become U+FFFD), so that any text reads unambiguously.
inline std::string Quoted(std::string_view s) {
  return Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace rs
