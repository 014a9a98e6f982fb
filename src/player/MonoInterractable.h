#pragma once
// The touch contract for a track object that exists once per scene and is reached
// through its single-instance lookup.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class Transform;

template <class T>
class MonoInterractable : public MonoSingleton<T> {
 public:
  virtual void Interract(Transform& interractor) = 0;
  virtual void InterractStay(Transform& interractor) = 0;
  virtual void InterractExit(Transform& interractor) = 0;
};

}  // namespace rs
