#pragma once
// What field values are copied with when a live object is cloned: references into
// the cloned subtree are moved to the clones, references outside it stay as they are.
#include <unordered_map>

namespace rs {

class Component;
class GameObject;
class Object;

class FieldCopier {
 public:
  /// `clones` maps each original object and component of the subtree to its clone.
  explicit FieldCopier(const std::unordered_map<const Object*, Object*>& clones) : clones_(clones) {}

  /// The clone of `object` when it was cloned, else `object` itself.
  GameObject* Map(GameObject* object) const;
  Component* Map(Component* component) const;

 private:
  const std::unordered_map<const Object*, Object*>& clones_;
};

}  // namespace rs
