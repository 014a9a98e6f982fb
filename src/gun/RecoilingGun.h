#pragma once
// A weapon tier with a recoil of its own: a real shot and an empty shot play the
// same recoil, the real one with its pulse and sound.
#include "gun/Gun.h"

namespace rs {

class RecoilingGun : public Gun {
 public:
  void KnockBack() final { PlayRecoil(true); }
  void KnockBackWithNoHaptic() final { PlayRecoil(false); }

 protected:
  /// The recoil; `withFeedback` adds the pulse and the sound of a real shot.
  virtual void PlayRecoil(bool withFeedback) = 0;
};

}  // namespace rs
