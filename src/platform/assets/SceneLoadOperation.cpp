#include "platform/assets/SceneLoadOperation.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/scene/BackgroundLoadPacer.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

SceneLoadOperation::~SceneLoadOperation() {
  if (worker_.joinable()) worker_.join();
}

void SceneLoadOperation::Start(SceneGraph& world, std::shared_ptr<SceneLoadOperation> self) {
  world_ = &world;
  loadSeconds_ = world.scenes().backgroundLoadSeconds;
  startedAt_ = world.clock().unscaledTime;
  serial_ = ++world.scenes().backgroundLoadsBegun;
  const bool paced = loadSeconds_ > 0;  // then the frame hook alone sets the progress
  worker_ = Worker([this, paced] {
    std::string error;
    auto scene = Assets::LoadSceneFile(name_, error, [this, paced](float f) {
      if (!paced) progress_.store(0.9f * f, std::memory_order_relaxed);
    });
    scene_ = std::move(scene);
    error_ = std::move(error);
    if (!paced) progress_.store(0.9f, std::memory_order_relaxed);
    ready_.store(true, std::memory_order_release);
  });
  // The hook holds the operation until it is done, whether or not the caller keeps it.
  hook_ = world.AddFrameBeginHook([self = std::move(self), &world] { self->FrameBegin(world); });
}

void SceneLoadOperation::FrameBegin(SceneGraph& world) {
  if (done_) return;
  if (!sawReady_) {
    bool read = false;
    if (loadSeconds_ > 0) {
      const double elapsed = world.clock().unscaledTime - startedAt_;
      // The small slack keeps the frame sums of 1/60 s from costing a frame.
      read = elapsed >= loadSeconds_ - 1e-6;
      if (!read) progress_.store(static_cast<float>(0.9 * (elapsed / loadSeconds_)), std::memory_order_relaxed);
    } else {
      read = ready_.load(std::memory_order_acquire);
    }
    if (BackgroundLoadPacer* pacer = world.scenes().loadPacer) read = pacer->LoadRead(serial_, read);
    if (!read) return;
    if (worker_.joinable()) worker_.join();  // the time is up: the read ends here
    if (loadSeconds_ > 0) progress_.store(0.9f, std::memory_order_relaxed);  // (unpaced, the worker has)
    sawReady_ = true;  // one whole frame at 0.9 first
    return;
  }
  if (!allowActivation_) return;
  if (worker_.joinable()) worker_.join();
  if (!scene_) {
    Log::Error(error_);
    Finish(false);
    return;
  }
  const bool ok = SceneManager::Activate(world, *scene_, name_);
  if (ok) progress_.store(1.0f, std::memory_order_relaxed);
  Finish(ok);
}

void SceneLoadOperation::Finish(bool succeeded) {
  done_ = true;
  succeeded_ = succeeded;
  scene_.reset();
  if (world_ && hook_) world_->RemoveFrameBeginHook(hook_);  // safe from inside the hook
  hook_ = 0;
}

}  // namespace rs
