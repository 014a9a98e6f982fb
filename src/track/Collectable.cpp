#include "track/Collectable.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/Haptics.h"
#include "track/TrackCalls.h"

namespace rs {

RS_REGISTER_COMPONENT(Collectable);

void Collectable::Interract(Transform&) {
  // Two contacts in one frame (two volumes of the player, a contact and a call)
  // must not pay the coin twice.
  if (collected_) return;
  collected_ = true;
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  Haptics::Light();
  TrackCalls::LaunchCoin(transform().position(), 1, "Collectable");
  Tweens::Scale(transform(), 0.0f, 0.1f).SetEase(Ease::OutSine);
  TrackCalls::Play("Pop_2", 0.0f, 0.3f, Random::Range(2.0f, 2.3f));
  TrackCalls::Destroy(gameObject(), kDestroyDelay);
}

}  // namespace rs
