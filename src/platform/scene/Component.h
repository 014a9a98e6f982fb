#pragma once
// Behaviour attached to a game object, with the lifecycle hooks the frame loop calls.
#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Coroutine.h"

namespace rs {

class Collider;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  /// The object this component is attached to.
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return *transform_; }
  /// The component's own enabled flag.
  bool enabled() const { return enabled_; }
  /// Enables or disables: OnEnable/OnDisable while the object is active; a disabled
  /// component gets no Update or LateUpdate.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Shortcuts to the owner's lookups.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  /// Starts a timed sequence owned by this component; it runs at once up to its first
  /// wait and stops when this component is destroyed or its object deactivated.
  CoroutineHandle StartCoroutine(Coroutine coroutine);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();

  // Lifecycle hooks, in the order they come: Awake when created (on an active object),
  // OnEnable, Start before the first Update, then Update and LateUpdate every frame.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A component that does not override Update or LateUpdate is taken off that
  // loop after its first call; never call these base versions from an override.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Trigger contacts, delivered after the frame's updates.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

 private:
  friend class GameObject;
  friend class SceneGraph;
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, kept here: read on every step of most components
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool live_ = false;         // OnEnable called, OnDisable not yet
  bool destroying_ = false;
  bool startQueued_ = false;
  bool noUpdate_ = false;      // the base Update ran: nothing to do each frame
  bool noLateUpdate_ = false;
  int updateSlot_ = -1;       // index in the world's update list, -1 when not listed
  int lateUpdateSlot_ = -1;
};

}  // namespace rs

// Component's lookup shortcuts are defined there, once GameObject is complete.
#include "platform/scene/GameObject.h"
