#pragma once
// Calls bound to a widget event in a data file: a button's click, a toggle's or a
// slider's value change. Each call names an object of the same file, a component
// type on it and one of the type's declared operations (SceneMethod.h):
//
//   "onClick": [{"target": "Settings/SettingsDialog", "component": "SettingsPanel", "method": "OpenPanel"}]
//
// The file check refuses an unknown type, an operation the type does not declare
// and one whose argument does not fit the event (a click passes nothing, a toggle
// a bool, a slider a float; an operation without an argument fits every event).
// A call may give the operation's argument itself, which then fits any event:
//
//   "onClick": [{"target": "Managers", "component": "SceneController", "method": "NextScene", "argument": 0.5}]
// Raising the event calls them in order; a target that is gone or has no such
// component is skipped with one error line. Clones call their own copies of
// targets inside the cloned tree.
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/SceneMethod.h"
#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"

namespace rs {

/// One bound call: an operation of the first component of a type on an object.
struct SceneCall {
  Ref<GameObject> target;
  std::string targetPath;  ///< as the file wrote it, for messages
  const ComponentType* component = nullptr;
  const SceneMethod* method = nullptr;
  /// The argument the call gives itself (file member "argument"); empty when it gives none.
  SceneValue argument;
  bool hasArgument() const { return !std::holds_alternative<std::monostate>(argument); }
};

/// What every SceneEvent shares, whatever its event passes.
class SceneCallList {
 public:
  /// The bound calls, in order.
  const std::vector<SceneCall>& calls() const { return calls_; }
  bool empty() const { return calls_.empty(); }
  /// Drops every call.
  void Clear() { calls_.clear(); }

  /// Reads a JSON list of calls; the check described at the top of this file.
  static bool Read(const Json& j, SceneCallList& out, SceneArg passes, FieldReader& r);
  static void Write(const SceneCallList& v, Json& out, FieldWriter& w);
  static void Copy(const SceneCallList& s, SceneCallList& d, FieldCopier& c);

 protected:
  /// Binds a call from code; false (logged) when the type or operation is unknown or does not fit.
  bool AddCall(GameObject& target, std::string_view component, std::string_view method, SceneArg passes);
  /// Runs the calls with the event's value.
  void InvokeCalls(const SceneValue& value) const;

 private:
  std::vector<SceneCall> calls_;
};

/// The calls bound to an event passing Args (nothing, or one bool, float or int).
template <class... Args>
class SceneEvent : public SceneCallList {
 public:
  /// What the event passes to its calls.
  static constexpr SceneArg kPasses = detail::SceneArgOfEvent<Args...>();

  /// Runs every bound call in order.
  void Invoke(Args... args) const {
    if (empty()) return;
    if constexpr (sizeof...(Args) == 0) InvokeCalls(SceneValue{});
    else InvokeCalls(SceneValue(std::in_place_type<Args...>, args...));
  }
  /// Binds `method` of the first `component` on `target`, as a file would.
  bool Add(GameObject& target, std::string_view component, std::string_view method) {
    return AddCall(target, component, method, kPasses);
  }
};

template <class... Args>
struct FieldCodec<SceneEvent<Args...>> {
  static bool Read(const Json& j, SceneEvent<Args...>& out, FieldReader& r) {
    return SceneCallList::Read(j, out, SceneEvent<Args...>::kPasses, r);
  }
  static void Write(const SceneEvent<Args...>& v, Json& out, FieldWriter& w) { SceneCallList::Write(v, out, w); }
  static void Copy(const SceneEvent<Args...>& s, SceneEvent<Args...>& d, FieldCopier& c) {
    SceneCallList::Copy(s, d, c);
  }
};

}  // namespace rs
