/*
 * Loads one JSON document for a table; an absent file returns false without an error line, which
 * tells it apart from a broken one.
 */
#include "platform/assets/AssetTable.h"

#include <filesystem>
#include <fstream>

namespace rs {

bool ReadTableFile(const std::string& path, Json& doc, std::vector<std::string>& errors) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be opened");
    return false;
  }
  try {
    // A failed parse throws before the assignment, leaving doc as it was.
    doc = Json::parse(in);
  } catch (const Json::exception& e) {
    errors.push_back(path + ": not valid JSON: " + e.what());
    return false;
  }
  return true;
}

}  // namespace rs
