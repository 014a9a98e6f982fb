#pragma once
// The taser: each shot electrifies its target (once; an electrified target keeps its
// one current), the gun thrown back with the muzzle climbing. Its darts come from the
// gun's pool whenever the gun manager pools bullets.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"

namespace rs {

class Taser : public Gun {
 public:
  static void DeclareFields(FieldList<Taser>& f);

  void KnockBack() override;
  void KnockBackWithNoHaptic() override;
  void Fire(Transform& target) override;

 private:
  // The recoil; `withFeedback` adds the pulse and the sound of a real shot.
  void PlayRecoil(bool withFeedback);
};

}  // namespace rs
