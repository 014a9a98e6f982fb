#pragma once
// The levels seen from above on one picture: `runshot --overview OUT.png [--levels A-B]`
// loads each level asset in turn into the overview scene (a camera, a light and the
// environments), looks down on its whole track from start to the end of its level end
// with a far, narrow camera (nearly without perspective) and lays the pictures out as a
// contact sheet: one tile per level, labelled with its number, the track cut into
// columns side by side (bottom to top, left to right), every level at the same scale.
// A varianted level shows its long section.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/SceneController.h"

namespace rs {

class World;

struct LevelOverviewOptions {
  std::string out;     ///< --overview OUT.png (empty: no overview)
  int firstLevel = 1;  ///< --levels A-B (or --levels N)
  int lastLevel = SceneController::kLastLevelNo;
  bool levelsGiven = false;
};

class LevelOverview {
 public:
  /// The scene the levels are loaded into.
  static constexpr const char* kScene = "LevelOverview";
  /// One column of a tile, in pixels: the window's size while the overview is drawn.
  static constexpr int kColumnWidth = 96;
  static constexpr int kColumnHeight = 480;

  /// Parses the flag at args[i] (and its value) when it is one of the overview's;
  /// advances i past what it used. False with `error` set for a bad value; `known`
  /// says whether the flag was one of these.
  static bool ParseFlag(const std::vector<std::string>& args, size_t& i, LevelOverviewOptions& options, bool& known,
                        std::string& error);

  /// Steps one frame of the world, draws it and reads the picture (RGBA, rows top to bottom).
  using DrawFrame = std::function<bool(std::vector<uint8_t>& rgba, int& width, int& height)>;

  /// Draws every level of the range into the loaded overview scene and writes the
  /// sheet. Returns 0, or 1 when the scene is not the overview's, the picture cannot be
  /// read or written, or a level does not load (its tile stays empty; the sheet is
  /// still written).
  static int Take(World& world, const LevelOverviewOptions& options, const DrawFrame& draw);
};

}  // namespace rs
