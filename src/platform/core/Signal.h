#pragma once
// Game signals: a list of listeners raised synchronously in the order they were
// added. Listeners can be added and removed at any time, also while the signal
// is being raised: a removed listener is not called again (not even later in the
// same raise), a listener added during a raise is first called by the next raise.
#include <cstdint>
#include <cstring>
#include <functional>
#include <deque>

#include "platform/core/Object.h"

namespace rs {

/// Identifies an added listener, for Remove.
using ListenerId = uint64_t;

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  /// Adds a listener; returns its id.
  ListenerId Add(Fn fn) {
    ListenerId id = nextId_++;
    Listener l;
    l.id = id;
    l.fn = std::move(fn);
    listeners_.push_back(std::move(l));
    return id;
  }
  /// Adds obj->method as a listener. It is skipped (and dropped) once obj is destroyed,
  /// and can be removed again with Remove(obj, method).
  template <class T>
  ListenerId Add(T* obj, void (T::*method)(Args...)) {
    ListenerId id = nextId_++;
    Listener l;
    l.id = id;
    l.fn = [obj, method](Args... a) { (obj->*method)(a...); };
    l.owner = obj;
    l.method = MethodKey(method);
    if constexpr (std::is_base_of_v<Object, T>) { l.guard = obj; l.guarded = true; }
    listeners_.push_back(std::move(l));
    return id;
  }
  /// Removes the listener with this id; unknown ids are ignored.
  void Remove(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id && !l.removed) { MarkRemoved(l); return; }
  }
  /// Removes the first listener that is obj->method.
  template <class T>
  void Remove(T* obj, void (T::*method)(Args...)) {
    auto key = MethodKey(method);
    for (auto& l : listeners_)
      if (!l.removed && l.owner == obj && l.method == key) { MarkRemoved(l); return; }
  }
  /// Removes every listener.
  void Clear() {
    for (auto& l : listeners_) MarkRemoved(l);
  }
  /// Number of listeners that are still attached.
  int Count() const {
    int n = 0;
    for (auto& l : listeners_) n += !l.removed;
    return n;
  }
  /// Calls every listener in order.
  void Invoke(Args... args) {
    ++raising_;
    const size_t n = listeners_.size();  // listeners added now wait for the next raise
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].removed) continue;
      if (listeners_[i].guarded && !listeners_[i].guard) { MarkRemoved(listeners_[i]); continue; }
      // A deque keeps this element in place even if the listener adds others.
      listeners_[i].fn(args...);
    }
    if (--raising_ == 0 && pendingRemovals_) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct MethodBytes {
    unsigned char bytes[sizeof(void (Object::*)()) * 2] = {};
    bool operator==(const MethodBytes& o) const {
      for (size_t i = 0; i < sizeof(bytes); ++i) if (bytes[i] != o.bytes[i]) return false;
      return true;
    }
  };
  template <class M>
  static MethodBytes MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(MethodBytes::bytes));
    MethodBytes k;
    std::memcpy(k.bytes, &method, sizeof(M));
    return k;
  }
  struct Listener {
    ListenerId id = 0;
    Fn fn;
    const void* owner = nullptr;
    MethodBytes method;
    bool removed = false;
    bool guarded = false;
    Ref<Object> guard;
  };
  void MarkRemoved(Listener& l) {
    if (l.removed) return;
    l.removed = true;
    ++pendingRemovals_;
    if (raising_ == 0) Compact();
  }
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    pendingRemovals_ = 0;
  }

  std::deque<Listener> listeners_;
  ListenerId nextId_ = 1;
  int raising_ = 0;
  int pendingRemovals_ = 0;
};

}  // namespace rs
