// Field declarations of the mesh renderer (the widgets have their own files).
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

void MeshRenderer::DeclareFields(FieldList<MeshRenderer>& f) {
  f.Add("mesh", &MeshRenderer::mesh)
      .Add("material", &MeshRenderer::material_)
      .Add("color", &MeshRenderer::color)
      .Add("castShadows", &MeshRenderer::castShadows)
      // A material named in a file brings its colour; a colour given beside it is drawn instead.
      .AfterRead([](MeshRenderer& r, const Json& fields) {
        if (r.material_.named() && fields.contains("material") && !fields.contains("color"))
          r.color = r.material_.color;
      });
}

RS_REGISTER_COMPONENT(MeshRenderer);

}  // namespace rs
