/*
 * Runs a breakable case that hands the player a gun skin. TakeDamage lowers health and plays the
 * lid flap and the wobble; the hit that brings health to 0 or below calls Open. Open sends the
 * skin to the player, and GiveSkin swaps the gun on landing, while the lid opens and the case
 * shrinks on its own timing. Running into the case goes to the shared contact steps and gives no
 * skin.
 */
#include "track/SkinCase.h"

#include "gun/GunManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "track/IBreakeReward.h"
#include "track/SpecialTargets.h"
#include "track/TrackCalls.h"

namespace rs {
namespace {
// The skin replaces its tier's gun once it reaches the player.
void GiveSkin(int skinIndex) {
  // Without a GunManager the skin is only logged as lost; nothing is kept for later.
  if (GunManager* guns = GunManager::Instance()) guns->ReplaceGunWithSkin(skinIndex);
  else Log::Info("SkinCase: no GunManager in the scene; the skin of tier " + std::to_string(skinIndex) + " is lost");
}
}  // namespace

void SkinCase::DeclareFields(FieldList<SkinCase>& f) {
  f.Inherit<Breakable>()
      .Add("caseCap", &SkinCase::caseCap)
      .Add("skinMisille", &SkinCase::skinMisille)
      .Add("skinIndex", &SkinCase::skinIndex)
      .Add("rotationMultiplier", &SkinCase::rotationMultiplier);
}

RS_REGISTER_COMPONENT(SkinCase);

// Only level-end cases take the factor here; Init sets it whatever the flag says.
void SkinCase::Awake() {
  if (isLevelEndObstacle) endDamageMultiplier = SpecialTargets::EndDamageFactor();
}

void SkinCase::Init() {
  SpecialTargets::ShowHealth(*this, health);
  IBreakeReward::ActivateAll(breakeRewards);
  endDamageMultiplier = SpecialTargets::EndDamageFactor();
}

void SkinCase::TakeDamage(int amount) {
  // An open case stays in the level: a burning one must not open again every tick.
  if (IsBroken()) return;
  amount = LandingDamage(amount);
  health -= amount;
  SpecialTargets::ShowHealth(*this, health);
  Transform* model = breakableObstacleModel.Get();
  TrackCalls::HitPunch(model);
  // The flap takes 0.17 s in all: 10 degrees open in 0.1 s, then shut in 0.07 s.
  if (Transform* lid = caseCap.Get())
    Tweens::NewSequence()
        .Append(Tweens::LocalRotate(*lid, Vector3{10, 0, 0}, 0.1f))
        .Append(Tweens::LocalRotate(*lid, Vector3::zero(), 0.07f))
        .SetTarget(&lid->gameObject());
  if (model) {
    // The sign alternates the tilt, 8 degrees on the first hit and -8 on the second. The hop below
    // lasts the same 0.15 s, and its end turns the model back upright.
    Tweens::LocalRotate(*model, Vector3{0, 0, 8.0f * static_cast<float>(rotationMultiplier)}, 0.15f);
    Tweens::LocalJump(*model, Vector3{0, 1, 0}, 0.4f, 1, 0.15f).SetEase(Ease::Linear).OnComplete([model] {
      Tweens::LocalRotate(*model, Vector3::zero(), 0.1f);
    });
  }
  // Flips even when there is no model to wobble.
  rotationMultiplier = -rotationMultiplier;
  if (health > 0) return;
  // Counted before Open, and destroyedEvent fires last, when the skin's flight and the lid's
  // opening have already been started.
  CountBroken();
  Open();
  destroyedEvent.Invoke();
}

void SkinCase::Open() {
  if (WorldText* text = healthText.Get()) text->transform().SetLocalScale(Vector3::zero());
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  // Copied so that the landing callback needs nothing from the case.
  const int tier = skinIndex;
  if (Transform* skin = skinMisille.Get()) {
    if (Transform* player = TrackCalls::PlayerTransform()) {
      // Parented to the player, the skin jumps to local zero and so still meets a player who keeps
      // moving.
      skin->SetParent(player, true);
      GameObject* go = &skin->gameObject();
      Tweens::LocalJump(*skin, Vector3::zero(), 7.0f, 1, 0.4f).OnComplete([go, tier] {
        TrackCalls::Destroy(*go);
        GiveSkin(tier);
      });
    } else {
      // With no player to fly to, the skin object goes and the gun is swapped at once.
      TrackCalls::Destroy(skin->gameObject());
      GiveSkin(tier);
    }
  } else {
    GiveSkin(tier);
  }
  if (Transform* lid = caseCap.Get()) {
    // The last hit has just started a flap on this lid; tweens still running on it are finished
    // first, so that they do not compete with the opening turn.
    Tweens::Complete(*lid);
    Transform* self = &transform();
    // The lid takes 0.2 s, then come a 0.4 s wait and a 0.3 s shrink, so the case is gone from
    // view after 0.9 s. Without a lid it takes 0.7 s.
    Tweens::LocalRotate(*lid, Vector3{130, 0, 0}, 0.2f).OnComplete([self] {
      Tweens::Scale(*self, 0.0f, 0.3f).SetDelay(0.4f);
    });
  } else {
    Tweens::Scale(transform(), 0.0f, 0.3f).SetDelay(0.4f);
  }
  TrackCalls::Play("SkinBoxOpen", 0.0f, 1.0f, 1.0f);
}

void SkinCase::Interract(Transform& interractor) {
  SpecialTargets::Contact(*this, interractor, "collided_with_breakable_obstacle");
}

}  // namespace rs
