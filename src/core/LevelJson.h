#pragma once
// Small pieces the level generators write objects with.
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Json.h"

namespace rs::LevelJson {

/// Positions in the files are kept to millimetres so that they read cleanly.
inline double Round(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;
}

inline Json Vec(double x, double y, double z) { return Json::array({Round(x), Round(y), Round(z)}); }

/// A box drawn in `color`, or in the named material with `material`.
inline Json Box(const std::string& name, Json position, Json scale, const std::string& color, bool material = false) {
  return {{"name", name},
          {"position", std::move(position)},
          {"scale", std::move(scale)},
          {"components", Json::array({{{"type", "MeshRenderer"},
                                       {"fields", {{"mesh", "Box"}, {material ? "material" : "color", color}}}}})}};
}

}  // namespace rs::LevelJson
