#pragma once
// Lowers the 3-D rendering resolution once per run of the app, to spare the
// phone's GPU: the first one made keeps the native screen size, survives scene
// loads and, when it first runs, caps the render resolution at that size times
// androidOptimizationStrength. Any later one destroys itself. It keeps its own
// Instance (it is not a scene manager).
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class ResolutionManager : public Component {
 public:
  static void DeclareFields(FieldList<ResolutionManager>& f);

  /// The one that survives scene loads; empty until the first is made.
  static inline Ref<ResolutionManager> Instance;

  /// Render resolution := the stored screen size × optimizationStrength, each truncated.
  void ReduceResolution(float optimizationStrength);

  /// The first one records the screen size and survives scene loads; others destroy themselves.
  void Awake() override;
  /// The first one lowers the resolution by androidOptimizationStrength.
  void Start() override;

  float androidOptimizationStrength = 1.0f;  ///< 0..1, set in the scene
  int _screenWidth = 0;                      ///< pixels, read when it was made
  int _screenHeight = 0;
};

}  // namespace rs
