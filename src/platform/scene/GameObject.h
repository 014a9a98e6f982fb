#pragma once
// An object in the scene: a name, a tag, a layer, an active flag, a transform
// and the components that give it behaviour.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace rs {

class Component;
class SceneGraph;

class GameObject final : public Object {
 public:
  /// Objects are made through SceneGraph::CreateObject (or by instantiating templates).
  GameObject(SceneGraph& world, std::string name);
  ~GameObject() override;

  SceneGraph& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer number 0..31 (names in Layers).
  int layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; components get OnEnable/OnDisable, timed sequences of
  /// a deactivated object stop.
  void SetActive(bool active);
  /// From the start of its destruction (its components' OnDisable and OnDestroy see it).
  bool isBeingDestroyed() const { return destroying_; }

  /// Adds a component of type T, constructed with args. It wakes at once when the
  /// object is active (Awake, then OnEnable if enabled).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  /// The component as a T, or nullptr. A final class is told by its exact type, which
  /// costs much less than a cast through the class tree (widgets are looked up a lot).
  /// The type records are compared by address: the program is linked statically (no
  /// shared library brings its own copy of a record), so each type has exactly one,
  /// and comparing names (what std::type_info's == does for two different types)
  /// would only cost a string compare per miss.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
  }
  /// First component of type T (class, base class or interface) on this object.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const { out = GetComponent<T>(); return out != nullptr; }
  /// Every component of type T on this object, in order.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && c->IsAlive()) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const { std::vector<T*> v; GetComponents(v); return v; }
  /// First T on this object or below it, depth first in hierarchy order;
  /// inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> v; GetComponentsInChildren(v, includeInactive); return v;
  }
  /// First T on this object or above it (nearest first).
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  /// Components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Kept alive across scene loads (roots only; a child is moved to the root first).
  bool survivesSceneLoad() const { return survivesSceneLoad_; }

 private:
  friend class SceneGraph;
  friend class Transform;
  friend class Component;
  SceneGraph& world_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survivesSceneLoad_ = false;
  bool destroying_ = false;
  bool pendingWake_ = false;  // built inside a construction scope, not woken yet
  size_t worldSlot_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    if (!includeInactive && !go.activeInHierarchy()) continue;
    if (T* c = go.GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> v;
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    if (!includeInactive && !go.activeInHierarchy()) continue;
    go.GetComponents(v);
  }
  return v;
}

}  // namespace rs
