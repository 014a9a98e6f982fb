#pragma once
// Checks every data file of an asset tree the way the game loads it: each scene
// (scenes/*.json) and each template (prefabs/**.json, Levels/**.json) is read,
// parsed and checked, then built into a scratch world (wired, never woken, so
// that no game code runs) and taken away again.
#include <string>
#include <vector>

namespace rs {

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
};

}  // namespace rs
