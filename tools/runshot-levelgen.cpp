// runshot-levelgen: writes the level assets from the level recipe.
//
//   runshot-levelgen [--recipe FILE] [--out DIR] [--check]
//
// FILE defaults to tools/levels/recipe.json of the source tree, DIR to the game's
// assets/. It writes Levels/1..80.json, Levels/Bonus_N.json and
// prefabs/Environments.json. With --check nothing is written: each file that
// differs from what the recipe gives is named, and the exit status says whether
// the files are up to date.
// Exit status: 0 done (or up to date), 1 files differ or cannot be written,
// 2 bad arguments or a bad recipe.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GeneratedFiles.h"
#include "core/LevelGenerator.h"
#include "platform/core/Paths.h"

namespace {

const char* kUsage = "usage: runshot-levelgen [--recipe FILE] [--out DIR] [--check]\n";

}  // namespace

int main(int argc, char** argv) {
  std::string outDir = rs::Paths::AssetDir();
  std::string recipe = (std::filesystem::path(outDir).parent_path() / "tools" / "levels" / "recipe.json").string();
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") {
      check = true;
    } else if ((a == "--recipe" || a == "--out") && i + 1 < argc) {
      (a == "--recipe" ? recipe : outDir) = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "runshot-levelgen: unknown or incomplete argument '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }

  std::vector<rs::LevelGenerator::Output> files;
  std::string error;
  if (!rs::LevelGenerator::GenerateFromFile(recipe, files, error)) {
    std::fprintf(stderr, "runshot-levelgen: %s\n", error.c_str());
    return 2;
  }
  const int differ = tools::WriteOrCheck("runshot-levelgen", outDir, files, check);
  if (differ < 0) return 1;
  if (check) {
    std::printf("checked %zu files, %d out of date\n", files.size(), differ);
    return differ ? 1 : 0;
  }
  std::printf("wrote %d of %zu files\n", differ, files.size());
  return 0;
}
