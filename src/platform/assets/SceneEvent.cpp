/*
 * Binds events to component methods by name: call lists are read from JSON or built in code,
 * written back, copied and invoked. Binding resolves the component type and method once and checks
 * that the method fits what the event passes, so a mismatch is reported at that point and not when
 * the event fires. The target's component is looked up anew on each invocation, because objects
 * and components can disappear in between. A call may carry a fixed argument, which then replaces
 * the event's value. Read reports problems through the FieldReader, while AddCall and InvokeCalls
 * write them to the log.
 */
#include "platform/assets/SceneEvent.h"

#include <type_traits>
#include <variant>

#include "platform/core/Log.h"

namespace rs {

std::string_view SceneArgName(SceneArg arg) {
  switch (arg) {
    case SceneArg::Bool: return "bool";
    case SceneArg::Float: return "float";
    case SceneArg::Int: return "int";
    case SceneArg::None: break;
  }
  return "";
}

// A float method named SetSpeed gives "SetSpeed(float)"; one without an argument gives empty
// parentheses, as SceneArgName returns "" for None.
std::string SceneMethod::Signature() const { return name + "(" + std::string(SceneArgName(argument)) + ")"; }

namespace {

// "a bool", "a float", "an int".
std::string WithArticle(SceneArg arg) {
  // Callers handle SceneArg::None themselves, since it has no name to put after the article.
  return (arg == SceneArg::Int ? "an " : "a ") + std::string(SceneArgName(arg));
}

// Used in the errors for a value that is not a list and for a list element that is not an object.
constexpr std::string_view kCallShape =
    "a call {\"target\": \"Root/Child\", \"component\": \"Type\", \"method\": \"Name\"} (and an optional "
    "\"argument\")";

// What an operation must take to be bound to an event passing `passes`.
std::string WhatFits(SceneArg passes) {
  // For an event passing a float this yields "a method taking no argument or a float (the value
  // this event passes)".
  if (passes == SceneArg::None) return "a method taking no argument (this event passes none)";
  return "a method taking no argument or " + WithArticle(passes) + " (the value this event passes)";
}

std::string TakesWhat(const SceneMethod& m) {
  return m.argument == SceneArg::None ? "takes no argument" : "takes " + WithArticle(m.argument);
}

// Why `type` has no usable method `name` for an event passing `passes`; empty when it has.
std::string MethodProblem(const ComponentType& type, std::string_view name, SceneArg passes,
                          const SceneMethod*& found) {
  // `found` is set even when the method does not fit, and is null only when the name is unknown.
  // SceneCallList::Read relies on that difference for calls with a fixed argument.
  found = type.FindMethod(name);
  if (!found) {
    // `methods` may be unset for a type, so it is tested before it is called.
    if (!type.methods || type.methods().empty())
      return type.name + " has no method \"" + std::string(name) + "\": it declares no methods that files can call";
    return type.name + " has no method \"" + std::string(name) + "\" that files can call; its methods are " +
           type.MethodList();
  }
  if (!found->Fits(passes))
    return "expected " + WhatFits(passes) + ", but " + type.name + "." + found->name + " " + TakesWhat(*found) +
           "; the methods of " + type.name + " are " + type.MethodList();
  return {};
}

// Reads a call's fixed argument for `method`; false (reported) when it does not fit.
bool ReadArgument(const Json& a, const SceneMethod& method, SceneValue& out, FieldReader& r) {
  // The method's declared type decides which JSON is accepted, so the variant stored in `out`
  // holds the alternative that the method takes.
  switch (method.argument) {
    case SceneArg::None:
      return r.Fail(method.name + " takes no argument, so the call cannot give one");
    case SceneArg::Bool:
      if (!a.is_boolean()) return r.Expected("true or false (" + method.Signature() + ")", a);
      out = a.get<bool>();
      return true;
    case SceneArg::Float:
      // Whole numbers pass too: 3 is stored as 3.0f.
      if (!a.is_number()) return r.Expected("a number (" + method.Signature() + ")", a);
      out = a.get<float>();
      return true;
    case SceneArg::Int:
      // Stricter than the float case: 3.0 is a floating-point number in JSON terms and is refused,
      // not rounded.
      if (!a.is_number_integer()) return r.Expected("a whole number (" + method.Signature() + ")", a);
      out = a.get<int>();
      return true;
  }
  return false;
}

// The first live component of `type` on `go`, or nullptr.
Component* ComponentOf(const GameObject& go, const ComponentType& type) {
  // With several matching components the first in the object's order receives the call; ones no
  // longer alive are passed over.
  for (const auto& c : go.components())
    if (c->IsAlive() && type.isInstance(*c)) return c.get();
  return nullptr;
}

}  // namespace

bool SceneCallList::Read(const Json& j, SceneCallList& out, SceneArg passes, FieldReader& r) {
  if (!j.is_array()) return r.Expected("a list of calls [" + std::string(kCallShape) + ", ...]", j);
  // Filled aside and moved into `out` at the end, so a failure in any call leaves the existing
  // list untouched. Sizing it up front keeps the `call` reference below valid.
  std::vector<SceneCall> calls(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    JsonPath::Scope at(r.path(), i);
    const Json& e = j[i];
    if (!e.is_object()) return r.Expected(kCallShape, e);
    // Unknown members are refused before anything is resolved, so a misspelled "argument" is an
    // error and does not silently turn into a call that takes the event's value.
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& key = it.key();
      if (key != "target" && key != "component" && key != "method" && key != "argument") {
        JsonPath::Scope member(r.path(), key);
        return r.Fail("unknown member \"" + key + "\" of a call; its members are target, component, method, argument");
      }
    }
    // Needed before the lookups below: operator[] on a const JSON object must not be given a
    // missing key.
    for (const char* key : {"target", "component", "method"})
      if (!e.contains(key)) return r.Fail("a call needs a \"" + std::string(key) + "\"");

    SceneCall& call = calls[i];
    {
      JsonPath::Scope member(r.path(), "target");
      const Json& t = e["target"];
      // A null target is accepted and leaves targetPath empty; InvokeCalls then reports that the
      // call has no target.
      if (!t.is_null()) {
        if (!t.is_string()) return r.Expected("the path of an object in this file (\"Root/Child\") or null", t);
        call.targetPath = t.get<std::string>();
        GameObject* go = nullptr;
        if (!r.FindObject(call.targetPath, go)) return false;
        call.target = go;
      }
    }
    {
      JsonPath::Scope member(r.path(), "component");
      const Json& c = e["component"];
      if (!c.is_string()) return r.Expected("the name of a component type", c);
      call.component = ComponentRegistry::Instance().Find(c.get_ref<const std::string&>());
      if (!call.component) return r.Fail("unknown component type \"" + c.get<std::string>() + "\"");
    }
    {
      JsonPath::Scope member(r.path(), "method");
      const Json& m = e["method"];
      if (!m.is_string()) return r.Expected("the name of a method of " + call.component->name, m);
      // A call that gives the argument itself fits any event; the argument's check
      // below tells whether it fits the operation.
      const bool fixed = e.contains("argument");
      // For a fixed argument the event's type does not matter, so None is passed and a misfit is
      // tolerated as long as the method exists. An event passing nothing can thus call a float
      // method with "argument": 2.5. An unknown method fails either way, which guarantees that
      // call.method is set when the argument is read.
      const std::string problem =
          MethodProblem(*call.component, m.get_ref<const std::string&>(), fixed ? SceneArg::None : passes, call.method);
      if (!problem.empty() && !(fixed && call.method)) return r.Fail(problem);
    }
    if (e.contains("argument")) {
      JsonPath::Scope member(r.path(), "argument");
      if (!ReadArgument(e["argument"], *call.method, call.argument, r)) return false;
    }
  }
  out.calls_ = std::move(calls);
  return true;
}

