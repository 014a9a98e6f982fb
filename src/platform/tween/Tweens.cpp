/*
 * Forwards each kill, complete and query call to the TweenManager of the current world. Manager()
 * is looked up afresh on every call, so a change of world takes effect at once. With no manager
 * the calls do nothing and report 0 or false, so callers need no check of their own.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenSlot.h"

namespace rs {

// Control of the current world's tweens.

TweenManager* Tweens::Manager() { return SceneGraph::HasCurrent() ? SceneGraph::Current().system<TweenManager>() : nullptr; }

int Tweens::Kill(const Object* target, bool complete) {
  auto* m = Manager();
  return m ? m->Kill(target, complete) : 0;
}
// Tweens are filed under the game object, so the transform itself would not be the right key.
int Tweens::Kill(const Transform& t, bool complete) { return Kill(&t.gameObject(), complete); }
int Tweens::KillId(int id, bool complete) {
  auto* m = Manager();
  return m ? m->KillId(id, complete) : 0;
}
int Tweens::KillId(std::string_view id, bool complete) {
  auto* m = Manager();
  return m ? m->KillId(id, complete) : 0;
}
int Tweens::Complete(const Object* target, bool cb) {
  auto* m = Manager();
  return m ? m->Complete(target, cb) : 0;
}
int Tweens::Complete(const Transform& t, bool cb) { return Complete(&t.gameObject(), cb); }
int Tweens::CompleteId(int id, bool cb) {
  auto* m = Manager();
  return m ? m->CompleteId(id, cb) : 0;
}
int Tweens::CompleteId(std::string_view id, bool cb) {
  auto* m = Manager();
  return m ? m->CompleteId(id, cb) : 0;
}
bool Tweens::IsTweening(const Object* target) {
  auto* m = Manager();
  return m && m->IsTweening(target);
}
bool Tweens::IsTweening(const Transform& t) { return IsTweening(&t.gameObject()); }
int Tweens::Count() {
  auto* m = Manager();
  return m ? m->Count() : 0;
}
// Bypasses the manager, so it can be set before any world exists.
void Tweens::SetDefaultEase(Ease ease) { gDefaultEase = ease; }
Ease Tweens::DefaultEase() { return gDefaultEase; }

}  // namespace rs
