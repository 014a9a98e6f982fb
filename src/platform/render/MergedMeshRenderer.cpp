/*
 * Stands one merged mesh in for a set of renderers and undoes that again. Take points each piece
 * at this renderer and Release clears those links, so sources_ and the links change together.
 */
#include "platform/render/MergedMeshRenderer.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Mesh.h"

namespace rs {

RS_REGISTER_COMPONENT(MergedMeshRenderer);

std::vector<MeshRenderer*> MergedMeshRenderer::sources() const {
  std::vector<MeshRenderer*> out;
  for (const Ref<MeshRenderer>& s : sources_)
    if (MeshRenderer* r = s.Get()) out.push_back(r);
  return out;
}

void MergedMeshRenderer::Take(std::shared_ptr<const Mesh> mesh, const std::vector<MeshRenderer*>& sources) {
  Release();
  mesh_ = std::move(mesh);
  Vector3 lo, hi;
  if (mesh_) mesh_->Bounds(lo, hi);
  boundsCenter_ = (lo + hi) * 0.5f;
  // Half the box's diagonal: a 2 × 2 × 1 box has a diagonal of 3 and a radius of 1.5.
  boundsRadius_ = (hi - lo).Magnitude() * 0.5f;
  sources_.reserve(sources.size());
  for (MeshRenderer* s : sources) {
    if (!s || s == this) continue;
    sources_.emplace_back(s);
    s->SetMergedInto(this);
  }
}

void MergedMeshRenderer::Release() {
  // A piece that now belongs to another merge keeps its link.
  for (Ref<MeshRenderer>& s : sources_)
    if (MeshRenderer* r = s.Get(); r && r->mergedInto() == this) r->SetMergedInto(nullptr);
  sources_.clear();
  mesh_.reset();
  boundsRadius_ = 0;
}

void MergedMeshRenderer::OnDestroy() { Release(); }

}  // namespace rs
