/*
 * Keeps the quality level and the requested 3-D resolution in file-wide variables and combines
 * them with the level table into the size the scene is drawn at. Levels are clamped when stored
 * and again when looked up, so the table index stays in range.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {
constexpr QualityLevelSettings kLevels[] = {
    {"Low", 0.75f, 0, false, 0, 0},
    {"Medium", 1.0f, 0, true, 1024, 1},
    {"High", 1.0f, 4, true, 2048, 4},
};
int current = QualitySettings::kHighest;
int requestedWidth = 0, requestedHeight = 0;
}  // namespace

int QualitySettings::GetQualityLevel() { return current; }

void QualitySettings::SetQualityLevel(int level) { current = std::clamp(level, kLowest, kHighest); }

const QualityLevelSettings& QualitySettings::Level(int level) {
  return kLevels[std::clamp(level, kLowest, kHighest) - kLowest];
}

void QualitySettings::SetRenderResolution(int width, int height) {
  requestedWidth = std::max(0, width);
  requestedHeight = std::max(0, height);
}

int QualitySettings::renderWidth() { return requestedWidth; }
int QualitySettings::renderHeight() { return requestedHeight; }

void QualitySettings::RenderSize(int screenWidth, int screenHeight, int& width, int& height) {
  float scale = Current().renderScale;
  if (requestedWidth > 0 && requestedHeight > 0 && screenWidth > 0 && screenHeight > 0) {
    // The smallest factor applies to both sides, which keeps the screen's proportions: High at
    // 2000 × 1000 with 1000 × 1000 asked for gives 0.5, so 1000 × 500.
    scale = std::min({scale, float(requestedWidth) / float(screenWidth), float(requestedHeight) / float(screenHeight)});
  }
  width = std::max(1, int(std::floor(float(screenWidth) * scale)));
  height = std::max(1, int(std::floor(float(screenHeight) * scale)));
}

}  // namespace rs
