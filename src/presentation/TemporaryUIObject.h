#pragma once
// The start screen's touch area, a full-screen widget: the first press on it
// starts the level — the run camera, the start stickman running, the gun
// progression bar shown, the runner set going with the finger that pressed —
// and then the area shrinks to nothing, so it takes no further touches.
#include "platform/input/PointerEvents.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class TemporaryUIObject : public MonoSingleton<TemporaryUIObject>, public IPointerDownHandler {
 public:
  /// Starts the level; each step is skipped when the scene lacks its manager.
  void OnPointerDown(const PointerEventData& e) override;
};

}  // namespace rs
