/*
 * Applies enable and disable requests and passes a component's timed sequences to its world's
 * scheduler. SetEnabled records the flag and calls the world only for an awakened component on an
 * active object; StartCoroutine likewise refuses an inactive object and returns an empty handle.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/CoroutineScheduler.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }

void Component::SetEnabled(bool enabled) {
  // Repeating the current value must not run the hooks twice.
  if (enabled_ == enabled || destroying_) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy() || !awakened_) return;
  if (enabled) owner_->world().EnableComponent(*this);
  else owner_->world().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
  if (!owner_ || !owner_->activeInHierarchy() || destroying_) {
    Log::Error("cannot start a timed sequence on '" + (owner_ ? owner_->name() : std::string("?")) +
               "': its object is inactive");
    return {};
  }
  auto task = owner_->world().coroutines().Start(*this, std::move(coroutine));
  return CoroutineHandle(task);
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
  if (!owner_) return;
  auto task = handle.task();
  // A handle to another component's sequence is ignored, as is one that has ended.
  if (task && task->owner.Get() == this) owner_->world().coroutines().Stop(task);
}

void Component::StopAllCoroutines() {
  if (owner_) owner_->world().coroutines().StopAll(*this);
}

}  // namespace rs
