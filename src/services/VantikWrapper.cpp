/*
 * Forwards game events to the analytics service. Level starts and failures arrive through
 * GameManager's signals, which supply the level number, while custom events and money records come
 * through static calls that look the number up at the moment of sending.
 */
#include "services/VantikWrapper.h"

#include "core/GameManager.h"
#include "core/SceneController.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/services/Services.h"

namespace rs {

void VantikWrapper::Awake() {
  // Without a GameManager at this moment, starts and failures are not listened to; the static
  // helpers need no instance and do not depend on this step.
  if (GameManager* game = GameManager::Instance()) {
    // Bound to this object: a listener of a destroyed wrapper is skipped.
    game->OnLevelStarted.Add(this, &VantikWrapper::VantikLevelStarted);
    game->OnLevelFailed.Add(this, &VantikWrapper::VantikLevelFailed);
  }
}

void VantikWrapper::VantikLevelStarted(int level) { Services::Analytics().LevelStarted(level, AnalyticsParams()); }

void VantikWrapper::VantikLevelCompleted(int level) {
  Services::Analytics().LevelCompleted(level, AnalyticsParams());
}

void VantikWrapper::VantikLevelFailed(int level) { Services::Analytics().LevelFailed(level, AnalyticsParams()); }

void VantikWrapper::Event(std::string_view eventName) { Event(eventName, AnalyticsParams()); }

void VantikWrapper::Event(std::string_view eventName, const AnalyticsParams& params) {
  Services::Analytics().CustomEvent(eventName, SceneController::AnalyticsLevel(), params);
}

void VantikWrapper::MoneyTransaction(int64_t amount, int64_t balance, std::string_view source) {
  Services::Analytics().Transaction("money", SceneController::AnalyticsLevel(), amount, balance, source);
}

RS_REGISTER_COMPONENT(VantikWrapper);

}  // namespace rs
