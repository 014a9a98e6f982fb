/*
 * Gives the scene the look its level asks for. Init takes the index from the current level, so the
 * level has to exist by then, and hands it to SelectEnvironment, which can also be called
 * directly. Both log an error and return before touching anything when their input is unusable.
 */
#include "core/EnvironmentManager.h"

#include <string>

#include "core/Level.h"
#include "core/LevelManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace rs {

void EnvironmentManager::DeclareFields(FieldList<EnvironmentManager>& f) {
  f.Add("environmentDatas", &EnvironmentManager::environmentDatas);
}

void EnvironmentManager::Init() {
  LevelManager* levels = LevelManager::Instance();
  Level* level = levels ? levels->currentLevel.Get() : nullptr;
  if (!level) {
    Log::Error("EnvironmentManager: no level was created; the scene keeps its look");
    return;
  }
  SelectEnvironment(level->environmentIndex);
}

void EnvironmentManager::SelectEnvironment(int environmentIndex) {
  if (environmentIndex < 0 || environmentIndex >= static_cast<int>(environmentDatas.size())) {
    Log::Error("EnvironmentManager: no environment " + std::to_string(environmentIndex) + " (there are " +
               std::to_string(environmentDatas.size()) + ")");
    return;
  }
  const EnvironmentData& data = environmentDatas[environmentIndex];
  // An entry without scenery still sets the colours. Fog and background share one colour so that
  // distant geometry fades into the sky.
  if (GameObject* scenery = data.environmentObject.Get()) scenery->SetActive(true);
  RenderSettings::fogColor = data.backgroundColor;
  if (Camera* camera = Camera::Main()) camera->backgroundColor = data.backgroundColor;
}

RS_REGISTER_COMPONENT(EnvironmentManager);

}  // namespace rs
