#pragma once
// Loads a scene a while after this component first runs: the way back from a
// placeholder scene.
#include <string>

#include "platform/assets/Fields.h"
#include "platform/scene/Coroutine.h"

namespace rs {

class TimedSceneLoad : public Component {
 public:
  static void DeclareFields(FieldList<TimedSceneLoad>& f);

  /// Starts the wait.
  void Start() override;

  /// The scene to load.
  std::string sceneName = "Game";
  /// Seconds of game time before the load.
  float delay = 2.0f;

 private:
  Coroutine LoadLater();
};

}  // namespace rs
