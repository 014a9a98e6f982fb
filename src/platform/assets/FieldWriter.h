#pragma once
// What field values are written with (saving a live tree back to a template file):
// references become paths inside the tree being written.
#include <string>

#include "platform/assets/FieldReader.h"
#include "platform/core/Json.h"

namespace rs {

class Component;
class GameObject;

/// Names the objects of the tree being written.
class ReferenceNamer {
 public:
  virtual ~ReferenceNamer() = default;
  /// Path of `object` from the tree's root ("Root/Child"); false when it lies outside.
  virtual bool PathOf(const GameObject& object, std::string& out) const = 0;
};

class FieldWriter {
 public:
  /// `namer` names referenced objects (nullptr: every reference is written as null).
  explicit FieldWriter(const ReferenceNamer* namer) : namer_(namer) {}

  /// An object reference: its path, or null when empty or outside the tree.
  Json ObjectRef(const GameObject* object);
  /// A component reference seen through a Ref<T> field (T described by `matcher`):
  /// "path", or {"path": ..., "index": n} when it is not the first such component there.
  Json ComponentRef(const Component* component, const ComponentMatcher& matcher);
  /// References that pointed outside the tree and were written as null.
  int outsideReferences() const { return outside_; }

 private:
  const ReferenceNamer* namer_;
  int outside_ = 0;
};

}  // namespace rs
