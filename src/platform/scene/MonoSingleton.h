#pragma once
// Base of the scene's manager components: T::Instance() finds the one object of
// type T in the loaded scene. It searches only when it holds nothing or its object
// was destroyed (every scene load destroys the managers), and never creates one.
#include "platform/scene/Component.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

template <class T>
class MonoSingleton : public Component {
 public:
  /// The first active T in the scene, or nullptr when there is none.
  static T* Instance() {
    if (!instance_ && SceneGraph::HasCurrent()) instance_ = SceneGraph::Current().FindObjectOfType<T>();
    return instance_.Get();
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace rs
