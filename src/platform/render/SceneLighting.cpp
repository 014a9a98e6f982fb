/*
 * Holds a scene's fog and ambient light as named fields of a registered component; Apply copies
 * them into the static RenderSettings, which the render queue reads on each Build.
 */
#include "platform/render/SceneLighting.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/RenderSettings.h"

namespace rs {

void SceneLighting::DeclareFields(FieldList<SceneLighting>& f) {
  f.Add("fog", &SceneLighting::fog)
      .Add("fogColor", &SceneLighting::fogColor)
      .Add("fogStartDistance", &SceneLighting::fogStartDistance)
      .Add("fogEndDistance", &SceneLighting::fogEndDistance)
      .Add("ambientLight", &SceneLighting::ambientLight);
}

RS_REGISTER_COMPONENT(SceneLighting);

// The target is shared by all worlds, so the last component applied wins.
void SceneLighting::Apply() const {
  RenderSettings::fog = fog;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogStartDistance = fogStartDistance;
  RenderSettings::fogEndDistance = fogEndDistance;
  RenderSettings::ambientLight = ambientLight;
}

}  // namespace rs
