// runshot-weapongen: writes the weapon-tier templates from the weapon recipe.
//
//   runshot-weapongen [--recipe FILE] [--root DIR] [--check]
//
// FILE defaults to tools/weapons/recipe.json of the source tree, DIR to the source
// tree itself. It writes assets/prefabs/weapons/<Name>.json for the fifteen tiers,
// the showroom scene assets/scenes/Armory.json and tools/weapons/lengths.json (the
// gun manager's capsule length per tier), then prints the ladder. With --check
// nothing is written: each file that differs from what the recipe gives is named,
// and the exit status says whether the files are up to date.
// Exit status: 0 done (or up to date), 1 files differ or cannot be written,
// 2 bad arguments or a bad recipe.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GeneratedFiles.h"
#include "core/NumberFormat.h"
#include "gun/WeaponGenerator.h"
#include "platform/core/Paths.h"

namespace {

const char* kUsage = "usage: runshot-weapongen [--recipe FILE] [--root DIR] [--check]\n";

}  // namespace

int main(int argc, char** argv) {
  std::string root = std::filesystem::path(rs::Paths::AssetDir()).parent_path().string();
  std::string recipe;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") {
      check = true;
    } else if ((a == "--recipe" || a == "--root") && i + 1 < argc) {
      (a == "--recipe" ? recipe : root) = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "runshot-weapongen: unknown or incomplete argument '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (recipe.empty()) recipe = (std::filesystem::path(root) / rs::WeaponGenerator::kRecipePath).string();

  std::vector<rs::WeaponGenerator::Output> files;
  std::vector<rs::WeaponGenerator::TierSummary> tiers;
  std::string error;
  if (!rs::WeaponGenerator::GenerateFromFile(recipe, files, error, &tiers)) {
    std::fprintf(stderr, "runshot-weapongen: %s\n", error.c_str());
    return 2;
  }
  const int differ = tools::WriteOrCheck("runshot-weapongen", root, files, check);
  if (differ < 0) return 1;
  if (check) {
    std::printf("checked %zu files, %d out of date\n", files.size(), differ);
    return differ ? 1 : 0;
  }
  std::printf("%-4s %-17s %8s %6s %8s %6s %7s\n", "tier", "weapon", "capacity", "damage", "interval", "range",
              "length");
  for (size_t i = 0; i < tiers.size(); ++i) {
    const auto& t = tiers[i];
    std::printf("%-4zu %-17s %8d %6d %8s %6s %7d\n", i, t.gunName.c_str(), t.capacity, t.damage,
                rs::NumberFormat::Fixed(t.fireInterval, 3).c_str(), rs::NumberFormat::Fixed(t.range, 0).c_str(),
                t.lengthRounded);
  }
  std::printf("wrote %d of %zu files\n", differ, files.size());
  return 0;
}
