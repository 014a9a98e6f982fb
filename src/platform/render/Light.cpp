/*
 * Holds one list of enabled lights shared by all worlds, in the order they were enabled. Main
 * walks it and returns the first light whose object belongs to the world asked for.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace rs {

void Light::DeclareFields(FieldList<Light>& f) {
  f.Add("color", &Light::color)
      .Add("intensity", &Light::intensity)
      .Add("shadows", &Light::shadows)
      .Add("shadowStrength", &Light::shadowStrength);
}

RS_REGISTER_COMPONENT(Light);

namespace {
std::vector<Light*>& EnabledLights() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

void Light::OnEnable() { EnabledLights().push_back(this); }
// Erasing keeps the others in order; a light switched off and on again goes to the back.
void Light::OnDisable() { std::erase(EnabledLights(), this); }

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::Main(const SceneGraph& world) {
  for (Light* l : EnabledLights())
    if (&l->gameObject().world() == &world) return l;
  return nullptr;
}

Light* Light::Main() { return SceneGraph::HasCurrent() ? Main(SceneGraph::Current()) : nullptr; }

}  // namespace rs
