/*
 * Both ways of unlocking run the same Open step; they differ in the pop and in which inherited
 * event follows.
 */
#include "track/UnlockableArea.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {

void UnlockableArea::DeclareFields(FieldList<UnlockableArea>& f) {
  f.Inherit<UnlockableField>()
      .Add("content", &UnlockableArea::content)
      .Add("locks", &UnlockableArea::locks)
      .Method("Unlock", &UnlockableArea::Unlock)
      .Method("InitUnlock", &UnlockableArea::InitUnlock);
}

RS_REGISTER_COMPONENT(UnlockableArea);

void UnlockableArea::Open(bool pop) {
  // Set before either event is raised, so a bound call that asks IsActivated already gets true.
  _isActivated = true;
  for (const Ref<GameObject>& lock : locks)
    if (GameObject* go = lock.Get()) go->SetActive(false);
  for (const Ref<GameObject>& shown : content) {
    GameObject* go = shown.Get();
    if (!go) continue;
    go->SetActive(true);
    if (pop) Tweens::PunchScale(go->transform(), Vector3::one() * 0.3f, 0.4f, 8, 1.0f);
  }
}

void UnlockableArea::Unlock() {
  // A repeated call is dropped, so the content does not pop again and OnUnlocked is not raised
  // twice.
  if (_isActivated) return;
  Open(true);
  OnUnlocked.Invoke();
}

void UnlockableArea::InitUnlock() {
  Open(false);
  OnInitunlocked.Invoke();
}

}  // namespace rs
