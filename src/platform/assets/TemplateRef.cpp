/*
 * Resolves an asset path to a shared template once and builds instances from the kept result.
 */
#include "platform/assets/TemplateRef.h"

#include "platform/assets/Assets.h"

namespace rs {

std::shared_ptr<const Template> TemplateRef::Get() const {
  if (!tried_) {
    // Set before the load, so a failed one is not repeated and later calls return nullptr at once.
    tried_ = true;
    if (!path_.empty()) cached_ = Assets::LoadTemplate(path_);
  }
  return cached_;
}

GameObject* TemplateRef::Instantiate(Transform* parent) const {
  auto t = Get();
  return t ? Assets::Instantiate(*t, parent) : nullptr;
}

GameObject* TemplateRef::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
  auto t = Get();
  return t ? Assets::Instantiate(*t, position, rotation, parent) : nullptr;
}

}  // namespace rs
