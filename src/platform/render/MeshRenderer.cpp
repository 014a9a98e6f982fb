#include "platform/render/MeshRenderer.h"

namespace rs {

namespace {
std::vector<MeshRenderer*>& EnabledList() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return EnabledList(); }

void MeshRenderer::OnEnable() {
  auto& list = EnabledList();
  enabledSlot_ = int(list.size());
  list.push_back(this);
}

void MeshRenderer::OnDisable() {
  // Swap-remove keeps this O(1) with thousands of renderers; draw order does not
  // depend on the list order (opaque meshes are depth tested, transparent ones sorted).
  auto& list = EnabledList();
  if (enabledSlot_ < 0 || enabledSlot_ >= int(list.size()) || list[enabledSlot_] != this) {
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
