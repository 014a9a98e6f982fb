#pragma once
// Scene-wide look: fog and ambient light. Set by the game (environments) and
// read by the renderer each frame.
#include "platform/math/Math.h"

namespace rs {

class RenderSettings {
 public:
  static inline bool fog = true;
  static inline Color fogColor{0.52f, 0.80f, 0.98f, 1.0f};
  static inline float fogStartDistance = 60.0f;   ///< linear fog, metres from the camera
  static inline float fogEndDistance = 220.0f;
  static inline Color ambientLight{0.45f, 0.45f, 0.50f, 1.0f};
};

}  // namespace rs
