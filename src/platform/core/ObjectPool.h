#pragma once
// A pool of reusable items (bullets, sound sources): items are made by a create
// callback, handed out by Get, given back by Release and kept for reuse up to
// maxSize; beyond that a returned item is discarded.
#include <algorithm>
#include <functional>
#include <vector>


namespace rs {

template <class T>
class ObjectPool {
 public:
  struct Callbacks {
    std::function<T()> create;                 // makes a new item (required)
    std::function<void(T&)> onGet;             // item leaves the pool
    std::function<void(T&)> onRelease;         // item comes back
    std::function<void(T&)> onDestroy;         // item is discarded
  };

  /// `defaultCapacity` items are reserved (not created); at most `maxSize` are kept idle.
  ObjectPool(Callbacks callbacks, int defaultCapacity = 10, int maxSize = 10000)
      : cb_(std::move(callbacks)), maxSize_(maxSize) {
    idle_.reserve(static_cast<size_t>(std::max(0, defaultCapacity)));
  }
  ~ObjectPool() { Clear(); }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  /// An idle item, or a new one.
  T Get() {
    T item;
    if (idle_.empty()) {
      item = cb_.create();
      ++countAll_;
    } else {
      item = std::move(idle_.back());
      idle_.pop_back();
    }
    if (cb_.onGet) cb_.onGet(item);
    return item;
  }
  /// Gives an item back; kept for reuse unless the pool is full.
  void Release(T item) {
    if (cb_.onRelease) cb_.onRelease(item);
    if (static_cast<int>(idle_.size()) < maxSize_) {
      idle_.push_back(std::move(item));
    } else {
      if (cb_.onDestroy) cb_.onDestroy(item);
      --countAll_;
    }
  }
  /// Discards every idle item.
  void Clear() {
    for (T& item : idle_) {
      if (cb_.onDestroy) cb_.onDestroy(item);
      --countAll_;
    }
    idle_.clear();
  }
  /// Items made and not discarded (in use + idle).
  int countAll() const { return countAll_; }
  int countInactive() const { return static_cast<int>(idle_.size()); }
  int countActive() const { return countAll_ - countInactive(); }

 private:
  Callbacks cb_;
  int maxSize_;
  int countAll_ = 0;
  std::vector<T> idle_;
};

}  // namespace rs
