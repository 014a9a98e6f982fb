#pragma once
// Particle effects by index. Only the boot step is here so far; the effects fill it in.
#include "platform/MonoSingleton.h"

namespace rs {

class ParticleManager : public MonoSingleton<ParticleManager> {
 public:
  /// Boot step. (Filled in by the effects.)
  virtual void Init() {}
};

}  // namespace rs
