#pragma once
// Base of everything that lives in a scene (game objects and components), and
// the non-owning reference that reads as empty once its object is destroyed.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/BlockPool.h"

namespace rs {

/// Shared between an object and the references to it; outlives the object
/// while references remain. Single-threaded: the scene lives on the main thread.
struct LifeToken {
  uint32_t refs = 1;
  bool alive = true;

  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Game objects and components come from the block pool: a level's boot makes
  // thousands of them and the next scene load frees them all.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

  /// False from the moment the object is destroyed.
  bool IsAlive() const { return token_->alive; }
  /// Unique, increasing id (creation order).
  uint64_t instanceId() const { return instanceId_; }
  /// For Ref<T>.
  LifeToken* lifeToken() const { return token_; }
  /// How many objects have been destroyed so far (in every world). References
  /// found alive need no new check while it stays the same.
  static uint64_t destroyedCount() { return destroyedCount_; }

 protected:
  /// Called by the world when the object is destroyed: every Ref reads empty from now on.
  void MarkDestroyed() {
    token_->alive = false;
    ++destroyedCount_;
  }
  friend class SceneGraph;

 private:
  LifeToken* token_;
  uint64_t instanceId_;
  static inline uint64_t destroyedCount_ = 0;
};

/// Where a Ref finds the life of what it points at: the object itself, or the
/// Object an interface is implemented by. A type that lives inside an object (a
/// game object's Transform) specialises it to name that object.
template <class T>
struct RefLife {
  static const Object* Of(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return p;
    else return dynamic_cast<const Object*>(p);
  }
};

/// Non-owning reference to an object (or to an interface implemented by one).
/// Reads as empty once the object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Acquire(p); }
  Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_) { if (token_) ++token_->refs; }
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), token_(o.token_) { o.ptr_ = nullptr; o.token_ = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) { Acquire(o.Get()); }
  ~Ref() { Release(); }

  Ref& operator=(const Ref& o) {
    if (this != &o) { Release(); ptr_ = o.ptr_; token_ = o.token_; if (token_) ++token_->refs; }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) { Release(); ptr_ = o.ptr_; token_ = o.token_; o.ptr_ = nullptr; o.token_ = nullptr; }
    return *this;
  }
  Ref& operator=(T* p) { Release(); Acquire(p); return *this; }
  Ref& operator=(std::nullptr_t) { Release(); return *this; }

  /// The object, or nullptr when empty or destroyed.
  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// Forgets the object.
  void Reset() { Release(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  void Acquire(T* p) {
    if (!p) return;
    const Object* o = RefLife<T>::Of(p);
    if (!o) return;
    ptr_ = p;
    token_ = o->lifeToken();
    ++token_->refs;
  }
  void Release() {
    if (token_ && --token_->refs == 0) delete token_;
    ptr_ = nullptr;
    token_ = nullptr;
  }
  T* ptr_ = nullptr;
  LifeToken* token_ = nullptr;
};

}  // namespace rs
