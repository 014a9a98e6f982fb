#pragma once
// A file of records, one compact JSON object a line, appended to as records
// arrive. A failed write is logged once, and again only after a success.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsParams.h"

namespace rs {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::string path);

  /// Appends one record as a line; returns the line written (without newline),
  /// also when the file could not be written.
  std::string Append(const nlohmann::ordered_json& record);
  /// Path of the file.
  const std::string& Path() const { return path; }

  /// Parameters as a JSON object in their order (strings, integers, floats).
  static nlohmann::ordered_json ParamsToJson(const AnalyticsParams& params);
  /// A compact line; text that is not valid UTF-8 is replaced, never thrown on.
  static std::string Dump(const nlohmann::ordered_json& record);

 private:
  std::string path;
  bool failing = false;
};

}  // namespace rs
