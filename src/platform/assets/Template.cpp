/*
 * Turns the JSON of a scene or template file into a checked tree of nodes, or into one error
 * message. The first pass walks the document, creates the nodes and loads the templates they
 * instance; the second checks field values, references and overrides, which may name objects that
 * come later in the file. Nodes keep pointers to field values inside the document, so the Template
 * owns both. An instance does not copy its template's nodes: the child and component walkers chain
 * the template's and the instance's own. The first failure ends the compile.
 */
#include "platform/assets/Template.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Layers.h"
#include "platform/core/Json.h"

namespace rs {
namespace {

using Node = Template::Node;

// Templates being compiled on this thread, outermost first: a template that
// instances one of them closes a cycle.
thread_local std::vector<std::string> compiling;

// Pops on every way out of a compile, failed ones included; a path left behind would make a later
// use of that template look like a cycle.
struct CompilingGuard {
  explicit CompilingGuard(const std::string& path) { compiling.push_back(path); }
  ~CompilingGuard() { compiling.pop_back(); }
};

// Only for templates: CompileTemplate makes exactly one root, while a scene may have none, and
// front() needs one.
const Node& RootOf(const Template& t) { return t.roots().front(); }

// Children of an object as built: an instance's template children first, then its own.
template <class Fn>
void ForEachChild(const Node& n, Fn&& fn) {
  // The template's root may itself be an instance, so the innermost template comes first. If A has
  // child x, B instances A and adds y, and this node instances B and adds z, the order is x, y, z.
  if (n.instanceOf) ForEachChild(RootOf(*n.instanceOf), fn);
  for (const Node& c : n.children) fn(c);
}

// Components of an object as built, in the same order.
template <class Fn>
void ForEachComponent(const Node& n, Fn&& fn) {
  // Component indices in references and overrides count in this order, so components an instance
  // adds never shift the index of those its template brings.
  if (n.instanceOf) ForEachComponent(RootOf(*n.instanceOf), fn);
  for (const auto& c : n.components) fn(c);
}

// Walks `path` (names separated by '/') down from `start`; nullptr with `why` when a name is absent or ambiguous.
const Node* Walk(const Node& start, std::string_view path, std::string_view startPath, std::string& why) {
  // An empty path gives the start object itself. The start path serves only the messages, growing
  // by one name per step.
  const Node* cur = &start;
  std::string where(startPath);
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Catches a doubled slash: in "A//B" the rest after "A" is "/B", whose first part is empty.
    if (part.empty()) {
      why = "empty name in the path";
      return nullptr;
    }
    const Node* next = nullptr;
    int matches = 0;
    ForEachChild(*cur, [&](const Node& c) {
      // Counts every child of that name but keeps the first. Siblings may share a name as long as
      // no path has to pass through them.
      if (c.name == part && matches++ == 0) next = &c;
    });
    if (!next) {
      why = "no object " + Quoted(part) + " under " + Quoted(where);
      return nullptr;
    }
    if (matches > 1) {
      why = std::to_string(matches) + " objects under " + Quoted(where) + " are named " + Quoted(part) +
            "; a referenced object needs a name of its own";
      return nullptr;
    }
    cur = next;
    where += "/" + std::string(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur;
}

// References while a file is checked: paths are looked up among the file's nodes.
class NodeScope final : public ReferenceScope {
 public:
  // Keeps a reference, so the node list must outlive the scope and be complete before a lookup.
  explicit NodeScope(const std::vector<Node>& roots) : roots_(roots) {}

  // The first name is matched among the file's top objects and Walk follows the rest:
  // "Settings/SettingsDialog" finds the root "Settings", then its child "SettingsDialog". The
  // roots need a search of their own because no node is their parent.
  const Node* Resolve(std::string_view path, std::string& why) const {
    if (path.empty()) {
      why = "empty path";
      return nullptr;
    }
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    const Node* root = nullptr;
    int matches = 0;
    for (const Node& r : roots_)
      if (r.name == first && matches++ == 0) root = &r;
    if (!root) {
      why = "no object " + Quoted(first) + " at the top of this file";
      return nullptr;
    }
    if (matches > 1) {
      why = std::to_string(matches) + " objects at the top of this file are named " + Quoted(first) +
            "; a referenced object needs a name of its own";
      return nullptr;
    }
    if (slash == std::string_view::npos) return root;
    return Walk(*root, path.substr(slash + 1), first, why);
  }

  // No game object exists during the check, so out stays null even on success; only the return
  // value tells whether the path leads to an object.
  bool FindObject(std::string_view path, GameObject*& out, std::string& why) override {
    out = nullptr;
    return Resolve(path, why) != nullptr;
  }

  bool FindComponent(std::string_view path, int index, const ComponentMatcher& matcher, Component*& out,
                     std::string& why) override {
    out = nullptr;
    const Node* n = Resolve(path, why);
    if (!n) return false;
    int count = 0;
    // The matcher is asked about the declared type alone, as there is no component to test yet.
    // Each match adds 1, over template and own components alike.
    ForEachComponent(*n, [&](const Template::ComponentEntry& c) { count += matcher.acceptsType(c.type->throwPointer); });
    // With two matches, indices 0 and 1 pass and index 2 fails.
    if (index < count) return true;
    if (count == 0) why = "object " + Quoted(path) + " has no " + matcher.typeName();
    else why = "object " + Quoted(path) + " has " + std::to_string(count) + " " + matcher.typeName() + ", no index " +
               std::to_string(index);
    return false;
  }

 private:
  const std::vector<Node>& roots_;
};

constexpr const char* kObjectMembers = "name, tag, layer, active, position, rotation, scale, components, children";
constexpr const char* kInstanceMembers =
    "template, name, tag, layer, active, position, rotation, scale, components, children, overrides";
constexpr const char* kOverrideMembers = "path, component, index, fields, enabled, active, position, rotation, scale";

}  // namespace

// Steps return false on the first error and callers pass that straight up. The message waits in
// reader_ or in checkError_, and Run picks the one that was set.
class TemplateCompiler {
 public:
  explicit TemplateCompiler(Template& t) : t_(t), reader_(t.file_, path_, nullptr, true) {}

