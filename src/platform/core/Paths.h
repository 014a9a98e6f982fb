#pragma once
// Where the game keeps its files.
#include <string>

namespace rs {

class Paths {
 public:
  /// The data directory: set explicitly, else $XDG_DATA_HOME/runshot, else ~/.local/share/runshot.
  /// Created on first use.
  static const std::string& DataDir();
  /// Overrides the data directory (the --data-dir flag, tests).
  static void SetDataDir(const std::string& dir);
  /// What SetDataDir (or a first DataDir()) left, without working out a default: empty
  /// while neither has happened. SetDataDir with it puts things back as they were.
  static const std::string& DataDirSetting();
  /// Root of the asset tree (assets/ in the source tree unless RUNSHOT_ASSETS is set).
  static const std::string& AssetDir();
  static void SetAssetDir(const std::string& dir);
  /// DataDir() + "/" + name.
  static std::string InData(const std::string& name);
  /// AssetDir() + "/" + relative.
  static std::string InAssets(const std::string& relative);
};

}  // namespace rs
