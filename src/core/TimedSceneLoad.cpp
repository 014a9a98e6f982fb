/*
 * Start launches a coroutine that waits `delay` seconds and then asks for `sceneName`, both of
 * which can be set as fields of the component.
 */
#include "core/TimedSceneLoad.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneManager.h"

namespace rs {

void TimedSceneLoad::DeclareFields(FieldList<TimedSceneLoad>& f) {
  f.Add("sceneName", &TimedSceneLoad::sceneName).Add("delay", &TimedSceneLoad::delay);
}

void TimedSceneLoad::Start() { StartCoroutine(LoadLater()); }

Coroutine TimedSceneLoad::LoadLater() {
  co_await Seconds(delay);
  SceneManager::LoadScene(sceneName);
}

RS_REGISTER_COMPONENT(TimedSceneLoad);

}  // namespace rs
