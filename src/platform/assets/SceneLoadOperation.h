#pragma once
// A scene loading in the background: the file is read, parsed and checked on a
// worker thread (progress 0..0.9); once ready, the scene replaces the current one
// at a frame start on the main thread (progress 1, done). The progress stays at
// 0.9 for at least one whole frame before the switch, so a loading bar shows it.
// In a world whose background loads take a set time (headless runs, see
// SceneGraph::SceneSlot), the progress follows the frame clock instead, 0 to 0.9 over
// that time, and the load is ready when the time is up (waiting for the worker
// then if it is still reading): the same frames give the same load every run.
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Worker.h"

namespace rs {

class Template;
class SceneGraph;

class SceneLoadOperation {
 public:
  ~SceneLoadOperation();
  SceneLoadOperation(const SceneLoadOperation&) = delete;
  SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

  /// 0..0.9 while reading and checking, 0.9 when ready, 1 once the scene is active.
  float progress() const { return progress_.load(std::memory_order_relaxed); }
  /// True once the scene is active, or the load failed.
  bool isDone() const { return done_; }
  /// True once the scene is active.
  bool succeeded() const { return succeeded_; }
  /// The scene's name as its file spells it (empty when no file matched).
  const std::string& sceneName() const { return name_; }
  /// While false, a ready scene waits at 0.9 and does not replace the current one.
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

 private:
  friend class SceneManager;
  explicit SceneLoadOperation(std::string name) : name_(std::move(name)) {}
  /// Starts the worker and the frame hook of `world`.
  void Start(SceneGraph& world, std::shared_ptr<SceneLoadOperation> self);
  void FrameBegin(SceneGraph& world);
  void Finish(bool succeeded);

  std::string name_;
  Worker worker_;
  std::atomic<float> progress_{0};
  std::atomic<bool> ready_{false};     // the worker has finished (scene_ and error_ are set)
  std::shared_ptr<const Template> scene_;
  std::string error_;
  bool sawReady_ = false;
  float loadSeconds_ = 0;  // > 0: ready after this long on the frame clock
  double startedAt_ = 0;   // the unscaled frame clock when the load began
  int serial_ = 0;         // the world's count of background loads, this one included
  bool allowActivation_ = true;
  bool done_ = false;
  bool succeeded_ = false;
  SceneGraph* world_ = nullptr;
  int hook_ = 0;
};

}  // namespace rs
