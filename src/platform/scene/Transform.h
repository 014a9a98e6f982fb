#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace rs {

class GameObject;

enum class Space { World, Self };

/// Told when a transform's local position is set or its parent changes (a widget's
/// layout follows both, and is laid out again only when told).
class PlacementListener {
 public:
  virtual void OnPlacementChanged() = 0;

 protected:
  ~PlacementListener() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  /// The object this transform belongs to.
  GameObject& gameObject() const { return owner_; }

  // Local pose, relative to the parent.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  /// Local rotation as Euler angles in degrees, each in [0, 360).
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  /// Sets position, rotation and scale at once (one dirty mark).
  void SetLocalPose(Vector3 p, Quaternion q, Vector3 s);

  // World pose.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  /// World scale, ignoring skew.
  Vector3 lossyScale() const;
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  /// Direction (rotation only, no scale).
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  /// Vector with rotation and scale.
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const;

  /// Moves by `delta`, in world axes or in the object's own axes.
  void Translate(Vector3 delta, Space space = Space::Self);
  /// Rotates by Euler angles in degrees.
  void Rotate(Vector3 eulerDeg, Space space = Space::Self);
  /// Turns the forward axis towards a world point.
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
  /// A parent inside this object's own subtree is refused (logged).
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  /// Child by name, or by a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  /// True when this is `other` or lies below it.
  bool IsChildOf(const Transform& other) const;
  /// Topmost ancestor (itself for a root).
  Transform& root();
  /// Changes whenever the world pose may have changed (for systems that mirror transforms).
  uint32_t version() const { return version_; }
  /// Counts every change of any transform's parent (while it stays the same, no
  /// object has moved in the hierarchy: lets caches of "what lies above" skip).
  static uint64_t parentChangeCount() { return parentChangeCount_; }
  /// A system that mirrors this transform's pose (physics for a collider) says so,
  /// once per mirror, and takes it back when it stops.
  void AddWatcher() const { ++watchers_; }
  void RemoveWatcher() const { --watchers_; }
  /// Counts the pose changes of watched transforms only: while it stays the same,
  /// no watched transform's version() has changed.
  static uint64_t watchedChangeCount() { return watchedChangeCount_; }
  /// One listener per transform (nullptr: none).
  void SetPlacementListener(PlacementListener* l) { placementListener_ = l; }
  PlacementListener* placementListener() const { return placementListener_; }

 private:
  static inline uint64_t parentChangeCount_ = 0;
  static inline uint64_t watchedChangeCount_ = 0;
  friend class GameObject;
  friend class SceneGraph;
  /// Marks this transform and its subtree moved; `turned` when rotations changed too.
  void MarkDirty(bool turned);
  void MarkRotationStale();
  void ClearDirty() const;
  void RecomputeMatrix() const;
  void PlacementChanged() {
    if (placementListener_) placementListener_->OnPlacementChanged();
  }
  void AttachChild(Transform* child, int index);
  void DetachChild(Transform* child);

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint32_t version_ = 0;
  mutable int watchers_ = 0;
  PlacementListener* placementListener_ = nullptr;
  // dirty_: the pose changed since it was last read. The walk that marks a subtree and
  // counts versions stops at a dirty transform (its descendants are dirty already), so
  // dirty_ keeps its own rule: a read clears it on the transform and its ancestors.
  // The world values are kept apart, each with its own stale mark (a stale one is stale
  // in the whole subtree): a move leaves world rotations alone, and a position is read
  // without the rest of the matrix.
  mutable bool dirty_ = true;
  mutable bool matrixStale_ = true;
  mutable bool positionStale_ = true;  // localToWorld_'s translation column
  mutable bool rotationStale_ = true;
  mutable Matrix4x4 localToWorld_;
  mutable Quaternion worldRotation_;
};

/// A Ref<Transform> lives as long as the transform's game object.
template <>
struct RefLife<Transform> {
  static const Object* Of(const Transform* t);
};

}  // namespace rs
