#pragma once
// Base of the scene's manager components: T::Instance() finds the one object of
// type T in the loaded scene. It searches only when it holds nothing or its object
// was destroyed (every scene load destroys the managers), and never creates one.
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

template <class T>
class MonoSingleton : public Component {
 public:
  /// The first active T in the scene, or nullptr when there is none.
  static T* Instance() {
    if (!instance_ && SceneGraph::HasCurrent()) {
      // A search that found nothing is not repeated until something could be found.
      const SceneGraph& graph = SceneGraph::Current();
      const uint64_t findable = SceneGraph::findableCount();
      if (&graph == missingIn_ && findable == missingAt_) return nullptr;
      instance_ = graph.FindObjectOfType<T>();
      missingIn_ = instance_ ? nullptr : &graph;
      missingAt_ = findable;
    }
    return instance_.Get();
  }

 private:
  static inline Ref<T> instance_;
  // Where and when the last search came back empty.
  static inline const SceneGraph* missingIn_ = nullptr;
  static inline uint64_t missingAt_ = 0;
};

}  // namespace rs
