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

/// Stickmen as a target's rewards: children of the instance named "Reward k", facing
/// the runner, `spacing` apart across it (or on a ring of that radius), at height `y`;
/// their paths under `instancePath` go to `paths`.
inline void Rewards(const std::string& instancePath, int count, double spacing, double y, const std::string& stickman,
                    Json& children, Json& paths, bool ring = false) {
  for (int i = 0; i < count; ++i) {
    const std::string name = "Reward " + std::to_string(i + 1);
    Json position;
    if (ring) {
      const double a = 2 * 3.14159265358979 * i / count;
      position = Vec(std::cos(a) * spacing, y, std::sin(a) * spacing);
    } else {
      position = Vec((i - (count - 1) / 2.0) * spacing, y, 0);
    }
    children.push_back({{"template", stickman}, {"name", name}, {"position", position}, {"rotation", Vec(0, 180, 0)}});
    paths.push_back(instancePath + "/" + name);
  }
}

}  // namespace rs::LevelJson
