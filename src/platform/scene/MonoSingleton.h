#pragma once
// Base of the scene's manager components: T::Instance() finds the one object of
// type T in the loaded scene. It searches only when it holds nothing or its object
// was destroyed (every scene load destroys the managers), and never creates one.
#include <atomic>
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

template <class T>
class MonoSingleton : public Component {
 public:
  MonoSingleton() {
    live_.fetch_add(1, std::memory_order_relaxed);
    newest_.store(this, std::memory_order_relaxed);
  }
  ~MonoSingleton() override {
    MonoSingleton* self = this;
    newest_.compare_exchange_strong(self, nullptr, std::memory_order_relaxed);
    live_.fetch_sub(1, std::memory_order_relaxed);
  }

  /// The first active T in the scene, or nullptr when there is none.
  static T* Instance() {
    if (!instance_ && SceneGraph::HasCurrent()) {
      // While no T exists at all (a manager the scene does not have) there is nothing
      // to search for: the lookup costs a load, however many objects the scene has.
      if (live_.load(std::memory_order_relaxed) == 0) return nullptr;
      // A search that found nothing is not repeated until something could be found.
      const SceneGraph& graph = SceneGraph::Current();
      const uint64_t findable = SceneGraph::findableCount();
      if (&graph == missingIn_ && findable == missingAt_) return nullptr;
      // While one T exists, the search would find just that one if the graph reaches
      // it: checking its own way up costs its depth, not the scene's thousands of
      // objects (the weapon tiers) that a walk would pass first.
      T* found = nullptr;
      if (live_.load(std::memory_order_relaxed) == 1)
        if (MonoSingleton* only = newest_.load(std::memory_order_relaxed); only && graph.Reaches(*static_cast<T*>(only)))
          found = static_cast<T*>(only);
      instance_ = found ? found : graph.FindObjectOfType<T>();
      missingIn_ = instance_ ? nullptr : &graph;
      missingAt_ = findable;
    }
    return instance_.Get();
  }

  /// Ts (a class derived from T counts as one) that exist now, in any graph, attached
  /// to an object or not: a search can find a T only while this is above zero.
  static int liveCount() { return live_.load(std::memory_order_relaxed); }

 private:
  static inline Ref<T> instance_;
  // Where and when the last search came back empty.
  static inline const SceneGraph* missingIn_ = nullptr;
  static inline uint64_t missingAt_ = 0;
  // Constructed and not yet destroyed; atomic, as a type may be made off the main thread.
  static inline std::atomic<int> live_{0};
  // The T made last, while it lives: when it is the only one, it is the one to find.
  static inline std::atomic<MonoSingleton*> newest_{nullptr};
};

}  // namespace rs