  bool Run(std::string& error) {
    CompilingGuard guard(t_.assetPath_);
    bool ok = t_.kind_ == Template::Kind::Scene ? CompileScene() : CompileTemplate();
    if (ok) ok = CheckAll();
    // checkError_ carries what reader_ does not see: a nested template's failure, and second-pass
    // errors, which come from readers local to each check.
    if (!ok) error = !reader_.error().empty() ? reader_.error() : checkError_;
    return ok;
  }

 private:
  // An empty object is a valid scene with no roots, since "objects" is not required.
  bool CompileScene() {
    const Json& doc = t_.doc_;
    if (!doc.is_object()) return reader_.Expected("a scene: an object with \"objects\", a list of objects", doc);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      JsonPath::Scope at(path_, it.key());
      if (it.key() != "objects") return reader_.Fail("unknown member " + Quoted(it.key()) + " of a scene; it has only \"objects\"");
      if (!it.value().is_array()) return reader_.Expected("a list of objects", it.value());
      t_.roots_.resize(it.value().size());
      for (size_t i = 0; i < it.value().size(); ++i) {
        JsonPath::Scope item(path_, i);
        if (!CompileNode(it.value()[i], t_.roots_[i], "GameObject")) return false;
      }
    }
    return true;
  }

  bool CompileTemplate() {
    t_.roots_.resize(1);
    // A root without a name is named after its file.
    std::string stem = t_.assetPath_.substr(t_.assetPath_.rfind('/') + 1);
    // For "prefabs/Button" the last slash is at 7, so the stem starts at 8: "Button". Without a
    // slash, npos + 1 wraps to 0 and the whole path is the stem.
    return CompileNode(t_.doc_, t_.roots_[0], stem.empty() ? "GameObject" : stem);
  }

