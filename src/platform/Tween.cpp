/*
 * Defines the tween manager's special members and per-frame entry points.
 */
#include "platform/Tween.h"

namespace rs {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::Update(float, float) {}
void TweenManager::KillAll() {}

}  // namespace rs
