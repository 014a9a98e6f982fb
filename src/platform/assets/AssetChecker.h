#pragma once
// Checks every data file of an asset tree the way the game loads it: each scene
// (scenes/*.json) and each template (prefabs/**.json, Levels/**.json) is read,
// parsed and checked, then built into a scratch world (wired, never woken, so
// that no game code runs) and taken away again.
#include <functional>
#include <string>
#include <vector>

namespace rs {

class GameObject;

class AssetChecker {
 public:
  struct Report {
    /// Files checked.
    int files = 0;
    /// One line per bad file: "<file>: <json pointer>: <what>".
    std::vector<std::string> errors;
  };

  /// Checks the asset tree at `assetDir`. The asset directory and the template cache
  /// are restored afterwards.
  static Report Check(const std::string& assetDir);

  /// A check of a data file that is not a scene or template (sounds, physics
  /// layers): reads it under `assetDir` and appends one line per fault.
  using FileCheck = std::function<void(const std::string& assetDir, std::vector<std::string>& errors)>;
  /// Adds a file check to every Check run; the owners of such files register theirs.
  static void AddFileCheck(std::string relativePath, FileCheck check);

  /// A check of what a scene or template holds once built (wired, never woken):
  /// given the file's name as messages show it and the built roots, it appends one
  /// line per fault ("<file>: <object path>: <what>").
  using ObjectCheck = std::function<void(const std::string& file, const std::vector<GameObject*>& roots,
                                         std::vector<std::string>& errors)>;
  /// Adds an object check to every Check run; component owners register theirs.
  static void AddObjectCheck(ObjectCheck check);
};

/// Registers an object check at start-up.
struct AssetObjectCheckRegistrar {
  explicit AssetObjectCheckRegistrar(AssetChecker::ObjectCheck check) { AssetChecker::AddObjectCheck(std::move(check)); }
};

/// Registers a file check at start-up: RS_ASSET_FILE_CHECK("audio/sounds.json", fn).
struct AssetFileCheckRegistrar {
  AssetFileCheckRegistrar(std::string relativePath, AssetChecker::FileCheck check) {
    AssetChecker::AddFileCheck(std::move(relativePath), std::move(check));
  }
};

}  // namespace rs
