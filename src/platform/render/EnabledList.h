#pragma once
// The enabled components of one kind, for the renderer's walk over them (mesh and
// sprite renderers). Adding appends; removing moves the last one into the gap, so
// both stay O(1) with thousands of renderers. The renderer does not depend on the
// order: opaque meshes are depth tested and transparent items sorted.
//
// T keeps its place in a member `int enabledSlot_` (-1 while not listed) and makes
// EnabledList<T> a friend.
#include <vector>

namespace rs {

template <class T>
class EnabledList {
 public:
  const std::vector<T*>& items() const { return items_; }

  void Add(T* item) {
    item->enabledSlot_ = int(items_.size());
    items_.push_back(item);
  }
  /// Removes `item` if it is listed.
  void Remove(T* item) {
    int& slot = item->enabledSlot_;
    if (slot < 0) return;
    if (slot >= int(items_.size()) || items_[size_t(slot)] != item) {
      std::erase(items_, item);  // a slot out of step: found the slow way
    } else {
      T* last = items_.back();
      items_[size_t(slot)] = last;
      last->enabledSlot_ = slot;
      items_.pop_back();
    }
    slot = -1;
  }

 private:
  std::vector<T*> items_;
};

}  // namespace rs
