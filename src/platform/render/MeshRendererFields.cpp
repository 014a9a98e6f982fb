// Field declarations of the mesh renderer (the widgets have their own files).
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

void MeshRenderer::DeclareFields(FieldList<MeshRenderer>& f) {
  f.Add("mesh", &MeshRenderer::mesh).Add("color", &MeshRenderer::color).Add("castShadows", &MeshRenderer::castShadows);
}

RS_REGISTER_COMPONENT(MeshRenderer);

}  // namespace rs
