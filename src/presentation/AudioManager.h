#pragma once
// Named sounds from a pool of sources. Only the boot step is here so far; the sound code fills it in.
#include "platform/MonoSingleton.h"

namespace rs {

class AudioManager : public MonoSingleton<AudioManager> {
 public:
  /// Boot step: builds the sound-source pool. (Filled in by the sound code.)
  virtual void Init() {}
};

}  // namespace rs
