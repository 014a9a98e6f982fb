/*
 * Keeps a list of item transforms beside a separate count and animates items on and off the pile.
 * AddToStack parents an item to the stack and hops it to its slot. RemoveFromStack and
 * TakeFromStack both lower the count and get the newest item from Pop; the first throws it to a
 * landing point, the second hands it to the caller. The lock is tested only by those two.
 */
#include "track/VerticalStack.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "player/Player.h"
#include "presentation/Haptics.h"

namespace rs {

void VerticalStack::DeclareFields(FieldList<VerticalStack>& f) {
  f.Add("_heightPerStack", &VerticalStack::_heightPerStack)
      .Add("_rotationOffset", &VerticalStack::_rotationOffset)
      .Add("_maxStackCount", &VerticalStack::_maxStackCount)
      .Add("_currentStackCount", &VerticalStack::_currentStackCount)
      .Add("_owner", &VerticalStack::_owner)
      .Add("_stackTransforms", &VerticalStack::_stackTransforms)
      .Add("_isLocked", &VerticalStack::_isLocked)
      .Method("LockStack", &VerticalStack::LockStack)
      .Method("UnlockStack", &VerticalStack::UnlockStack)
      .Method("ChangeMaxStackCount", &VerticalStack::ChangeMaxStackCount);
}

RS_REGISTER_COMPONENT(VerticalStack);

void VerticalStack::Start() {
  Transform* owner = _owner.Get();
  if (!owner || transform().parent() == owner) return;
  // Read before the parent changes and applied again afterwards, so the offset authored beside the
  // owner becomes an offset from the owner.
  const Vector3 p = transform().localPosition();
  const Quaternion q = transform().localRotation();
  transform().SetParent(owner, false);
  transform().SetLocalPose(p, q, transform().localScale());
}

void VerticalStack::AddToStack(Transform& t) {
  // At or past the capacity (also after the capacity was lowered below the count).
  if (_currentStackCount >= _maxStackCount) {
    Log::Info("Stack is <b><color=red>FULL</color></b>");
    return;
  }
  // Switched off at once so the item cannot be touched again during its hop; the component itself
  // is destroyed on landing.
  if (Collider* collider = t.gameObject().GetComponent<Collider>()) collider->SetEnabled(false);
  if (Transform* owner = _owner.Get())
    if (owner->gameObject().GetComponent<Player>()) Haptics::Light();
  ++_currentStackCount;
  _stackTransforms.emplace_back(&t);
  t.SetParent(&transform(), true);
  const float n = static_cast<float>(_currentStackCount);
  // The count already includes this item, so the first one sits one step up, not at 0. With 0.5
  // per item the third lands at 1.5, with a jump height of 1.25.
  const float height = _heightPerStack * n;
  GameObject* go = &t.gameObject();
  Tweens::LocalJump(t, Vector3{0, height, 0}, height * 0.5f + 0.5f, 1, 0.4f)
      .SetEase(Ease::Linear)
      .OnComplete([go] {
        Tweens::PunchScale(go->transform(), Vector3{0.7f, -0.3f, 0.7f}, 0.3f, 0, 0);
        if (Collider* collider = go->GetComponent<Collider>()) go->world().Destroy(collider);
      });
  Tweens::LocalRotate(t, _rotationOffset, 0.3f).SetEase(Ease::Linear);
}

// Entries whose object is gone resolve to null and are discarded on the way down, so the newest
// item that still exists is returned.
Transform* VerticalStack::Pop() {
  while (!_stackTransforms.empty()) {
    Transform* top = _stackTransforms.back().Get();
    _stackTransforms.pop_back();
    if (top) return top;
  }
  return nullptr;
}

void VerticalStack::RemoveFromStack(Vector3 landTarget) {
  if (_currentStackCount <= 0 || _isLocked) return;
  --_currentStackCount;
  Transform* top = Pop();
  if (!top) return;
  // Detached before the jump, so the carrier's movement does not drag the item off its path.
  top->SetParent(nullptr, true);
  Tweens::Jump(*top, landTarget, 0.5f, 1, 0.4f).SetEase(Ease::Linear);
  Tweens::LocalRotate(*top, _rotationOffset, 0.3f).SetEase(Ease::Linear);
}

// The returned item is still a child of the stack, so the caller must give it its next parent. A
// locked pile logs the same line as an empty one.
Transform* VerticalStack::TakeFromStack() {
  if (_currentStackCount <= 0 || _isLocked) {
    Log::Info("Stack is <b><color=yellow>EMPTY</color></b>");
    return nullptr;
  }
  --_currentStackCount;
  return Pop();
}

void VerticalStack::ChangeMaxStackCount(int newMaxStackCount) {
  // Items already held stay. With 10 held and a new capacity of 6, adding works again once only 5
  // are left.
  _maxStackCount = newMaxStackCount;
  _owner = transform().parent();
}

}  // namespace rs
