/*
 * Finds scene files by name and swaps the current world's objects for those of the chosen scene.
 * Deferred, immediate and background loads differ in when they read the file, but a successful one
 * ends in Activate, which clears the old objects, builds the new ones, records the name and raises
 * the signal. The active name, the pending request and its queued flag are kept in the world's
 * scene slot, not in this class.
 */
#include "platform/assets/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/Assets.h"
#include "platform/core/Ascii.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/scene/SceneGraph.h"

namespace rs {
namespace {

using SceneState = SceneGraph::SceneSlot;

SceneState& StateOf(SceneGraph& world) { return world.scenes(); }

void NoSuchScene(std::string_view name) {
  Log::Error("no scene \"" + std::string(name) + "\": there is no such file in " + Paths::InAssets("scenes"));
}

}  // namespace

std::vector<std::string> SceneManager::SceneNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(Paths::InAssets("scenes"), ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".json") continue;
    names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string SceneManager::FindScene(std::string_view name) {
  if (name.empty()) return {};
  std::string match;
  for (const std::string& n : SceneNames()) {
    if (n == name) return n;  // the exact spelling wins over a case-blind match
    // The names come sorted, so among files that differ only in case the first in that order wins:
    // with "GAME" and "Game" on disk, "game" gives "GAME".
    if (match.empty() && ascii::EqualsIgnoreCase(n, name)) match = n;
  }
  return match;
}

void SceneManager::LoadScene(std::string_view name) {
  std::string scene = FindScene(name);
  if (scene.empty()) {
    NoSuchScene(name);
    return;
  }
  SceneGraph& world = SceneGraph::Current();
  SceneState& s = StateOf(world);
  // A later call in the same frame only overwrites the name, which the callback already queued
  // reads when it runs. An unknown name has returned above, so it leaves an earlier request
  // standing.
  s.pending = std::move(scene);
  if (s.queued) return;
  s.queued = true;
  world.RunAtEndOfFrame([&world] {
    SceneState& st = StateOf(world);
    // Flag and name are cleared before the load, so a LoadScene called from a sceneLoaded listener
    // queues a fresh callback instead of being lost.
    st.queued = false;
    std::string next = std::move(st.pending);
    st.pending.clear();
    if (!next.empty()) LoadNowIn(world, next);
  });
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  if (!SceneGraph::HasCurrent()) {
    Log::Error("cannot load scene \"" + std::string(name) + "\": there is no world");
    return false;
  }
  return LoadNowIn(SceneGraph::Current(), name);
}

bool SceneManager::LoadNowIn(SceneGraph& world, std::string_view name) {
  std::string scene = FindScene(name);
  if (scene.empty()) {
    NoSuchScene(name);
    return false;
  }
  std::string error;
  auto file = Assets::LoadSceneFile(scene, error);
  if (!file) {
    Log::Error(error);
    return false;
  }
  return Activate(world, *file, scene);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  std::string scene = FindScene(name);
  std::shared_ptr<SceneLoadOperation> op(new SceneLoadOperation(scene));
  if (scene.empty()) {
    NoSuchScene(name);
    op->Finish(false);
    return op;
  }
  if (!SceneGraph::HasCurrent()) {
    Log::Error("cannot load scene \"" + scene + "\": there is no world");
    op->Finish(false);
    return op;
  }
  op->Start(SceneGraph::Current(), op);
  return op;
}

bool SceneManager::Activate(SceneGraph& world, const Template& scene, const std::string& name) {
  // The file was checked when it was compiled, so the build below cannot meet a bad
  // value: the current scene goes only once the new one is known to be good.
  world.DestroySceneObjects();
  std::string error;
  if (!Assets::Build(world, scene, nullptr, true, error)) {
    Log::Error(error);
    return false;
  }
  // Set before the signal, so a listener that asks for ActiveSceneName gets the new scene.
  StateOf(world).active = name;
  sceneLoaded().Invoke(name);
  return true;
}

const std::string& SceneManager::ActiveSceneName() {
  static const std::string none;
  return SceneGraph::HasCurrent() ? StateOf(SceneGraph::Current()).active : none;
}

Signal<const std::string&>& SceneManager::sceneLoaded() {
  static Signal<const std::string&> signal;
  return signal;
}

void SceneManager::Reset() {
  if (!SceneGraph::HasCurrent()) return;
  SceneState& s = StateOf(SceneGraph::Current());
  s.active.clear();
  // The queued flag stays as it is: a callback already registered then finds an empty name and
  // loads nothing.
  s.pending.clear();
}

}  // namespace rs
