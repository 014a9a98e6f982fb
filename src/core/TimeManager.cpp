#include "core/TimeManager.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"

namespace rs {
namespace {
constexpr const char* kPreviousPlayTime = "PreviousPlayTime";
constexpr float kFramesPerSecond = 60.0f;

void ApplyTimeScale(float scale) {
  Time::SetTimeScale(scale);
  Time::SetFixedDeltaTime(scale / kFramesPerSecond);
}
}  // namespace

void TimeManager::Init() { _previousPlayTime = Prefs::GetFloat(kPreviousPlayTime, 0.0f); }

float TimeManager::GetTotalPlayTime() const { return _previousPlayTime + Time::time(); }

void TimeManager::EnterSlowMotion(float newTimeScale, float turnBackTime, float delay) {
  slowMotion_ = Tweens::FloatValue(newTimeScale, 1.0f, turnBackTime, [](float v) { ApplyTimeScale(v); })
                    .SetDelay(delay)
                    .SetTarget(this)
                    // However it ends, the game is left at normal speed.
                    .OnKill([] { ApplyTimeScale(1.0f); });
}

void TimeManager::OnDestroy() {
  // A scene load during the effect must not leave the next level in slow motion.
  if (slowMotion_.IsActive()) slowMotion_.Kill();
}

void TimeManager::OnApplicationQuit() { Prefs::SetFloat(kPreviousPlayTime, GetTotalPlayTime()); }

RS_REGISTER_COMPONENT(TimeManager);

}  // namespace rs