  // Fills one node and, through "children", everything below it. The depth counts levels written
  // in this file: 100 pass, the next one fails, and an instance's template adds none.
  bool CompileNode(const Json& j, Node& out, const std::string& defaultName) {
    if (!j.is_object()) return reader_.Expected("an object", j);
    // Deeper trees than any level needs would only exhaust the stack.
    if (++depth_ > kMaxDepth) return reader_.Fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    // path_ has unwound by the second pass, so the node keeps its position for the messages
    // written then.
    out.jsonPath = path_.empty() ? std::string() : path_.ToString();
    // Looked up before the loop because the handling of "overrides", the object count and the
    // default name depend on it, wherever the member stands in the file.
    const auto tmpl = j.find("template");
    const bool instance = tmpl != j.end();
    bool named = false;
    if (instance) {
      JsonPath::Scope at(path_, "template");
      if (!LoadInstance(*tmpl, out)) return false;
      // The count includes the template's root, which is this very object, so the instance is not
      // counted again. A template of 3 objects with one plain child added here makes 3 + 1 = 4.
      t_.objectCount_ += out.instanceOf->objectCount_;
    } else {
      ++t_.objectCount_;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      JsonPath::Scope at(path_, key);
      if (key == "template") continue;
      if (key == "name") {
        if (!v.is_string()) return reader_.Expected("a string", v);
        out.name = v.get<std::string>();
        named = true;
      } else if (key == "tag") {
        if (!v.is_string()) return reader_.Expected("a string", v);
        out.tag = v.get<std::string>();
      } else if (key == "layer") {
        if (!ReadLayer(v, out)) return false;
      } else if (key == "active") {
        if (!v.is_boolean()) return reader_.Expected("true or false", v);
        out.active = v.get<bool>();
      } else if (key == "position" || key == "rotation" || key == "scale") {
        Vector3 p;
        if (!FieldCodec<Vector3>::Read(v, p, reader_)) return false;
        (key == "position" ? out.position : key == "rotation" ? out.rotation : out.scale) = p;
      } else if (key == "components") {
        if (!ReadComponents(v, out)) return false;
      } else if (key == "children") {
        if (!v.is_array()) return reader_.Expected("a list of objects", v);
        out.children.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
          JsonPath::Scope item(path_, i);
          if (!CompileNode(v[i], out.children[i], "GameObject")) return false;
        }
      } else if (key == "overrides" && instance) {
        if (!ReadOverrides(v, out)) return false;
      } else if (key == "overrides") {
        // A separate case, so that a plain object gets the reason rather than an "unknown member"
        // message.
        return reader_.Fail("\"overrides\" belongs to a template instance (an object with \"template\")");
      } else {
        return reader_.Fail("unknown member " + Quoted(key) + " of an object; its members are " +
                            (instance ? kInstanceMembers : kObjectMembers));
      }
    }
    // The flag, not an empty string, decides: a file that writes "name": "" keeps the empty name.
    if (!named) out.name = instance ? out.instanceOf->name() : defaultName;
    return true;
  }

  bool LoadInstance(const Json& v, Node& out) {
    if (!v.is_string()) return reader_.Expected("a template's asset path (\"prefabs/Name\")", v);
    const std::string& path = v.get_ref<const std::string&>();
    if (!reader_.CheckTemplatePath(path)) return false;
    // Must come before the load, which would otherwise recurse without end. While B, instanced by
    // A, is compiled, the list holds A, B; if B instances A, the message reads "A -> B -> A".
    if (std::find(compiling.begin(), compiling.end(), path) != compiling.end()) {
      std::string chain;
      for (auto it = std::find(compiling.begin(), compiling.end(), path); it != compiling.end(); ++it)
        chain += *it + " -> ";
      return reader_.Fail("template cycle: " + chain + path);
    }
    std::string nested;
    out.instanceOf = Assets::LoadTemplate(path, nested);
    if (!out.instanceOf) {
      // The nested message already names its own file, so this only appends the user. Through
      // several levels the suffixes add up, innermost first.
      checkError_ = nested + " (used by " + t_.file_ + ": " + path_.ToString() + ")";
      return false;
    }
    return true;
  }

  bool ReadLayer(const Json& v, Node& out) {
    // A negative result means the value gives no layer; the node is then left unchanged.
    const int layer = Layers::FromJson(v);
    if (layer < 0) return reader_.Expected(Layers::ExpectedInFiles(), v);
    out.layer = layer;
    return true;
  }

