#pragma once
// Scenes by name: the files assets/scenes/<Name>.json, names matched without
// regard to case ("game" is "Game"). Loading a scene destroys every object of the
// current world except those that survive scene loads, builds the scene's objects,
// wires them and wakes them. A name without a file, or a bad file, logs one error
// line and keeps the current scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/SceneLoadOperation.h"
#include "platform/core/Signal.h"

namespace rs {

class Template;
class SceneGraph;

class SceneManager {
 public:
  /// Loads a scene at the end of this frame (after the deferred destroys). A second
  /// request in the same frame replaces the first.
  static void LoadScene(std::string_view name);
  /// Loads a scene now. For tests and tools, and outside the frame's hooks: the objects
  /// of the current scene are destroyed at once. False when nothing was loaded.
  static bool LoadSceneNow(std::string_view name);
  /// Reads and checks a scene on a background thread; it replaces the current scene at
  /// a frame start once ready (see SceneLoadOperation). Never nullptr.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

  /// Name of the loaded scene as its file spells it ("Game"); empty before the first load.
  static const std::string& ActiveSceneName();
  /// The scene file's name for `name` in any case, empty when there is none.
  static std::string FindScene(std::string_view name);
  /// Names of every scene file, sorted.
  static std::vector<std::string> SceneNames();
  /// Raised with the scene's name once a loaded scene has woken.
  static Signal<const std::string&>& sceneLoaded();
  /// Forgets the active scene and pending loads (a test's fresh world).
  static void Reset();

 private:
  friend class SceneLoadOperation;
  static bool Activate(SceneGraph& world, const Template& scene, const std::string& name);
  static bool LoadNowIn(SceneGraph& world, std::string_view name);
};

}  // namespace rs
