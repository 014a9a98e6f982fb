#pragma once
// A small pool of a gun's bullets: a bullet taken is switched on, one returned is
// switched off and kept for the next shot (at most 25 kept; beyond that it is destroyed).
#include <memory>

#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/scene/Component.h"

namespace rs {

class GameObject;

class PoolController : public Component {
 public:
  static void DeclareFields(FieldList<PoolController>& f);

  /// Room reserved at first.
  static constexpr int kDefaultCapacity = 10;
  /// Most idle bullets kept.
  static constexpr int kMaxSize = 25;

  /// The bullet template (the gun's `_bulletTemplate`).
  TemplateRef bullet;
  /// The pool, built when the component first runs.
  std::unique_ptr<ObjectPool<Ref<GameObject>>> bulletPool;

  void Start() override;
  void OnDestroy() override;
  /// A bullet out of the pool (made if none is idle), switched on; nullptr without a template.
  GameObject* Take();
  /// Puts a bullet back, switched off.
  void Return(GameObject& object);

 private:
  void Build();
};

}  // namespace rs
