/*
 * Turns a set of still pieces into flying debris in one call. Expode frees the object from its
 * parent, then switches each piece to simulated physics, pushes and spins it, and leaves a delayed
 * tween to shrink and destroy it. The object holding this component is not destroyed here.
 */
#include "track/FractureObstacle.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {

namespace {

constexpr float kBlastDepth = 1.2f;       // below the fracture's centre
constexpr float kBlastRadius = 20.0f;
constexpr float kSpin = 2000.0f;          // × a random point inside the unit sphere
constexpr float kShrinkTime = 0.6f;
constexpr float kShrinkDelayMin = 0.1f;
constexpr float kShrinkDelayMax = 0.9f;

}  // namespace

void FractureObstacle::DeclareFields(FieldList<FractureObstacle>& f) {
  f.Add("rigidbodies", &FractureObstacle::rigidbodies)
      .Add("breakeForce", &FractureObstacle::breakeForce)
      .Method("Expode", &FractureObstacle::Expode);
}

RS_REGISTER_COMPONENT(FractureObstacle);

void FractureObstacle::Expode() {
  // Detached so that the pieces outlive the former parent if it is destroyed.
  transform().SetParent(nullptr, true);
  // A centre 1.2 below the pieces' origin gives the push an upward share.
  const Vector3 centre = transform().position() - Vector3{0.0f, kBlastDepth, 0.0f};
  for (const Ref<Rigidbody>& ref : rigidbodies) {
    Rigidbody* body = ref.Get();
    if (!body) continue;
    // Must come before the force and spin, which a kinematic body would not respond to.
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    body->AddExplosionForce(breakeForce, centre, kBlastRadius);
    body->SetAngularVelocity(Random::insideUnitSphere() * kSpin);
    GameObject* piece = &body->gameObject();
    // With a delay of 0.1 to 0.9 s and 0.6 s of shrinking, a piece is gone 0.7 to 1.5 s after the
    // blast, and the random delay keeps them from vanishing together.
    Tweens::Scale(body->transform(), 0.0f, kShrinkTime)
        .SetDelay(Random::Range(kShrinkDelayMin, kShrinkDelayMax))
        .OnComplete([piece] { piece->world().Destroy(piece); });
  }
}

}  // namespace rs
