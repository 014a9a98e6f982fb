#pragma once
// What a field value is read with: the file and the place in it (for the one error
// line a bad file gets), and the scope in which references to objects of the same
// file are resolved.
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Json.h"
#include "platform/core/JsonPath.h"

namespace rs {

class Component;
class GameObject;

namespace detail {
/// Readable name of a C++ type, without the engine's namespace ("Gun", "std::vector<int>").
std::string DemangledName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}

/// True when a pointer thrown by `throwPointer` is caught as T*: the thrown type is T
/// or derives from it. Tells a registered type's bases without making an instance.
template <class T>
bool CatchesAs(void (*throwPointer)()) {
  thread_local std::unordered_map<void (*)(), bool> known;
  if (auto it = known.find(throwPointer); it != known.end()) return it->second;
  bool caught = false;
  try {
    throwPointer();
  } catch (T*) {
    caught = true;
  } catch (...) {
  }
  known.emplace(throwPointer, caught);
  return caught;
}
}  // namespace detail

/// Which components a reference field Ref<T> accepts: T itself, its subclasses and,
/// for an interface, the components that implement it.
struct ComponentMatcher {
  /// Accepts this live component.
  bool (*accepts)(const Component& component);
  /// Accepts the registered type whose null pointer `throwPointer` throws.
  bool (*acceptsType)(void (*throwPointer)());
  /// T's name, for messages.
  const std::string& (*typeName)();

  template <class T>
  static const ComponentMatcher& For() {
    static const ComponentMatcher matcher{
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        &detail::CatchesAs<T>, &detail::TypeName<T>};
    return matcher;
  }
};

/// Resolves the references of one file: paths of names from one of the file's root
/// objects ("Level/Track/Gate"), then a component of a given type on that object.
class ReferenceScope {
 public:
  virtual ~ReferenceScope() = default;
  /// The object at `path`. While a file is only being checked no object exists yet:
  /// a path that resolves leaves `out` null. False, with the reason in `why`, when not found.
  virtual bool FindObject(std::string_view path, GameObject*& out, std::string& why) = 0;
  /// The `index`-th component on the object at `path` that `matcher` accepts.
  virtual bool FindComponent(std::string_view path, int index, const ComponentMatcher& matcher,
                             Component*& out, std::string& why) = 0;
};

class FieldReader {
 public:
  /// Reads values of `file`, starting at `path`. `refs` resolves references (nullptr: a
  /// reference is an error). `checking`: the file is checked before objects are built.
  FieldReader(const std::string& file, JsonPath& path, ReferenceScope* refs, bool checking)
      : file_(file), path_(path), refs_(refs), checking_(checking) {}

  /// Records what is wrong at the current path and returns false. The first error wins.
  bool Fail(std::string_view what);
  /// Fail("expected <expected>, got <what the value is>").
  bool Expected(std::string_view expected, const Json& got);

  /// Resolves an object reference; false (error recorded) when it does not resolve.
  bool FindObject(std::string_view refPath, GameObject*& out);
  /// Resolves a component reference; false (error recorded) when it does not resolve.
  bool FindComponent(std::string_view refPath, int index, const ComponentMatcher& matcher, Component*& out);
  /// Checks a template's asset path: well formed and, while checking, naming a file.
  bool CheckTemplatePath(std::string_view assetPath);

  JsonPath& path() { return path_; }
  bool checking() const { return checking_; }
  bool failed() const { return !error_.empty(); }
  /// "<file>: <json pointer>: <what>", empty while nothing failed.
  const std::string& error() const { return error_; }

 private:
  const std::string& file_;
  JsonPath& path_;
  ReferenceScope* refs_;
  bool checking_;
  std::string error_;
};

/// A short description of a JSON value for error lines: a string "fast", the number 3.5, an array of 2, ...
std::string DescribeJson(const Json& value);

}  // namespace rs