void SceneCallList::Write(const SceneCallList& v, Json& out, FieldWriter& w) {
  out = Json::array();
  for (const SceneCall& call : v.calls_) {
    // The reference comes from the object the call points to now, not from the stored targetPath.
    // An unresolved component or method is written as an empty name.
    Json c = {{"target", w.ObjectRef(call.target.Get())},
              {"component", call.component ? call.component->name : ""},
              {"method", call.method ? call.method->name : ""}};
    // std::monostate stands for a call without its own argument. The member is then left out, so
    // reading the result back gives a call that again takes the event's value.
    std::visit([&c](const auto& a) {
      if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) c["argument"] = a;
    }, call.argument);
    out.push_back(std::move(c));
  }
}

void SceneCallList::Copy(const SceneCallList& s, SceneCallList& d, FieldCopier& c) {
  d.calls_ = s.calls_;
  // The plain copy still points at the source's objects, so each target is mapped through the
  // copier. Component type and method pointers stay shared, and targetPath keeps its old text.
  for (SceneCall& call : d.calls_) call.target = c.Map(call.target.Get());
}

// Appends only a fully resolved call; on failure the list is unchanged. Whether the target has
// such a component is not checked until the call is invoked. No fixed argument is set, so the
// method gets the event's value.
bool SceneCallList::AddCall(GameObject& target, std::string_view component, std::string_view method,
                            SceneArg passes) {
  SceneCall call;
  call.target = &target;
  // Just the object's name, not a path from the root; it serves to name the target in the log once
  // the object is gone.
  call.targetPath = target.name();
  call.component = ComponentRegistry::Instance().Find(component);
  if (!call.component) {
    Log::Error("cannot bind a call: unknown component type \"" + std::string(component) + "\"");
    return false;
  }
  const std::string problem = MethodProblem(*call.component, method, passes, call.method);
  if (!problem.empty()) {
    Log::Error("cannot bind a call: " + problem);
    return false;
  }
  calls_.push_back(std::move(call));
  return true;
}

void SceneCallList::InvokeCalls(const SceneValue& value) const {
  // By index: a call may bind or drop calls of this very list.
  for (size_t i = 0; i < calls_.size(); ++i) {
    const SceneCall& call = calls_[i];
    // Such a call has nothing to run and is passed over without a log line.
    if (!call.component || !call.method) continue;
    GameObject* go = call.target.Get();
    // Looked up on each invocation, so a component added after binding is found and one that has
    // died is not called.
    Component* c = go ? ComponentOf(*go, *call.component) : nullptr;
    if (!c) {
      std::string why;
      if (go) why = "\"" + (call.targetPath.empty() ? go->name() : call.targetPath) + "\" has no " + call.component->name;
      else if (call.targetPath.empty()) why = "it has no target";
      else why = "its target \"" + call.targetPath + "\" is gone";
      // Only this call is dropped; the loop goes on with the rest of the list.
      Log::Error("a call to " + call.component->name + "." + call.method->name + " is skipped: " + why);
      continue;
    }
    // An operation without an argument ignores the value; a call's own argument wins.
    call.method->call(*c, call.hasArgument() ? call.argument : value);
  }
}

}  // namespace rs
