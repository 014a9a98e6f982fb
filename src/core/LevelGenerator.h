#pragma once
// Turns the level recipe (tools/levels/recipe.json) into the level assets
// "Levels/1" … "Levels/80", the bonus levels "Levels/Bonus_N" and the scenery
// template "prefabs/Environments" (the EnvironmentManager with every
// environment of the game scene). The same recipe always gives the same bytes.
// The recipe format is described in docs/ASSETS.md.
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace rs {

class LevelGenerator {
 public:
  /// One file to write.
  struct Output {
    std::string path;  ///< under the asset directory: "Levels/12.json"
    std::string text;  ///< the file's contents
  };

  /// Builds every file of the recipe. False with `error` ("<file>: <JSON pointer>: what
  /// was expected") when the recipe does not fit; `file` names the recipe in messages.
  static bool Generate(const Json& recipe, const std::string& file, std::vector<Output>& out, std::string& error);
  /// Reads the recipe file, then Generate.
  static bool GenerateFromFile(const std::string& recipeFile, std::vector<Output>& out, std::string& error);

  /// JSON text the way the generated files are written: values that fit on a line of
  /// 110 characters stay on one line, others open up with two-space indents.
  static std::string Format(const Json& value);

  /// Main levels the recipe must list, 1..kLevelCount, and the highest weapon tier.
  static constexpr int kLevelCount = 80;
  static constexpr int kHighestGunIndex = 14;
};

}  // namespace rs
