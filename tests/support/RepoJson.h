#pragma once
// The project's own JSON files read from a test (recipes, scenes, templates), and a
// search for a member anywhere inside one.
#include <string>

#include "platform/core/Json.h"
#include "platform/core/TextFile.h"

namespace rs::test {

/// The JSON file at `relative` from the repository's root ("tools/levels/recipe.json",
/// "assets/scenes/Game.json"); null when it cannot be read or parsed.
inline Json ReadRepoJson(const std::string& relative) {
  std::string text;
  if (!ReadTextFile(std::string(RUNSHOT_ASSET_DIR) + "/../" + relative, text)) return Json();
  return Json::parse(text, nullptr, false);
}

/// The first value of member `key` anywhere in `j`, depth first; null when there is none.
inline const Json* FindMember(const Json& j, const std::string& key) {
  if (j.is_object()) {
    if (auto it = j.find(key); it != j.end()) return &*it;
    for (const auto& [k, v] : j.items())
      if (const Json* found = FindMember(v, key)) return found;
  } else if (j.is_array()) {
    for (const Json& v : j)
      if (const Json* found = FindMember(v, key)) return found;
  }
  return nullptr;
}

}  // namespace rs::test
