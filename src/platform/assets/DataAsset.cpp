/*
 * Turns an asset path into parsed JSON for DataAssets::Load, which calls it on a cache miss with
 * the mutex held.
 */
#include "platform/assets/DataAsset.h"

#include "platform/core/TextFile.h"

namespace rs::detail {

bool ReadDataAssetJson(std::string_view assetPath, Json& out, std::string& error) {
  if (!Assets::IsAssetPath(assetPath)) {
    error = "\"" + std::string(assetPath) +
            "\" is not an asset path: names under assets/ separated by '/', without \".json\", \".\" or \"..\"";
    return false;
  }
  const std::string file = Assets::FileOf(assetPath);
  std::string text;
  if (!ReadTextFile(file, text)) {
    error = "no data file \"" + std::string(assetPath) + "\" (there is no file " + file + ")";
    return false;
  }
  // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    error = file + ": not valid JSON";
    return false;
  }
  return true;
}

// Shared by all record types, so loads of different types wait for each other.
std::mutex& DataAssetMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace rs::detail
