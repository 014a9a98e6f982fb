#pragma once
// A pile carried by its owner (the player): items go on top with a hop and a
// squash, and come off the top. A full pile refuses new items; a locked pile
// gives none.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class Transform;

class VerticalStack : public Component {
 public:
  static void DeclareFields(FieldList<VerticalStack>& f);

  /// Height of one item in the pile.
  float _heightPerStack = 0.5f;
  /// Local rotation every item takes, degrees.
  Vector3 _rotationOffset;
  /// Capacity.
  int _maxStackCount = 10;
  /// Items in the pile.
  int _currentStackCount = 0;
  /// The carrier; set to the stack's parent by ChangeMaxStackCount.
  Ref<Transform> _owner;
  /// The items, newest last (the top).
  std::vector<Ref<Transform>> _stackTransforms;
  /// While set, nothing can be taken off.
  bool _isLocked = false;

  /// A stack placed beside its owner in a file moves under it when it first runs
  /// (a template's nested objects cannot be given children in a file).
  void Start() override;

  /// Onto the top, unless the pile is full.
  void AddToStack(Transform& transformToAdd);
  /// The top item jumps off to `landTarget` (nothing when empty or locked).
  void RemoveFromStack(Vector3 landTarget);
  /// The top item, left where it is; nullptr when empty or locked.
  Transform* TakeFromStack();
  int GetStackCount() const { return _currentStackCount; }
  void LockStack() { _isLocked = true; }
  void UnlockStack() { _isLocked = false; }
  /// A new capacity; the owner becomes the stack's parent.
  void ChangeMaxStackCount(int newMaxStackCount);

 private:
  Transform* Pop();
};

}  // namespace rs
