/*
 * Writes references as paths; a target that cannot be named becomes null and is counted, so that
 * the caller can report the loss.
 */
#include "platform/assets/FieldWriter.h"

#include "platform/scene/Component.h"

namespace rs {

Json FieldWriter::ObjectRef(const GameObject* object) {
  if (!object) return nullptr;
  std::string path;
  if (!namer_ || !namer_->PathOf(*object, path)) {
    ++outside_;
    return nullptr;
  }
  return path;
}

Json FieldWriter::ComponentRef(const Component* component, const ComponentMatcher& matcher) {
  if (!component) return nullptr;
  Json path = ObjectRef(&component->gameObject());
  if (path.is_null()) return path;
  int index = 0;
  for (const auto& c : component->gameObject().components()) {
    if (c.get() == component) break;
    // Dead components are not counted: after one dead and one live match, the index is 1.
    if (c->IsAlive() && matcher.accepts(*c)) ++index;
  }
  if (index == 0) return path;
  return Json{{"path", std::move(path)}, {"index", index}};
}

}  // namespace rs
