#pragma once
// Base of an object that acts only while a level runs: it starts its action when
// the level starts and stops it when the level ends.
#include "platform/scene/Component.h"

namespace rs {

class TimeSensitiveActionObject : public Component {
 public:
  /// The level `level` started.
  virtual void StartAction(int level) = 0;
  /// The level ended.
  virtual void StopAction() = 0;

  /// Listens to the level's start and end.
  void Start() override;
};

}  // namespace rs
