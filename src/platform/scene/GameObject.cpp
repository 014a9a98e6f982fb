/*
 * Validates layer changes, hands changes of the active flag to the world, and takes ownership of
 * added components. The hooks that follow from this are run by SceneGraph, not here.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

GameObject::GameObject(SceneGraph& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31");
    return;
  }
  // Physics keeps colliders by layer: a watched object's change counts as one of its pose.
  if (layer != layer_ && transform_.watchers_ > 0) ++Transform::watchedChangeCount_;
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroying_) return;
  activeSelf_ = active;
  Transform* p = transform_.parent();
  // A root has no parent to switch it off, so it counts as under an active one.
  world_.RefreshActive(*this, p ? p->gameObject().activeInHierarchy() : true);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* c = component.get();
  c->owner_ = this;
  c->transform_ = &transform_;
  components_.push_back(std::move(component));
  SceneGraph::NoteFindable();
  // A component added to an inactive or still unwoken object is only stored;
  // SceneGraph::RefreshActive or SceneGraph::Wake runs its Awake later.
  if (activeInHierarchy_ && !pendingWake_ && !world_.constructing()) {
    world_.WakeComponent(*c);
    if (c->IsAlive() && c->enabled_ && activeInHierarchy_) world_.EnableComponent(*c);
  }
  return c;
}

}  // namespace rs
