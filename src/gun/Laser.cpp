/*
 * Sizes a beam to its gun's range once at start and then just switches the beam and a companion
 * mesh on and off.
 */
#include "gun/Laser.h"

#include <cmath>

#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rs {

void Laser::DeclareFields(FieldList<Laser>& f) {
  f.Add("stickmanMesh", &Laser::stickmanMesh).Add("lazerMesh", &Laser::lazerMesh);
}

void Laser::Start() { Init(); }

void Laser::Init() {
  _gunManager = GunManager::Instance();
  _gun = GetComponentInParent<Gun>(true);
  if (Gun* gun = _gun.Get(); gun && lazerMesh) {
    const float firingDepth = gun->FiringPosition().z;
    const float a = std::fabs(firingDepth - transform().position().z);
    // The beam runs from this object to the end of the range. An offset of 1 and a range of 9 give
    // half 5: centred at 5 and scaled by 5, the two-unit mesh covers 0 to 10.
    const float half = (a + gun->_range) * 0.5f;
    Transform& beam = lazerMesh->transform();
    beam.SetLocalPosition(Vector3{0, 0, half});
    beam.SetLocalScale(Vector3{0.1f, half, 0.1f});
  }
  CloseLaser();
}

void Laser::OpenLaser() {
  // Falls back to the singleton in case this is called before Init has stored the manager.
  GunManager* guns = _gunManager ? _gunManager.Get() : GunManager::Instance();
  if (!guns || !guns->isLaserUnlocked) return;
  if (lazerMesh) lazerMesh->SetEnabled(true);
  if (stickmanMesh) stickmanMesh->SetEnabled(true);
}

void Laser::CloseLaser() {
  if (lazerMesh) lazerMesh->SetEnabled(false);
  if (stickmanMesh) stickmanMesh->SetEnabled(false);
}

RS_REGISTER_COMPONENT(Laser);

}  // namespace rs
