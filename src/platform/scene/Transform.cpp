/*
 * Treats the local pose as the source and derives world values lazily: setters store local values
 * and mark the subtree stale, and reads rebuild what is stale through the parent chain. World
 * setters first convert their target into the parent's space. Hierarchy changes edit the child
 * lists or the graph's root list, then mark the pose and refresh activation. Const reads write the
 * caches without a lock, so even reads need one thread at a time.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

void Transform::MarkDirty(bool turned) {
  // Rises on each call, but when the walk stops at a dirty transform the descendants' versions
  // stay put. A mirror must read the pose after noticing a change, or later moves of an ancestor
  // may not raise its version.
  ++version_;
  if (watchers_ > 0) ++watchedChangeCount_;
  if (dirty_) {
    // Its descendants are dirty already, but a turn must still reach their rotations.
    if (turned && !rotationStale_) MarkRotationStale();
    return;
  }
  dirty_ = matrixStale_ = positionStale_ = true;
  if (turned) rotationStale_ = true;
  for (Transform* c : children_) c->MarkDirty(turned);
}

// Needed for a move followed by a turn with no read between: the move left rotations fresh, and
// the turn's walk stops at dirty_. Children already stale are skipped because their subtrees are
// stale too.
void Transform::MarkRotationStale() {
  rotationStale_ = true;
  for (Transform* c : children_)
    if (!c->rotationStale_) c->MarkRotationStale();
}

void Transform::ClearDirty() const {
  // Stopping at the first clean ancestor is enough: everything above a clean transform is clean.
  for (const Transform* t = this; t && t->dirty_; t = t->parent_) t->dirty_ = false;
}

void Transform::RecomputeMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) localToWorld_ = parent_->localToWorldMatrix() * local;
  else localToWorld_ = local;
  matrixStale_ = positionStale_ = false;
  dirty_ = false;  // the parent's read has cleared the ancestors
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (matrixStale_) RecomputeMatrix();
  return localToWorld_;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty(false);
  PlacementChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
  // A root returns this value unchanged as its world rotation, so it has to be normalised here.
  localRotation_ = q.Normalized();
  MarkDirty(true);
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty(false);
}

void Transform::SetLocalPose(Vector3 p, Quaternion q, Vector3 s) {
  localPosition_ = p;
  localRotation_ = q.Normalized();
  localScale_ = s;
  MarkDirty(true);
  // Called last, so a listener that reads the pose sees all three new values.
  PlacementChanged();
}

Vector3 Transform::position() const {
  if (positionStale_) {
    float* out = localToWorld_.m[3];
    if (parent_) {
      // The translation column of parent * TRS(local), summed in the product's order.
      const Matrix4x4& p = parent_->localToWorldMatrix();
      const Vector3 t = localPosition_;
      for (int row = 0; row < 3; ++row) {
        // The zero start and the factor 1 keep the summing order; rearranging the terms could
        // change the last bits. With a parent at x = 10 and scale 2, local x = 1 gives 2 + 0 + 0 +
        // 10 = 12.
        float s = 0;
        s += p.m[0][row] * t.x;
        s += p.m[1][row] * t.y;
        s += p.m[2][row] * t.z;
        s += p.m[3][row] * 1.0f;
        out[row] = s;
      }
    } else {
      out[0] = localPosition_.x;
      out[1] = localPosition_.y;
      out[2] = localPosition_.z;
    }
    // Only the translation column is fresh now; matrixStale_ stays set, so the next matrix read
    // still rebuilds the rest.
    positionStale_ = false;
    dirty_ = false;  // the parent's read has cleared the ancestors
  }
  return {localToWorld_.m[3][0], localToWorld_.m[3][1], localToWorld_.m[3][2]};
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  if (rotationStale_) {
    worldRotation_ = parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
    rotationStale_ = false;
  }
  // After a plain move the rotation is still fresh but dirty_ is set. It is cleared even so, so
  // that the next move walks the subtree and raises versions again.
  if (dirty_) ClearDirty();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  // Solves parent rotation * local = q for local.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).Normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q.Normalized();
  }
  MarkDirty(true);
  PlacementChanged();
}

Vector3 Transform::lossyScale() const {
  const Matrix4x4& m = localToWorldMatrix();
  auto len = [](const float* c) { return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]); };
  // Column lengths are never negative, so mirroring is lost here and restored below. Parent x
  // scale -2 and child -3 give length 6, flipped twice: 6.
  Vector3 s{len(m.m[0]), len(m.m[1]), len(m.m[2])};
  // Keep the sign of a mirrored axis, as far as it can be told from the local chain.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t->localScale_.x < 0) s.x = -s.x;
    if (t->localScale_.y < 0) s.y = -s.y;
    if (t->localScale_.z < 0) s.z = -s.z;
  }
  return s;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undo the pose step by step: cheaper and steadier than a full matrix inverse.
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  // The ancestors' poses are undone first, outermost first, then this one in reverse order:
  // position, rotation, scale. Unrotated at x = 1 with scale 2, the point x = 5 gives (5 - 1) / 2
  // = 2. An axis of zero scale has no inverse and yields 0.
  Vector3 d = Quaternion::Inverse(localRotation_) * (local - localPosition_);
  auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  // Same steps as for a point, but no position is subtracted: a vector has no place.
  Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
  Vector3 d = Quaternion::Inverse(localRotation_) * local;
  auto safeDiv = [](float x, float s) { return s != 0 ? x / s : 0.0f; };
  return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, Space space) {
  if (space == Space::World) SetPosition(position() + delta);
  else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
  Quaternion r = Quaternion::Euler(eulerDeg);
  // Multiplying on the right turns about the object's own axes, on the left about the world's;
  // swapping the operands swaps the meaning.
  if (space == Space::Self) SetLocalRotation(localRotation_ * r);
  else SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 d = worldTarget - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
  }
  const auto& roots = owner_.world().roots();
  auto it = std::find(roots.begin(), roots.end(), &owner_);
  return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    Transform* p = parent_;
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Both
    // steps also raise parentChangeCount_, though the parent ends up the same.
    p->DetachChild(this);
    p->AttachChild(this, index);
  } else {
    SceneGraph& w = owner_.world();
    w.RemoveRoot(&owner_);
    w.AddRoot(&owner_, index);
  }
}

// Only links the two; the caller must mark the pose and refresh activation. A negative index, or
// one at or past the current count, appends.
void Transform::AttachChild(Transform* child, int index) {
  ++parentChangeCount_;
  child->parent_ = this;
  if (index < 0 || index >= childCount()) children_.push_back(child);
  else children_.insert(children_.begin() + index, child);
}

void Transform::DetachChild(Transform* child) {
  ++parentChangeCount_;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf counts the transform itself, so parenting to itself is refused too. A cycle would
  // make the parent walks endless.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("cannot parent '" + owner_.name() + "' under its own child '" + newParent->owner_.name() + "'");
    return;
  }
  if (newParent && newParent->owner_.destroying_) {
    Log::Error("cannot parent '" + owner_.name() + "' under '" + newParent->owner_.name() + "', which is being destroyed");
    return;
  }
  if (newParent && &newParent->owner_.world() != &owner_.world()) {
    Log::Error("cannot parent '" + owner_.name() + "' under an object of another world");
    return;
  }
  // Read before detaching, while the old parent chain still defines the world pose.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  SceneGraph& w = owner_.world();
  if (parent_) parent_->DetachChild(this);
  else w.RemoveRoot(&owner_);
  if (newParent) newParent->AttachChild(this, -1);
  else w.AddRoot(&owner_);
  // A child never survives scene loads on its own: only roots are kept.
  if (newParent) owner_.survivesSceneLoad_ = false;

  if (worldPositionStays) {
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(worldPos);
      localRotation_ = (Quaternion::Inverse(newParent->rotation()) * worldRot).Normalized();
      // Divides out the new parent's world scale: world 6 under a parent of 2 becomes local 3.
      Vector3 ps = newParent->lossyScale();
      auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed even when the local pose is kept: the world pose now hangs on another chain, and a
  // clean child under a dirty parent would break the rule MarkDirty relies on.
  MarkDirty(true);
  PlacementChanged();
  // Runs last, when links and pose are final. A root counts as having an active parent.
  w.RefreshActive(owner_, newParent ? newParent->owner_.activeInHierarchy() : true);
}

// Takes one name per round and follows the first child that matches, without backtracking: for
// "A/B" with two children named A, only the first is searched for B. Inactive children match too;
// an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_.name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

const Object* RefLife<Transform>::Of(const Transform* t) { return t ? &t->gameObject() : nullptr; }

}  // namespace rs