  bool ReadComponents(const Json& v, Node& out) {
    if (!v.is_array()) return reader_.Expected("a list of components", v);
    out.components.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      JsonPath::Scope item(path_, i);
      const Json& c = v[i];
      if (!c.is_object()) return reader_.Expected("a component: {\"type\": ..., \"fields\": {...}}", c);
      Template::ComponentEntry e;
      // The position in this file's own list, used to rebuild the JSON path in CheckNode. It is
      // not the index that references count by.
      e.index = i;
      for (auto it = c.begin(); it != c.end(); ++it) {
        JsonPath::Scope at(path_, it.key());
        if (it.key() == "type") {
          if (!ReadType(it.value(), e.type)) return false;
        } else if (it.key() == "enabled") {
          if (!it.value().is_boolean()) return reader_.Expected("true or false", it.value());
          e.enabled = it.value().get<bool>();
        } else if (it.key() == "fields") {
          // Only a pointer into the document; the values are checked in the second pass, when all
          // the objects they may refer to exist.
          e.fields = &it.value();
        } else {
          return reader_.Fail("unknown member " + Quoted(it.key()) + " of a component; its members are type, enabled, fields");
        }
      }
      // Tested after the loop because members may come in any order.
      if (!e.type) return reader_.Fail("a component needs a \"type\"");
      out.components.push_back(e);
    }
    return true;
  }

  bool ReadType(const Json& v, const ComponentType*& out) {
    if (!v.is_string()) return reader_.Expected("a component type name", v);
    out = ComponentRegistry::Instance().Find(v.get_ref<const std::string&>());
    if (!out) return reader_.Fail("unknown component type " + Quoted(v.get_ref<const std::string&>()));
    return true;
  }

  bool ReadOverrides(const Json& v, Node& out) {
    if (!v.is_array()) return reader_.Expected("a list of overrides", v);
    for (size_t i = 0; i < v.size(); ++i) {
      JsonPath::Scope item(path_, i);
      const Json& o = v[i];
      if (!o.is_object()) return reader_.Expected("an override: {\"path\": ..., \"component\": ..., \"fields\": {...}}", o);
      Template::Override ov;
      ov.at = i;
      for (auto it = o.begin(); it != o.end(); ++it) {
        JsonPath::Scope at(path_, it.key());
        const Json& x = it.value();
        if (it.key() == "path") {
          if (!x.is_string()) return reader_.Expected("a path from the instance's root (\"Child/Grandchild\")", x);
          ov.path = x.get<std::string>();
        } else if (it.key() == "component") {
          if (!ReadType(x, ov.type)) return false;
        } else if (it.key() == "index") {
          // The range is tested in 64 bits before the value is narrowed to int: 4294967296 could
          // otherwise turn into index 0. The highest index accepted is 1000.
          if (!x.is_number_integer() || x.get<int64_t>() < 0 || x.get<int64_t>() > 1000)
            return reader_.Expected("a component index from 0", x);
          ov.index = x.get<int>();
        } else if (it.key() == "fields") {
          ov.fields = &x;
        } else if (it.key() == "active" || it.key() == "enabled") {
          if (!x.is_boolean()) return reader_.Expected("true or false", x);
          (it.key() == "active" ? ov.active : ov.enabled) = x.get<bool>();
        } else if (it.key() == "position" || it.key() == "rotation" || it.key() == "scale") {
          Vector3 p;
          if (!FieldCodec<Vector3>::Read(x, p, reader_)) return false;
          (it.key() == "position" ? ov.position : it.key() == "rotation" ? ov.rotation : ov.scale) = p;
        } else {
          return reader_.Fail("unknown member " + Quoted(it.key()) + " of an override; its members are " +
                              kOverrideMembers);
        }
      }
      // The component type is what knows how to check the fields, so CheckOverride could do
      // nothing with fields alone.
      if (ov.fields && !ov.type) return reader_.Fail("an override with \"fields\" needs a \"component\"");
      if (ov.enabled && !ov.type) return reader_.Fail("an override with \"enabled\" needs a \"component\"");
      out.overrides.push_back(std::move(ov));
    }
    return true;
  }

  // Second pass, once every node exists: field values and references.
  bool CheckAll() {
    // The scope spans the whole file, so the first object may refer to the last. Objects of a file
    // that instances this template are out of reach.
    NodeScope scope(t_.roots_);
    for (const Node& r : t_.roots_)
      if (!CheckNode(r, scope)) return false;
    return true;
  }

  bool Fail(std::string message) {
    checkError_ = std::move(message);
    return false;
  }

  // Visits only what this file wrote: its nodes, their components and overrides. Components that
  // come from an instanced template belong to that template's own check.
  bool CheckNode(const Node& n, NodeScope& scope) {
    for (const auto& c : n.components) {
      if (!c.fields) continue;
      JsonPath p(n.jsonPath);
      // Rebuilds the place in the file, from the node through "components" and the entry's
      // position to "fields", so that an error points at the exact value.
      JsonPath::Scope a(p, "components"), b(p, c.index), d(p, "fields");
      FieldReader r(t_.file_, p, &scope, true);
      if (!c.type->checkFields(*c.fields, r)) return Fail(r.error());
    }
    for (const auto& ov : n.overrides)
      if (!CheckOverride(n, ov, scope)) return false;
    for (const Node& c : n.children)
      if (!CheckNode(c, scope)) return false;
    return true;
  }

  bool CheckOverride(const Node& n, const Template::Override& ov, NodeScope& scope) {
    JsonPath p(n.jsonPath);
    JsonPath::Scope a(p, "overrides"), b(p, ov.at);
    FieldReader r(t_.file_, p, &scope, true);
    std::string why;
    // Starts at the instance itself, so an empty path means its root. The walk covers the
    // template's children and those the instance adds.
    const Node* target = Walk(n, ov.path, n.name, why);
    if (!target) {
      JsonPath::Scope c(p, "path");
      r.Fail(why);
      return Fail(r.error());
    }
    // An override of only active state or transform needs no more than an existing target.
    if (!ov.type) return true;
    int count = 0;
    // Counts exact type matches, whereas a reference leaves that decision to its matcher.
    // Components the instance adds count too, after the template's.
    ForEachComponent(*target, [&](const Template::ComponentEntry& c) { count += c.type == ov.type; });
    if (ov.index >= count) {
      JsonPath::Scope c(p, "component");
      std::string where = ov.path.empty() ? n.name : n.name + "/" + ov.path;
      r.Fail("object " + Quoted(where) + " has " + (count ? std::to_string(count) : std::string("no")) + " " +
             ov.type->name + (count ? ", no index " + std::to_string(ov.index) : std::string()));
      return Fail(r.error());
    }
    if (!ov.fields) return true;
    JsonPath::Scope c(p, "fields");
    // The reader holds this file's scope, so a reference inside overridden fields names an object
    // by its path in this file, not in the template's.
    if (!ov.type->checkFields(*ov.fields, r)) return Fail(r.error());
    return true;
  }

  static constexpr int kMaxDepth = 100;

  Template& t_;
  // Declared before reader_, which is constructed with it; members are initialized in declaration
  // order.
  JsonPath path_;
  FieldReader reader_;
  std::string checkError_;
  int depth_ = 0;
};

bool Template::Parse(const std::string& file, std::string_view text, Json& out, std::string& error) {
  try {
    // If parsing throws, the assignment does not happen and out keeps its old value.
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    if (size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    error = file + ": not valid JSON: " + what;
    return false;
  }
}

std::shared_ptr<const Template> Template::Compile(Kind kind, std::string assetPath, std::string file, Json doc,
                                                  std::string& error) {
  std::shared_ptr<Template> t(new Template());
  t->kind_ = kind;
  t->assetPath_ = std::move(assetPath);
  t->file_ = std::move(file);
  t->doc_ = std::move(doc);  // before the nodes point into it
  // The constructor hands the template's file name to its reader and Run reads kind, path and
  // document, so all four are set first.
  TemplateCompiler compiler(*t);
  // A failed compile drops the half-built tree; callers get either a fully checked template or
  // nullptr with the error set.
  if (!compiler.Run(error)) return nullptr;
  return t;
}

}  // namespace rs
