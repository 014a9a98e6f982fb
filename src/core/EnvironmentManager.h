#pragma once
// Dresses the game scene for the level: scenery, fog and sky colour.
#include <vector>

#include "core/EnvironmentData.h"
#include "platform/assets/Fields.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class EnvironmentManager : public MonoSingleton<EnvironmentManager> {
 public:
  static void DeclareFields(FieldList<EnvironmentManager>& f);

  /// Boot step: selects the environment the current level names.
  void Init();
  /// Activates that environment's scenery and sets the fog and the main camera's
  /// background to its colour. Other environments are left as they are. An index
  /// outside the list logs an error and changes nothing.
  void SelectEnvironment(int environmentIndex);

  /// The environments (set in the scene).
  std::vector<EnvironmentData> environmentDatas;
};

}  // namespace rs
