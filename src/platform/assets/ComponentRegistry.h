#pragma once
// The component types that data files can name. A component type registers once,
// in its .cpp:
//   RS_REGISTER_COMPONENT(Level)
// which records its name in files ("Level"), how to make one and its field list.
// The engine library is linked whole, so a registration in any .cpp is kept.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

namespace rs {

/// What the loaders know of one component type.
struct ComponentType {
  /// The name files use in "type".
  std::string name;
  std::type_index type = typeid(void);
  /// Makes a new, unattached instance.
  std::unique_ptr<Component> (*create)() = nullptr;
  /// Reads a "fields" object into an instance of this type.
  bool (*readFields)(Component& target, const Json& fields, FieldReader& r) = nullptr;
  /// Checks a "fields" object without an instance.
  bool (*checkFields)(const Json& fields, FieldReader& r) = nullptr;
  /// Writes an instance's fields into a JSON object.
  void (*writeFields)(const Component& source, Json& out, FieldWriter& w) = nullptr;
  /// Copies the fields of one instance to another of the same type.
  void (*copyFields)(const Component& source, Component& target, FieldCopier& c) = nullptr;
  /// Throws a null pointer of this type: lets a reference check tell which classes
  /// and interfaces the type derives from before any instance exists.
  void (*throwPointer)() = nullptr;
  /// True when a live component is of this type (or derives from it).
  bool (*isInstance)(const Component& component) = nullptr;
  /// The operations files may bind to widget events (FieldList::Method), in order.
  const std::vector<std::shared_ptr<const SceneMethod>>& (*methods)() = nullptr;

  /// True when instances of this type are T (the type itself, a base or an interface).
  template <class T>
  bool Is() const {
    return detail::CatchesAs<T>(throwPointer);
  }
  /// The operation of that name (exact letters), or nullptr.
  const SceneMethod* FindMethod(std::string_view methodName) const;
  /// "OpenPanel(), OnSwitch(bool)", or "none" when it declares no operation.
  std::string MethodList() const;
};

class ComponentRegistry {
 public:
  /// The one registry (registrations run before main).
  static ComponentRegistry& Instance();

  /// Registers T under `name`. A second type under a name already taken is refused (logged).
  template <class T>
  void Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    auto t = std::make_unique<ComponentType>();
    t->name = std::move(name);
    t->type = typeid(T);
    t->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    t->readFields = [](Component& c, const Json& j, FieldReader& r) {
      return FieldsOf<T>().Read(j, static_cast<T&>(c), r);
    };
    t->checkFields = [](const Json& j, FieldReader& r) { return FieldsOf<T>().Check(j, r); };
    t->writeFields = [](const Component& c, Json& out, FieldWriter& w) {
      FieldsOf<T>().Write(static_cast<const T&>(c), out, w);
    };
    t->copyFields = [](const Component& s, Component& d, FieldCopier& c) {
      FieldsOf<T>().Copy(static_cast<const T&>(s), static_cast<T&>(d), c);
    };
    t->throwPointer = [] { throw static_cast<T*>(nullptr); };
    t->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    t->methods = []() -> const std::vector<std::shared_ptr<const SceneMethod>>& { return FieldsOf<T>().methods(); };
    Add(std::move(t));
  }

  /// The type registered under `name` (exact letters), or nullptr.
  const ComponentType* Find(std::string_view name) const;
  /// The registered entry of a C++ type, or nullptr.
  const ComponentType* Find(std::type_index type) const;
  /// The registered entry of a component's own (most derived) type, or nullptr.
  const ComponentType* TypeOf(const Component& component) const { return Find(typeid(component)); }
  /// Every registered type, by name.
  std::vector<const ComponentType*> All() const;

 private:
  void Add(std::unique_ptr<ComponentType> type);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string_view, const ComponentType*> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

/// Registers T as a static initialiser (see RS_REGISTER_COMPONENT).
template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(std::string_view spelledName) {
    // "rs::Level" and "Level" both register as "Level".
    if (size_t colon = spelledName.rfind("::"); colon != std::string_view::npos)
      spelledName.remove_prefix(colon + 2);
    ComponentRegistry::Instance().Register<T>(std::string(spelledName));
  }
};

#define RS_REGISTER_CAT2(a, b) a##b
#define RS_REGISTER_CAT(a, b) RS_REGISTER_CAT2(a, b)
/// Registers a component type under its class name; use at namespace scope in the type's .cpp.
#define RS_REGISTER_COMPONENT(Type) RS_REGISTER_COMPONENT_AS(Type, #Type)
/// Registers a component type under another name.
#define RS_REGISTER_COMPONENT_AS(Type, Name) \
  [[maybe_unused]] static const ::rs::ComponentRegistrar<Type> RS_REGISTER_CAT(rsComponentRegistrar_, __COUNTER__){Name}

}  // namespace rs
