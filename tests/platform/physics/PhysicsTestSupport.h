#pragma once
// Small helpers of the physics tests: objects with colliders, and a component that
// writes down the trigger events its object receives.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/world/World.h"

namespace rs::test {

/// The events of a test, as "<receiver> <enter|stay|exit> <other>".
inline std::vector<std::string>& ContactEvents() {
  static std::vector<std::string> events;
  return events;
}

/// Writes down the trigger events of its object.
class ContactLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    ContactEvents().push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
  }
};

inline GameObject* MakeObject(World& w, const std::string& name, Vector3 position, Transform* parent = nullptr) {
  GameObject* go = w.CreateObject(name, parent);
  go->transform().SetPosition(position);
  return go;
}

/// An object with a box collider (and a ContactLog).
inline BoxCollider* MakeBox(World& w, const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
  GameObject* go = MakeObject(w, name, position);
  go->AddComponent<ContactLog>();
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

inline SphereCollider* MakeSphere(World& w, const std::string& name, Vector3 position, float radius,
                                  bool trigger = false) {
  GameObject* go = MakeObject(w, name, position);
  go->AddComponent<ContactLog>();
  auto* sphere = go->AddComponent<SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetIsTrigger(trigger);
  return sphere;
}

/// A capsule of radius 0.5 and height 2 along `axis`.
inline CapsuleCollider* MakeCapsule(World& w, const std::string& name, Vector3 position, int axis = 1,
                                    bool trigger = false) {
  GameObject* go = MakeObject(w, name, position);
  go->AddComponent<ContactLog>();
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->SetDirection(axis);
  capsule->SetIsTrigger(trigger);
  return capsule;
}

}  // namespace rs::test
