#pragma once
// The taser: each shot electrifies its target (once; an electrified target keeps its
// one current), the gun thrown back with the muzzle climbing. Its darts come from the
// gun's pool whenever the gun manager pools bullets.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"

namespace rs {

class Taser : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<Taser>& f);

  void Fire(Transform& target) override;
  /// Whenever the gun manager pools bullets.
  bool BulletPoolAllowed() const override;

 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
