#include "platform/render/MeshRenderer.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/render/EnabledList.h"
#include "platform/render/MaterialTable.h"
#include "platform/render/MergedMeshRenderer.h"

namespace rs {

namespace {
EnabledList<MeshRenderer>& Listed() {
  static EnabledList<MeshRenderer> list;
  return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return Listed().items(); }

bool MeshRenderer::SetMaterial(std::string_view name) {
  std::optional<Material> found = MaterialTable::Find(name);
  if (!found) {
    Log::Error("renderer on " + Quoted(gameObject().name()) + ": no material named " + Quoted(name) + " in " +
               MaterialTable::kFile + "; its material is unchanged");
    return false;
  }
  SetMaterial(*found);
  return true;
}

void MeshRenderer::SetMaterial(const Material& material) {
  material_ = material;
  color = material.color;
}

MergedMeshRenderer* MeshRenderer::mergedInto() const { return mergedInto_.Get(); }

void MeshRenderer::OnEnable() {
  live_ = true;
  if (!mergedInto_) Listed().Add(this);
}

void MeshRenderer::OnDisable() {
  live_ = false;
  Listed().Remove(this);
}

void MeshRenderer::SetMergedInto(MergedMeshRenderer* target) {
  mergedInto_ = target;
  if (target) Listed().Remove(this);
  else if (live_ && enabledSlot_ < 0) Listed().Add(this);
}

}  // namespace rs
