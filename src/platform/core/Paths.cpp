/*
 * Works out the data and asset roots and builds paths beneath them. Each root sits in a static
 * string where empty means undecided: its getter fills it from the environment or a fallback, and
 * later calls reuse it. The setters write the same strings, so passing an empty one makes the next
 * getter choose again.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

#ifndef RUNSHOT_ASSET_DIR
#define RUNSHOT_ASSET_DIR "assets"
#endif

namespace rs {
namespace {
std::string& DataDirSlot() {
  static std::string dir;
  return dir;
}
std::string& AssetDirSlot() {
  static std::string dir;
  return dir;
}
void EnsureDir(const std::string& dir) {
  std::error_code ec;
  // The error_code form reports a filesystem failure instead of throwing, so the caller carries on
  // with the path.
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::Error("cannot create the data directory " + dir + ": " + ec.message());
}
}  // namespace

const std::string& Paths::DataDir() {
  std::string& dir = DataDirSlot();
  if (dir.empty()) {
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      dir = std::string(xdg) + "/runshot";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      dir = std::string(home) + "/.local/share/runshot";
    } else {
      dir = "./runshot-data";
    }
    EnsureDir(dir);
  }
  return dir;
}

const std::string& Paths::DataDirSetting() { return DataDirSlot(); }

void Paths::SetDataDir(const std::string& dir) {
  DataDirSlot() = dir;
  if (!dir.empty()) EnsureDir(dir);
}

const std::string& Paths::AssetDir() {
  std::string& dir = AssetDirSlot();
  if (dir.empty()) {
    const char* env = std::getenv("RUNSHOT_ASSETS");
    dir = env && *env ? env : RUNSHOT_ASSET_DIR;
  }
  return dir;
}

void Paths::SetAssetDir(const std::string& dir) { AssetDirSlot() = dir; }

std::string Paths::InData(const std::string& name) { return DataDir() + "/" + name; }
std::string Paths::InAssets(const std::string& relative) { return AssetDir() + "/" + relative; }

}  // namespace rs
