#pragma once
// A scene's look as data: when enabled it sets the fog and the ambient light of
// RenderSettings, so that a scene file can carry them. Game code may change
// RenderSettings afterwards as it likes (environments, the creative panel).
#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class SceneLighting : public Component {
 public:
  static void DeclareFields(FieldList<SceneLighting>& f);

  bool fog = true;
  Color fogColor{0.52f, 0.80f, 0.98f, 1.0f};
  float fogStartDistance = 60.0f;
  float fogEndDistance = 220.0f;
  Color ambientLight{0.45f, 0.45f, 0.50f, 1.0f};

  /// Writes the fields to RenderSettings.
  void Apply() const;
  void OnEnable() override { Apply(); }
};

}  // namespace rs
