#pragma once
// A directional light: it shines along its object's forward axis, so turning the
// object turns the light. The renderer uses the main light (the first enabled
// one) for diffuse lighting and shadows; RenderSettings holds the ambient light.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class SceneGraph;

class Light : public Component {
 public:
  static void DeclareFields(FieldList<Light>& f);

  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;
  /// Casts shadows (when the quality level draws them).
  bool shadows = true;
  /// How dark shadows are: 0 none, 1 no direct light at all.
  float shadowStrength = 0.55f;

  /// World direction the light travels in (the object's forward axis).
  Vector3 direction() const;
  /// The first enabled light of a world, or null.
  static Light* Main(const SceneGraph& world);
  /// The first enabled light of the current world, or null.
  static Light* Main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rs
