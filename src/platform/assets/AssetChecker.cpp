/*
 * Runs a whole asset tree through the real loader and gathers the faults in one report instead of
 * stopping at the first. Check points the process-wide asset directory at the tree, builds scenes
 * and then templates in a scratch graph where the registered object checks inspect them, runs the
 * registered file checks and puts the directory back. Both lists of checks are process-wide and
 * have no lock.
 */
#include "platform/assets/AssetChecker.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/assets/Assets.h"
#include "platform/core/Ascii.h"
#include "platform/core/Paths.h"
#include "platform/scene/SceneGraph.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

// Folders of templates; everything else under assets/ (config, sounds) is not an object tree.
constexpr const char* kTemplateDirs[] = {"prefabs", "Levels"};

std::string Lower(std::string s) {
  for (char& c : s) c = ascii::ToLower(c);
  return s;
}

// Returns paths in the form LoadTemplate takes, relative to root, with '/' and no extension:
// prefabs/a/b.json becomes "prefabs/a/b". A missing folder sets ec and adds nothing. Sorting makes
// the report's order independent of the directory iteration order, which is unspecified.
std::vector<std::string> TemplatePaths(const std::string& root) {
  std::vector<std::string> out;
  for (const char* dir : kTemplateDirs) {
    std::error_code ec;
    fs::path base = fs::path(root) / dir;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
      fs::path rel = fs::relative(it->path(), root, ec);
      std::string path = rel.replace_extension().generic_string();
      out.push_back(path);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Looks at the top level of scenes/ only, as a scene name has no folder part.
std::vector<std::string> SceneNames(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(root) / "scenes", ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

namespace {
struct FileCheckEntry {
  std::string path;
  AssetChecker::FileCheck check;
};
// A function-local static exists from its first use, so registrars in other source files can add
// checks during static initialization in whatever order they run.
std::vector<FileCheckEntry>& FileChecks() {
  static std::vector<FileCheckEntry> checks;
  return checks;
}
}  // namespace

void AssetChecker::AddFileCheck(std::string relativePath, FileCheck check) {
  FileChecks().push_back({std::move(relativePath), std::move(check)});
}

namespace {
std::vector<AssetChecker::ObjectCheck>& ObjectChecks() {
  static std::vector<AssetChecker::ObjectCheck> checks;
  return checks;
}
}  // namespace

void AssetChecker::AddObjectCheck(ObjectCheck check) { ObjectChecks().push_back(std::move(check)); }

AssetChecker::Report AssetChecker::Check(const std::string& assetDir) {
  const std::string previousDir = Paths::AssetDir();
  Paths::SetAssetDir(assetDir);
  // Cleared before and after the run, so that the files are read afresh and no template of the
  // checked tree stays cached.
  Assets::ClearCache();
  Report report;
  {
    SceneGraph scratch;
    auto tryBuild = [&](const std::shared_ptr<const Template>& file, const std::string& error,
                        const std::string& fileName) {
      ++report.files;
      if (!file) {
        report.errors.push_back(error);
        return;
      }
      std::vector<GameObject*> roots;
      std::string buildError;
      if (!Assets::Build(scratch, *file, &roots, false, buildError)) {
        report.errors.push_back(buildError);
        return;
      }
      // The checks run while the roots are alive; the roots are then destroyed so that the next
      // file starts without them.
      for (const ObjectCheck& check : ObjectChecks()) check(fileName, roots, report.errors);
      for (GameObject* r : roots) scratch.DestroyImmediate(r);
    };

    std::map<std::string, std::string> byLowerName;  // scene names must differ in more than case
    for (const std::string& name : SceneNames(assetDir)) {
      std::string error;
      auto file = Assets::LoadSceneFile(name, error);
      // emplace keeps the first name seen. With "Main" and "main", sorted in that order, "main" is
      // reported against "Main" and not built. A file that failed to load goes on to tryBuild,
      // which reports its load error.
      auto [it, fresh] = byLowerName.emplace(Lower(name), name);
      if (file && !fresh) {
        ++report.files;
        report.errors.push_back(Assets::FileOf("scenes/" + name) + ": the scene name \"" + name +
                                "\" differs from \"" + it->second + "\" only in case");
        continue;
      }
      tryBuild(file, error, Assets::FileOf("scenes/" + name));
    }
    for (const std::string& path : TemplatePaths(assetDir)) {
      std::string error;
      tryBuild(Assets::LoadTemplate(path, error), error, Assets::FileOf(path));
    }
  }
  for (const FileCheckEntry& entry : FileChecks()) {
    if (!std::filesystem::exists(assetDir + "/" + entry.path)) continue;  // such files are optional
    ++report.files;
    entry.check(assetDir, report.errors);
  }
  Paths::SetAssetDir(previousDir);
  Assets::ClearCache();
  return report;
}

}  // namespace rs
