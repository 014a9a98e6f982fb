#pragma once
// Loading templates and making objects from them. A template is named by its
// asset path: the path under assets/ without ".json", matched exactly
// ("prefabs/Stickman", "Levels/1", "Levels/Bonus_2"). Each file is read, parsed
// and checked once, then shared. See docs/ASSETS.md for the file format.
//
// Instances are built inside a SceneGraph::ConstructionScope, wired (references
// resolved, fields read), and only then woken, so that every Awake sees a
// complete tree. A load that fails logs one error line and leaves nothing behind.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Json.h"
#include "platform/math/Math.h"

namespace rs {

class GameObject;
class Transform;
class SceneGraph;

class Assets {
 public:
  /// The template at `path`; nullptr (error logged) when it is missing or bad.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  /// Same, with the error line returned in `error` instead of logged.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path, std::string& error);
  /// The scene file assets/scenes/<name>.json (exact letters; SceneManager matches
  /// names without regard to case). `progress`, when given, hears 0..1 as the file is
  /// read, parsed and checked (it may be called on the calling thread only).
  static std::shared_ptr<const Template> LoadSceneFile(std::string_view name, std::string& error,
                                                       const std::function<void(float)>& progress = {});
  /// Reads and compiles any file, outside the cache (tools, tests).
  static std::shared_ptr<const Template> LoadFile(Template::Kind kind, const std::string& file,
                                                  std::string assetPath, std::string& error,
                                                  const std::function<void(float)>& progress = {});

  /// Makes an instance of a template, as a root of the current world or under
  /// `parent` (keeping the template root's local pose), and wakes it; inside a
  /// SceneGraph::ConstructionScope the caller wakes it with its tree. nullptr (error
  /// logged) on failure.
  static GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  /// Same, placed at a world position and rotation.
  static GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  /// Makes an instance in a given world (tools, tests).
  static GameObject* Instantiate(SceneGraph& world, const Template& t, Transform* parent = nullptr);

  /// Clones a live object and its subtree through the declared fields: references
  /// inside the subtree point to the clones, references outside keep their target.
  /// Without a parent the clone is a root at the original's world pose; with one it
  /// keeps the original's local pose under it. Only declared fields are copied;
  /// every component must be of a registered type. nullptr (error logged) on failure.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);

  /// Builds every root of a file into `world` as root objects and wires them; wakes
  /// them (in order) unless `wake` is false. The built roots go to `roots`. False with
  /// the error in `error` (nothing left behind) on failure.
  static bool Build(SceneGraph& world, const Template& file, std::vector<GameObject*>* roots, bool wake,
                    std::string& error);

  /// A live tree in the template format, references inside it as paths. References
  /// that lead outside the tree are written as null and counted in `outsideReferences`;
  /// components of unregistered types are left out and counted in `skippedComponents`.
  static Json ToJson(const GameObject& root, int* outsideReferences = nullptr, int* skippedComponents = nullptr);

  /// True for a well-formed asset path: names separated by '/', no empty, "." or ".."
  /// name, no '\\', not ending in ".json".
  static bool IsAssetPath(std::string_view path);
  /// The file of an asset path: Paths::InAssets(path + ".json").
  static std::string FileOf(std::string_view assetPath);
  /// Forgets every loaded file (tools and tests that change files on disk).
  static void ClearCache();
};

}  // namespace rs
