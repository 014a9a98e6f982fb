#include "platform/render/MeshMerger.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/MergedMeshRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace rs {

namespace {

// The mesh a renderer draws in its own space (null: it draws none).
const Mesh* DrawnMesh(const MeshRenderer& r) {
  if (const MergedMeshRenderer* m = r.merged()) return m->sharedMesh().get();
  return &Mesh::Primitive(r.mesh);
}

bool Excluded(const GameObject& go, std::span<GameObject* const> exclude) {
  if (exclude.empty()) return false;
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (std::find(exclude.begin(), exclude.end(), &t->gameObject()) != exclude.end()) return true;
  return false;
}

}  // namespace

bool MeshMerger::Mergeable(const MeshRenderer& r) {
  if (!r.isActiveAndEnabled() || r.mergedInto()) return false;
  if (r.skinned()) return false;
  if (r.color.a < 0.999f) return false;  // transparent: sorted with the others each frame
  return DrawnMesh(r) != nullptr;
}

Mesh MeshMerger::Build(std::span<MeshRenderer* const> sources, const Matrix4x4& worldToSpace) {
  Mesh out;
  size_t vertices = 0, indices = 0;
  for (const MeshRenderer* r : sources)
    if (const Mesh* m = r ? DrawnMesh(*r) : nullptr) {
      vertices += m->vertexCount();
      indices += m->indices.size();
    }
  out.positions.reserve(vertices);
  out.normals.reserve(vertices);
  out.colors.reserve(vertices);
  out.indices.reserve(indices);

  for (const MeshRenderer* r : sources) {
    const Mesh* mesh = r ? DrawnMesh(*r) : nullptr;
    if (!mesh) continue;
    const Matrix4x4 m = worldToSpace * r->transform().localToWorldMatrix();
    // Normals go through the inverse transpose: up to the factor 1 / det, its
    // columns are the cross products of the matrix's columns.
    const Vector3 a = m.GetColumn(0), b = m.GetColumn(1), c = m.GetColumn(2);
    const Vector3 n0 = Vector3::Cross(b, c), n1 = Vector3::Cross(c, a), n2 = Vector3::Cross(a, b);
    const float det = Vector3::Dot(a, n0);
    const float side = det < 0 ? -1.0f : 1.0f;
    const auto base = uint32_t(out.positions.size());
    const bool tinted = !mesh->colors.empty();
    const uint32_t plain = PackColor(r->color);
    for (size_t i = 0; i < mesh->vertexCount(); ++i) {
      out.positions.push_back(m.MultiplyPoint3x4(mesh->positions[i]));
      const Vector3 n = mesh->normals[i];
      Vector3 turned = (n0 * n.x + n1 * n.y + n2 * n.z) * side;
      const float length = turned.Magnitude();
      out.normals.push_back(length > 1e-20f ? turned / length : Vector3::up());
      if (tinted) {
        const Color v = UnpackColor(mesh->colors[i]);
        out.colors.push_back(PackColor({v.r * r->color.r, v.g * r->color.g, v.b * r->color.b, v.a * r->color.a}));
      } else {
        out.colors.push_back(plain);
      }
    }
    // A mirrored piece (negative determinant) would turn its faces inside out.
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
      const uint32_t i0 = mesh->indices[t], i1 = mesh->indices[t + 1], i2 = mesh->indices[t + 2];
      out.indices.push_back(base + i0);
      out.indices.push_back(base + (det < 0 ? i2 : i1));
      out.indices.push_back(base + (det < 0 ? i1 : i2));
    }
  }
  return out;
}

int MeshMerger::Merge(std::span<MeshRenderer* const> sources, MergedMeshRenderer& target) {
  target.Release();
  std::vector<MeshRenderer*> taken;
  taken.reserve(sources.size());
  for (MeshRenderer* s : sources) {
    if (!s || s == &target || s == target.mergedInto() || !Mergeable(*s)) continue;
    if (std::find(taken.begin(), taken.end(), s) != taken.end()) continue;
    taken.push_back(s);
  }
  if (taken.empty()) return 0;
  auto mesh = std::make_shared<Mesh>(Build(taken, target.transform().worldToLocalMatrix()));
  target.Take(std::move(mesh), taken);
  return int(taken.size());
}

int MeshMerger::MergeChildren(GameObject& root, std::span<GameObject* const> exclude) {
  std::vector<MeshRenderer*> all;
  root.GetComponentsInChildren(all);
  std::vector<MeshRenderer*> groups[2];  // casting, not casting
  for (MeshRenderer* r : all) {
    if (!Mergeable(*r) || Excluded(r->gameObject(), exclude)) continue;
    groups[r->castShadows ? 0 : 1].push_back(r);
  }
  int merged = 0;
  for (int g = 0; g < 2; ++g) {
    if (groups[g].empty()) continue;
    GameObject* go = root.world().CreateObject(g == 0 ? "Merged Mesh" : "Merged Mesh (no shadows)", &root.transform());
    go->SetLayer(root.layer());
    auto* target = go->AddComponent<MergedMeshRenderer>();
    target->castShadows = g == 0;
    target->ownObject_ = true;
    merged += Merge(groups[g], *target);
  }
  return merged;
}

int MeshMerger::Unmerge(GameObject& root) {
  std::vector<MergedMeshRenderer*> found;
  root.GetComponentsInChildren(found, true);
  for (MergedMeshRenderer* m : found) m->Release();
  SceneGraph& world = root.world();
  for (MergedMeshRenderer* m : found) {
    if (m->ownObject_ && &m->gameObject() != &root) world.DestroyImmediate(&m->gameObject());
    else world.DestroyImmediate(m);
  }
  return int(found.size());
}

}  // namespace rs
