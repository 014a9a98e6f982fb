#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/MaterialTable.h"
#include "platform/render/MergedMeshRenderer.h"

namespace rs {

namespace {
std::vector<MeshRenderer*>& EnabledList() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return EnabledList(); }

bool MeshRenderer::SetMaterial(std::string_view name) {
  std::optional<Material> found = MaterialTable::Find(name);
  if (!found) {
    Log::Error("renderer on \"" + gameObject().name() + "\": no material named \"" + std::string(name) + "\" in " +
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
  if (!mergedInto_) AddToEnabled();
}

void MeshRenderer::OnDisable() {
  live_ = false;
  RemoveFromEnabled();
}

void MeshRenderer::SetMergedInto(MergedMeshRenderer* target) {
  mergedInto_ = target;
  if (target) RemoveFromEnabled();
  else if (live_ && enabledSlot_ < 0) AddToEnabled();
}

void MeshRenderer::AddToEnabled() {
  auto& list = EnabledList();
  enabledSlot_ = int(list.size());
  list.push_back(this);
}

void MeshRenderer::RemoveFromEnabled() {
  if (enabledSlot_ < 0) return;  // not listed (merged)
  // Swap-remove keeps this O(1) with thousands of renderers; draw order does not
  // depend on the list order (opaque meshes are depth tested, transparent ones sorted).
  auto& list = EnabledList();
  if (enabledSlot_ >= int(list.size()) || list[enabledSlot_] != this) {
    std::erase(list, this);
  } else {
    MeshRenderer* last = list.back();
    list[enabledSlot_] = last;
    last->enabledSlot_ = enabledSlot_;
    list.pop_back();
  }
  enabledSlot_ = -1;
}

}  // namespace rs
