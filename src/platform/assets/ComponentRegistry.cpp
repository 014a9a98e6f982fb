/*
 * Stores component types and finds them by name or by C++ type. Static registrars fill it through
 * Add; lookups return pointers to entries it owns and keeps.
 */
#include "platform/assets/ComponentRegistry.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

const SceneMethod* ComponentType::FindMethod(std::string_view methodName) const {
  if (!methods) return nullptr;
  for (const auto& m : methods())
    if (m->name == methodName) return m.get();
  return nullptr;
}

std::string ComponentType::MethodList() const {
  std::string out;
  if (methods)
    for (const auto& m : methods()) out += (out.empty() ? "" : ", ") + m->Signature();
  return out.empty() ? "none" : out;
}

// Built on the first call, so registrars in different .cpp files can use it whatever their
// initialisation order.
ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  if (auto it = byName_.find(type->name); it != byName_.end()) {
    if (it->second->type != type->type)
      Log::Error("component type name \"" + type->name + "\" is registered twice; the second is ignored");
    return;
  }
  // The byName_ keys are views into the entry's own name; they stay valid because the entry does
  // not move when types_ grows.
  const ComponentType* t = type.get();
  types_.push_back(std::move(type));
  byName_.emplace(t->name, t);
  // A type registered again under a second name keeps its first entry here, as emplace does not
  // overwrite.
  byType_.emplace(t->type, t);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& t : types_) out.push_back(t.get());
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

}  // namespace rs
