/*
 * Keeps an ordered list of parts and places them ahead of the runner's player each frame. Index 0
 * is nearest the player, and a part's index sets both its distance and how fast it follows
 * sideways, so taking one out moves those behind it in the list a place closer. AddPart appends
 * and starts a ripple coroutine, which may still be running when RemoveRest or RemovePart shortens
 * the list. Both removals end in CheckFail, which disables the runner once the list is empty.
 */
#include "track/ForwardStack.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "player/LinearCharacterController.h"
#include "presentation/Haptics.h"
#include "track/TrackCalls.h"

namespace rs {
namespace {
constexpr float kSpinDegreesPerSecond = -200.0f;
constexpr float kFlySeconds = 0.8f;
}  // namespace

void ForwardStack::DeclareFields(FieldList<ForwardStack>& f) {
  f.Add("CollectedStackParts", &ForwardStack::CollectedStackParts)
      .Add("_stackEaseOffset", &ForwardStack::_stackEaseOffset)
      .Add("_spaceBetweenParts", &ForwardStack::_spaceBetweenParts)
      .Add("_smoothTime", &ForwardStack::_smoothTime)
      .Add("_playerMaxHorizontalSpeed", &ForwardStack::_playerMaxHorizontalSpeed)
      .Method("CheckFail", &ForwardStack::CheckFail);
}

RS_REGISTER_COMPONENT(ForwardStack);

void ForwardStack::Start() {
  // Replaces any authored value: a top speed of 10 with _smoothTime 0.5 gives a rate of 5. Without
  // a runner the field keeps what it had.
  if (LinearCharacterController* runner = LinearCharacterController::Instance())
    _playerMaxHorizontalSpeed = runner->maxHorizontalSpeed * _smoothTime;
}

void ForwardStack::LateUpdate() { HandleStackObjectPosses(); }

void ForwardStack::HandleStackObjectPosses() {
  LinearCharacterController* runner = LinearCharacterController::Instance();
  Transform* carrier = runner && runner->player ? &runner->player->transform() : nullptr;
  if (!carrier) return;
  const Vector3 player = carrier->position();
  const int n = static_cast<int>(CollectedStackParts.size());
  const float dt = Time::deltaTime();
  // The angle comes from the clock, not from the last frame, so parts that joined at different
  // times turn in step.
  const Quaternion spin = Quaternion::Euler(0, 0, kSpinDegreesPerSecond * Time::time());
  for (int i = 0; i < n; ++i) {
    Transform* part = CollectedStackParts[static_cast<size_t>(i)].Get();
    if (!part) continue;
    // Falls from 1 at the nearest part toward the far end. With 5 parts and offset 5, index 0
    // gives 10/10 = 1 and index 4 gives 6/10 = 0.6. A larger offset flattens the drop.
    const float r = static_cast<float>(n - i + _stackEaseOffset) / static_cast<float>(n + _stackEaseOffset);
    // Cubing widens the lag: 0.6 becomes 0.216, so that part steers at about a fifth of the
    // nearest one's rate.
    const float c = r * r * r;
    // Stays 1 while r is at least 0.5, which puts height and distance exactly on target. In a line
    // of 15 the last part has r = 6/20 = 0.3 and d = 0.8, closing 80% of the gap per frame.
    const float d = std::clamp(r + 0.5f, 0.0f, 1.0f);
    // The upper clamp keeps a long frame from carrying a part past the player's x.
    const float k = std::clamp(dt * _playerMaxHorizontalSpeed * c, 0.0f, 1.0f);
    Vector3 p = part->position();
    p.x = p.x + d * k * (player.x - p.x);
    p.y = p.y + d * (1.0f - p.y);
    // Uses the list index, so an empty reference skipped above still leaves its gap in the line.
    p.z = p.z + d * (player.z + _spaceBetweenParts * static_cast<float>(i) - p.z);
    part->SetPositionAndRotation(p, spin);
  }
}

void ForwardStack::AddPart(Transform& part) {
  part.gameObject().SetTag(kPartTag);
  CollectedStackParts.emplace_back(&part);
  Haptics::Light();
  StartCoroutine(Ripple());
}

// Punches the parts from the far end toward the player, 0.02 s apart, so ten parts take 0.2 s. The
// list is read again after each wait because it can change in between.
Coroutine ForwardStack::Ripple() {
  for (int i = static_cast<int>(CollectedStackParts.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(CollectedStackParts.size())) continue;  // the line got shorter meanwhile
    if (Transform* part = CollectedStackParts[static_cast<size_t>(i)].Get()) {
      // Finishes a punch left by an earlier ripple, so the new one doesn't start from a
      // half-punched scale.
      Tweens::Complete(*part);
      Tweens::PunchScale(*part, Vector3::one(), 0.2f, 10, 1.0f);
    }
    co_await Seconds(0.02f);
  }
}

int ForwardStack::IndexOf(const Transform& part) const {
  for (size_t i = 0; i < CollectedStackParts.size(); ++i)
    if (CollectedStackParts[i].Get() == &part) return static_cast<int>(i);
  return -1;
}

void ForwardStack::RemoveRest(Transform& part) {
  const int from = IndexOf(part);
  if (from < 0) return;  // not in the line: nothing to take off
  Haptics::Failure();
  // Copied out before the list is cut: with 5 parts and `part` at index 2, parts 2 to 4 leave and
  // 0 and 1 stay.
  std::vector<Ref<Transform>> leaving(CollectedStackParts.begin() + from, CollectedStackParts.end());
  // Cut before the jumps start, or HandleStackObjectPosses would keep pulling the flying parts
  // back into line.
  CollectedStackParts.resize(static_cast<size_t>(from));
  for (const Ref<Transform>& ref : leaving) {
    Transform* t = ref.Get();
    if (!t) continue;
    const Vector3 at = t->position();
    const Vector3 to{at.x + Random::Range(-3.0f, 3.0f), at.y, at.z + Random::Range(20.0f, 28.0f)};
    GameObject* go = &t->gameObject();
    Tweens::Rotate(*t, Vector3{-90, 0, 0}, kFlySeconds);
    // The collectable tag is set when the jump ends, so a part in flight does not carry it yet.
    Tweens::Jump(*t, to, 6.0f, 1, kFlySeconds).SetEase(Ease::Linear).OnComplete([go] {
      go->SetTag(kCollectablePartTag);
    });
  }
  CheckFail();
}

void ForwardStack::RemovePart(Transform& part) {
  const int at = IndexOf(part);
  if (at >= 0) CollectedStackParts.erase(CollectedStackParts.begin() + at);
  // Runs even when `part` was not in the line; its object is destroyed either way.
  TrackCalls::Destroy(part.gameObject());
  CheckFail();
}

void ForwardStack::CheckFail() {
  if (!CollectedStackParts.empty()) return;
  if (LinearCharacterController* runner = LinearCharacterController::Instance()) runner->SetEnabled(false);
}

}  // namespace rs
