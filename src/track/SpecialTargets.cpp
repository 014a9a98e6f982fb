/*
 * Holds stateless steps that the safe and the skin case both call: the damage factor and health
 * text while they are being shot, and Contact when the runner hits them.
 */
#include "track/SpecialTargets.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/ui/WorldText.h"
#include "presentation/Extentions.h"
#include "presentation/Haptics.h"
#include "track/Breakable.h"
#include "track/IBreakeReward.h"
#include "track/TrackCalls.h"

namespace rs {

// A stored level of 3 gives 1.3; with nothing stored the level is 0 and the factor 1.
float SpecialTargets::EndDamageFactor() {
  return 1.0f + 0.1f * static_cast<float>(Prefs::GetInt("EndDamageIncrementalLevel", 0));
}

void SpecialTargets::ShowHealth(Breakable& target, int value) {
  if (WorldText* text = target.healthText.Get()) text->SetText(Extentions::ToStringShortenedNumber(value));
}

void SpecialTargets::Contact(Breakable& target, Transform& interractor, std::string_view eventName) {
  if (Collider* collider = target.GetComponent<Collider>()) collider->SetEnabled(false);
  // Exactly 50 still counts as an ordinary collision; 51 is the first value that registers a
  // level-end contact.
  if (target.damage > 50) TrackCalls::RegisterLevelEndContact(target.gameObject(), "SpecialTargets");
  else TrackCalls::CollisionEvent(eventName, target.damage, target.gameObject());
  // Rewards are destroyed one by one and without being paid; empty references are skipped.
  for (const Ref<Transform>& reward : target.breakeRewards)
    if (Transform* t = reward.Get()) TrackCalls::Destroy(t->gameObject());
  TrackCalls::Destroy(target.gameObject());
  TrackCalls::BounceBack(interractor, 1.0f, 1.0f, 0.1f);
  TrackCalls::LooseStickmen(target.damage);
  Haptics::Medium();
}

}  // namespace rs
