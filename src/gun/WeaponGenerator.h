#pragma once
// Turns the weapon recipe (tools/weapons/recipe.json) into the fifteen weapon-tier
// templates "prefabs/weapons/<Name>", the showroom scene "Armory" and the list of
// weapon lengths. Each weapon is drawn as segments (barrel, slide, grip, stock,
// magazine, drum, ...) that the generator fills with posed stickman figures: figures
// lying along a line with their arms stretched forward, curled figures packed into
// blocks, figures standing in rings around an axis. The same recipe always gives the
// same bytes. The recipe format is described in docs/ASSETS.md.
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace rs {

class WeaponGenerator {
 public:
  /// One file to write.
  struct Output {
    std::string path;  ///< from the source tree's root: "assets/prefabs/weapons/Uzi.json"
    std::string text;  ///< the file's contents
  };

  /// What one tier came to, for reports and tests.
  struct TierSummary {
    std::string name;     ///< file and root name: "AssaultRifle"
    std::string gunName;  ///< shown on the weapon bar: "Assault Rifle"
    int capacity = 0;
    int damage = 0;
    float fireInterval = 0;
    float range = 0;
    float length = 0;     ///< along z, muzzle to butt, in units
    int lengthRounded = 0;  ///< the length rounded up: the gun manager's capsule length
  };

  /// Builds every file of the recipe. False with `error` ("<file>: <JSON pointer>: what
  /// was expected") when the recipe does not fit; `file` names the recipe in messages.
  static bool Generate(const Json& recipe, const std::string& file, std::vector<Output>& out, std::string& error,
                       std::vector<TierSummary>* tiers = nullptr);
  /// Reads the recipe file, then Generate.
  static bool GenerateFromFile(const std::string& recipeFile, std::vector<Output>& out, std::string& error,
                               std::vector<TierSummary>* tiers = nullptr);

  /// The tiers in ladder order: the template names the gun manager loads.
  static const std::vector<std::string>& TierNames();
  /// The recipe's place in the source tree, from its root.
  static constexpr const char* kRecipePath = "tools/weapons/recipe.json";
};

}  // namespace rs
