#include "track/Billboard.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rs {

RS_REGISTER_COMPONENT(Billboard);

void Billboard::Start() {
  _transform = &transform();
  if (Camera* main = Camera::Main()) cam = &main->transform();
}

void Billboard::LateUpdate() {
  if (DrawDeferred::nothingDraws()) return;  // a turn no draw will ever ask for
  Transform* self = _transform.Get();
  Transform* camera = cam.Get();
  if (!self || !camera) return;
  facing_ = camera->rotation();
  DeferToDraw(gameObject().world());
}

void Billboard::CatchUp() {
  if (Transform* self = _transform.Get()) self->SetRotation(facing_);
}

void Billboard::OnDisable() {
  // Switched off, it keeps the turn it last had on screen.
  if (!gameObject().isBeingDestroyed()) CatchUpNow();
}

void Billboard::OnDestroy() { CancelDeferred(); }

}  // namespace rs
