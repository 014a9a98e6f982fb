/*
 * Recycles a gun's bullets through an ObjectPool whose callbacks make them from the template,
 * switch them on and off, and destroy those it won't keep. Start builds the pool, but Take and
 * Return also call Build, so either may come before Start.
 */
#include "gun/PoolController.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

void PoolController::DeclareFields(FieldList<PoolController>& f) { f.Add("bullet", &PoolController::bullet); }

void PoolController::Start() { Build(); }

void PoolController::Build() {
  // Without this, a second call would replace the pool and forget its idle bullets.
  if (bulletPool) return;
  ObjectPool<Ref<GameObject>>::Callbacks callbacks;
  callbacks.create = [this]() -> Ref<GameObject> { return bullet.Instantiate(nullptr); };
  callbacks.onGet = [](Ref<GameObject>& b) {
    if (b) b->SetActive(true);
  };
  callbacks.onRelease = [](Ref<GameObject>& b) {
    if (b) b->SetActive(false);
  };
  callbacks.onDestroy = [](Ref<GameObject>& b) {
    if (b) b->world().Destroy(b.Get());
  };
  bulletPool = std::make_unique<ObjectPool<Ref<GameObject>>>(std::move(callbacks), kDefaultCapacity, kMaxSize);
}

void PoolController::OnDestroy() {
  // The bullets are scene objects and go with the scene; the pool only forgets them.
  bulletPool.reset();
}

GameObject* PoolController::Take() {
  Build();
  // A pooled bullet destroyed meanwhile is passed over.
  for (int tries = bulletPool->countInactive() + 1; tries > 0; --tries) {
    // With 3 idle bullets the loop allows 4 tries: three may be dead references, and the fourth
    // finds none idle and makes a new one.
    Ref<GameObject> b = bulletPool->Get();
    if (b) return b.Get();
  }
  return nullptr;
}

void PoolController::Return(GameObject& object) {
  Build();
  bulletPool->Release(Ref<GameObject>(&object));
}

RS_REGISTER_COMPONENT(PoolController);

}  // namespace rs
