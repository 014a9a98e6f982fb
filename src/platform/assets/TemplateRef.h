#pragma once
// A field that names a template by its asset path ("prefabs/Stickman"). The
// template is loaded on first use and kept.
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace rs {

class GameObject;
class Template;
class Transform;

class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string path) : path_(std::move(path)) {}

  /// The asset path, empty when none is set.
  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }

  /// The template; loaded on the first call. nullptr when the path is empty or the
  /// template cannot be loaded (the error is logged once per reference).
  std::shared_ptr<const Template> Get() const;
  /// Creates an instance (see Assets::Instantiate); nullptr when there is no template.
  GameObject* Instantiate(Transform* parent = nullptr) const;
  GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

  bool operator==(const TemplateRef& o) const { return path_ == o.path_; }

 private:
  std::string path_;
  mutable std::shared_ptr<const Template> cached_;
  mutable bool tried_ = false;
};

}  // namespace rs
