/*
 * Builds tweens over values that are reached through the caller's own functions. Typed getters and
 * setters are wrapped to carry four floats, so one slot layout serves numbers, vectors, colours
 * and quaternions. Custom stores them with two bit masks: first the components the type has, then
 * the components to write. Punches and shakes need a second step, where Oscillate fills in the
 * swing settings through the handle just returned.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenSlot.h"

namespace rs {

// Any property through a getter and a setter: colours and alphas of graphics and
// materials, anchored positions and sizes of widgets, floats of components.

Tween Tweens::FloatTo(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  return Make::Custom(target, 1, 1, Motion::Lerp, V(to), d, Getter(std::move(get)), Setter(std::move(set), ToFloat));
}
Tween Tweens::IntTo(Object* target, std::function<int()> get, std::function<void(int)> set, int to, float d) {
  std::function<Vector4()> g;
  // Wrapped by hand because V has no int overload. An empty getter leaves g empty, as Getter
  // would.
  if (get) g = [get = std::move(get)]() { return V(static_cast<float>(get())); };
  // ToInt rounds, so an in-between 2.6 reaches the setter as 3.
  return Make::Custom(target, 1, 1, Motion::Lerp, V(static_cast<float>(to)), d, std::move(g),
                      Setter(std::move(set), ToInt));
}
Tween Tweens::Vector2To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                        float d) {
  // Mask 3 is bits 0 and 1, the x and y that V(Vector2) fills.
  return Make::Custom(target, 3, 3, Motion::Lerp, V(to), d, Getter(std::move(get)), Setter(std::move(set), ToVector2));
}
Tween Tweens::Vector3To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                        float d) {
  return Make::Custom(target, 7, 7, Motion::Lerp, V(to), d, Getter(std::move(get)), Setter(std::move(set), ToVector3));
}
Tween Tweens::ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
  return Make::Custom(target, 0xf, 0xf, Motion::Lerp, V(to), d, Getter(std::move(get)),
                      Setter(std::move(set), ToColor));
}
Tween Tweens::AlphaTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                      float d) {
  // Alpha travels in w, which is bit 3, so 0x8 selects it alone while 0xf still describes a whole
  // colour. The zeros are fillers outside the mask.
  return Make::Custom(target, 0xf, 0x8, Motion::Lerp, {0, 0, 0, alpha}, d, Getter(std::move(get)),
                      Setter(std::move(set), ToColor));
}
Tween Tweens::QuaternionTo(Object* target, std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                           Quaternion to, float d) {
  // The four numbers form one rotation and must change together, hence Slerp and the full mask.
  return Make::Custom(target, 0xf, 0xf, Motion::Slerp, V(to), d, Getter(std::move(get)),
                      Setter(std::move(set), ToQuaternion));
}
Tween Tweens::Vector2Punch(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                           Vector2 punch, float d, int vibrato, float elasticity) {
  Tween h = Make::Custom(target, 3, 3, Motion::Punch, {}, d, Getter(std::move(get)), Setter(std::move(set), ToVector2));
  // Has to follow Custom, since it finds the slot by its handle. It also sets the ease to Linear
  // and holds elasticity to 0..1.
  Make::Oscillate(h, Motion::Punch, V(punch), vibrato, elasticity, 0, true);
  return h;
}
Tween Tweens::Vector3Punch(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                           Vector3 punch, float d, int vibrato, float elasticity) {
  Tween h = Make::Custom(target, 7, 7, Motion::Punch, {}, d, Getter(std::move(get)), Setter(std::move(set), ToVector3));
  Make::Oscillate(h, Motion::Punch, V(punch), vibrato, elasticity, 0, true);
  return h;
}
Tween Tweens::Vector2Shake(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, float d,
                           Vector2 strength, int vibrato, float randomness, bool fadeOut) {
  Tween h = Make::Custom(target, 3, 3, Motion::Shake, {}, d, Getter(std::move(get)), Setter(std::move(set), ToVector2));
  // A shake passes randomness, held to 0..180, where a punch passes elasticity.
  Make::Oscillate(h, Motion::Shake, V(strength), vibrato, 0, randomness, fadeOut);
  return h;
}
Tween Tweens::Vector3Shake(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, float d,
                           Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  Tween h = Make::Custom(target, 7, 7, Motion::Shake, {}, d, Getter(std::move(get)), Setter(std::move(set), ToVector3));
  Make::Oscillate(h, Motion::Shake, V(strength), vibrato, 0, randomness, fadeOut);
  return h;
}

}  // namespace rs
