/*
 * Keeps a wall's hit points and its text in step: each hit subtracts, rewrites the number and
 * punches the wall. The breaking hit hides the wall by scale and collider; the object itself is
 * not destroyed here.
 */
#include "track/BreakbableWall.h"

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "presentation/Extentions.h"
#include "track/TrackCalls.h"

namespace rs {

void BreakbableWall::DeclareFields(FieldList<BreakbableWall>& f) {
  f.Add("health", &BreakbableWall::health).Add("healthText", &BreakbableWall::healthText);
}

RS_REGISTER_COMPONENT(BreakbableWall);

void BreakbableWall::Init() {
  if (WorldText* text = healthText.Get()) text->SetText(std::to_string(health));
}

void BreakbableWall::TakeDamage(int damage) {
  // A punch on a vanished wall would bring it back for 0.3 s.
  if (IsBroken()) return;
  health -= damage;
  if (WorldText* text = healthText.Get()) text->SetText(Extentions::ToStringShortenedNumber(health));
  TrackCalls::HitPunch(&transform());
  if (health > 0) return;
  // The punch begun just above must end first, or it would write the scale again over the zero.
  Tweens::Kill(transform());
  transform().SetLocalScale(Vector3::zero());
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
}

}  // namespace rs
