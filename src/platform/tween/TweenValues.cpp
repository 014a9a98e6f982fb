/*
 * Makes tweens with no target object: values run between two given ends and reach a callback, and
 * a delayed call just waits. Each value type is widened by V, and its To... converter turns the
 * result back for the callback.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenSlot.h"

namespace rs {

// Plain values handed to a callback, and delayed calls.

Tween Tweens::FloatValue(float from, float to, float d, std::function<void(float)> onValue) {
  return Make::Value(1, V(from), V(to), d, Setter(std::move(onValue), ToFloat));
}
Tween Tweens::IntValue(int from, int to, float d, std::function<void(int)> onValue) {
  // The ends travel as floats, which hold every integer exactly only up to 16,777,216 in
  // magnitude.
  return Make::Value(1, V(static_cast<float>(from)), V(static_cast<float>(to)), d, Setter(std::move(onValue), ToInt));
}
Tween Tweens::Vector2Value(Vector2 from, Vector2 to, float d, std::function<void(Vector2)> onValue) {
  return Make::Value(3, V(from), V(to), d, Setter(std::move(onValue), ToVector2));
}
Tween Tweens::Vector3Value(Vector3 from, Vector3 to, float d, std::function<void(Vector3)> onValue) {
  return Make::Value(7, V(from), V(to), d, Setter(std::move(onValue), ToVector3));
}
Tween Tweens::ColorValue(Color from, Color to, float d, std::function<void(Color)> onValue) {
  return Make::Value(0xf, V(from), V(to), d, Setter(std::move(onValue), ToColor));
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn) {
  TweenManager* m;
  TweenManager::Slot* s = Make::New(m);
  // Without a slot the callback is dropped and an empty handle returned; m is read only after this
  // check.
  if (!s) return {};
  s->kind = Kind::Call;
  s->action = std::move(fn);
  s->delay = Make::Sanitize(delay);
  return m->HandleOf<Tween>(*s);
}

}  // namespace rs
