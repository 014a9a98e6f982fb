#pragma once
// One look of the scene: its scenery object and the sky colour behind it.
#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace rs {

struct EnvironmentData {
  static void DeclareFields(FieldList<EnvironmentData>& f) {
    f.Add("environmentObject", &EnvironmentData::environmentObject)
        .Add("backgroundColor", &EnvironmentData::backgroundColor);
  }

  /// The scenery, inactive until chosen.
  Ref<GameObject> environmentObject;
  /// Fog and camera background colour.
  Color backgroundColor = Color::white();
};

}  // namespace rs
