/*
 * Opens, appends and closes the file for every record, so no handle is held between calls, and
 * hands the serialised line back to the caller whether or not the write worked.
 */
#include "platform/backends/local/JsonLinesFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/core/Log.h"

namespace rs {

JsonLinesFile::JsonLinesFile(std::string filePath) : path(std::move(filePath)) {}

std::string JsonLinesFile::Append(const nlohmann::ordered_json& record) {
  std::string line = Dump(record);
  std::FILE* file = std::fopen(path.c_str(), "a");
  bool ok = file != nullptr;
  int err = file ? 0 : errno;
  if (file) {
    ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    if (!ok) err = errno;
    // Closing flushes buffered bytes, so a write error may show up only here; an error already
    // noted from the write keeps its own errno.
    if (std::fclose(file) != 0 && ok) {
      ok = false;
      err = errno;
    }
  }
  if (!ok && !failing) Log::Error("cannot write " + path + ": " + std::strerror(err));
  failing = !ok;
  return line;
}

nlohmann::ordered_json JsonLinesFile::ParamsToJson(const AnalyticsParams& params) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params.Entries()) {
    // The init-capture `&key = key` is there because C++17 lambdas cannot capture a structured
    // binding directly.
    std::visit([&object, &key = key](const auto& v) { object[key] = v; }, value);
  }
  return object;
}

std::string JsonLinesFile::Dump(const nlohmann::ordered_json& record) {
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace rs
