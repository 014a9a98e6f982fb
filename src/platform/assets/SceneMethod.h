#pragma once
// Operations of a component type that data files may bind to widget events
// (a button's click, a slider's value change). A type lists them beside its
// fields, in DeclareFields:
//   f.Method("OpenPanel", &SettingsPanel::OpenPanel).Method("OnSwitch", &SwitchToggle::OnSwitch);
// An operation takes no argument or one bool, float or int: the value the event
// carries (a toggle's isOn, a slider's value). See SceneEvent.h for the bindings.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace rs {

class Component;

/// What an operation takes, or what an event passes.
enum class SceneArg { None, Bool, Float, Int };

/// The value an event hands to the operations bound to it.
using SceneValue = std::variant<std::monostate, bool, float, int>;

/// One operation a data file may call.
struct SceneMethod {
  std::string name;
  SceneArg argument = SceneArg::None;
  /// Calls it on `component`, which must be of the declaring type (or derive from it).
  std::function<void(Component& component, const SceneValue& value)> call;

  /// "OpenPanel()", "OnSwitch(bool)".
  std::string Signature() const;
  /// True when an event passing `event` can call it: it takes nothing, or exactly that.
  bool Fits(SceneArg event) const { return argument == SceneArg::None || argument == event; }
};

/// "bool", "float", "int"; "" for None.
std::string_view SceneArgName(SceneArg arg);

namespace detail {
template <class A>
constexpr SceneArg SceneArgOf() {
  if constexpr (std::is_same_v<A, bool>) return SceneArg::Bool;
  else if constexpr (std::is_same_v<A, float>) return SceneArg::Float;
  else if constexpr (std::is_same_v<A, int>) return SceneArg::Int;
  else static_assert(sizeof(A) == 0, "a scene operation takes no argument or one bool, float or int");
}
/// What an event with these arguments passes (no argument, or the one).
template <class... Args>
constexpr SceneArg SceneArgOfEvent() {
  static_assert(sizeof...(Args) <= 1, "a scene event passes at most one value");
  if constexpr (sizeof...(Args) == 0) return SceneArg::None;
  else return SceneArgOf<Args...>();
}
}  // namespace detail

}  // namespace rs
