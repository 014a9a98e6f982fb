#pragma once
// Display quality: three levels, numbered 1 (Low), 2 (Medium) and 3 (High), each
// with a render scale (the 3-D scene is drawn at that fraction of the screen's
// pixels and scaled up; widgets stay sharp), multisampling and shadows. A
// render resolution asked for by the game lowers the 3-D resolution further.
#include <string_view>

namespace rs {

struct QualityLevelSettings {
  const char* name;
  float renderScale;  ///< 0..1 of the screen's pixels
  int msaaSamples;    ///< 0: none
  bool shadows;
  int shadowMapSize;  ///< texels along each side
  int shadowTaps;     ///< filtered shadow-map taps per pixel (1 or 4: softer edges)
};

class QualitySettings {
 public:
  static constexpr int kLowest = 1;
  static constexpr int kHighest = 3;

  /// The current level, 1..3 (High unless changed).
  static int GetQualityLevel();
  /// Changes the level; values outside 1..3 are clamped.
  static void SetQualityLevel(int level);
  /// What a level changes (clamped to 1..3).
  static const QualityLevelSettings& Level(int level);
  /// The current level's settings.
  static const QualityLevelSettings& Current() { return Level(GetQualityLevel()); }
  /// The level's name ("Low", "Medium", "High").
  static std::string_view Name(int level) { return Level(level).name; }

  /// The 3-D scene is drawn at most at this many pixels (0 × 0: the screen's size).
  static void SetRenderResolution(int width, int height);
  static int renderWidth();
  static int renderHeight();
  /// The size the 3-D scene is drawn at for a screen of the given size: the
  /// level's scale, capped by the render resolution, never below 1 pixel.
  static void RenderSize(int screenWidth, int screenHeight, int& width, int& height);
};

}  // namespace rs
