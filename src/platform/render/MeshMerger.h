#pragma once
// Merges the static meshes of a piece of scenery into one mesh, so that a track
// of hundreds of parts is one object to cull and one draw: the same picture
// with fewer objects and draw calls. Each piece's triangles are carried into the
// merged mesh's space with their piece's colour per vertex; the pieces stay
// where they are (colliders, game components and lookups are untouched) but are
// no longer drawn themselves.
//
// A piece is mergeable when its renderer is enabled on an active object, is not
// a stickman's skinned renderer, is opaque (alpha 1: transparent pieces are
// sorted one by one each frame) and is not merged already; a merged mesh is a
// piece too, so merges nest. The merge is a snapshot: moving, recolouring or
// hiding a merged piece afterwards does not show until the merge is undone (and
// redone). Leave pieces that move out of the merge.
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace rs {

class GameObject;
class MergedMeshRenderer;
class MeshRenderer;

class MeshMerger {
 public:
  /// Merges every mergeable renderer of `root` and its children, except those at
  /// or below an object of `exclude`, into merged meshes on new children of
  /// `root` named "Merged Mesh" (the pieces that cast shadows) and "Merged Mesh
  /// (no shadows)", which sit at the root's origin and so move with it. Returns
  /// the number of renderers merged (0: nothing to merge, no object made).
  static int MergeChildren(GameObject& root, std::span<GameObject* const> exclude = {});
  /// Merges the mergeable renderers of `sources` into `target` (a merge it held
  /// before is undone first); the others are left as they are. Returns the
  /// number merged.
  static int Merge(std::span<MeshRenderer* const> sources, MergedMeshRenderer& target);
  /// Undoes every merge made under `root` (merged renderers on it or below): the
  /// merged renderers are destroyed at once and their pieces draw themselves
  /// again. Returns the number of merged renderers removed.
  static int Unmerge(GameObject& root);

  /// True when MergeChildren and Merge take this renderer.
  static bool Mergeable(const MeshRenderer& renderer);
  /// The merged mesh of `sources` in the space that `worldToSpace` maps the
  /// world into: positions and normals carried over, faces kept outward (the
  /// winding of a mirrored piece is turned), each vertex's colour the piece's
  /// colour times the piece mesh's own vertex colour. Takes every renderer given.
  static Mesh Build(std::span<MeshRenderer* const> sources, const Matrix4x4& worldToSpace);
};

}  // namespace rs
