/*
 * Turns asset files into shared, immutable templates, and templates or live objects into new
 * object trees. Loading runs through the path check, a process-wide cache, reading, parsing and
 * compiling. Building makes a file's objects first and reads their fields afterwards, because a
 * field may refer to an object further on; cloning copies fields in a second pass for the same
 * reason. Trees are put together inside a construction scope, rolled back on failure, and woken
 * only once they are wired. ToJson goes the other way, from live objects to JSON.
 */
#include "platform/assets/Assets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <span>
#include <unordered_map>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/FieldCopier.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/FieldWriter.h"
#include "platform/assets/Layers.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/scene/SceneGraph.h"

namespace rs {
namespace {

using Node = Template::Node;

// ---------------------------------------------------------------- cache

struct CacheEntry {
  // Null when the load failed. Failures are cached too, so a bad file is not read again until
  // ClearCache.
  std::shared_ptr<const Template> file;
  std::string error;  // why it could not be loaded
};

struct Cache {
  std::mutex mutex;  // background scene loads compile on their own thread
  std::unordered_map<std::string, CacheEntry> entries;
};

// Constructed on first use; the language makes that initialization thread-safe.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Looks up under the lock, compiles without it, then locks again to store. Two threads may compile
// the same file at once; emplace keeps the entry that came first and both return the stored one,
// so they share a single Template.
std::shared_ptr<const Template> LoadCached(Template::Kind kind, const std::string& assetPath, std::string& error,
                                           const std::function<void(float)>& progress) {
  const std::string file = Assets::FileOf(assetPath);
  // The kind is part of the key, so one file loaded both as a scene and as a template has two
  // entries.
  const std::string key = (kind == Template::Kind::Scene ? "scene:" : "template:") + file;
  Cache& cache = TheCache();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (auto it = cache.entries.find(key); it != cache.entries.end()) {
      // A hit on a failed entry hands back its message with a null file; a hit on a good one
      // empties the caller's error.
      error = it->second.error;
      if (progress) progress(1);
      return it->second.file;
    }
  }
  // Compiled without the lock: nested templates load through here too.
  CacheEntry entry;
  // Holding the mutex here would make a nested load lock it a second time on the same thread,
  // which std::mutex does not allow.
  entry.file = Assets::LoadFile(kind, file, assetPath, entry.error, progress);
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto [it, added] = cache.entries.emplace(key, std::move(entry));  // another thread may have been first
  error = it->second.error;
  return it->second.file;
}

std::string ReadError(const std::string& file, const std::string& why) {
  return file + ": cannot read the file (" + why + ")";
}

// Reads in 64 KiB pieces. The file size serves only to reserve memory and to report progress; when
// it is unknown or zero the read still works, without progress calls.
bool ReadWholeFile(const std::string& file, std::string& out, std::string& error,
                   const std::function<void(float)>& progress) {
  std::error_code ec;
  // On some platforms fopen accepts a directory and only the read fails, so this is caught first.
  // A missing file passes the test and gets its message from fopen's errno.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
    error = ReadError(file, "not a regular file");
    return false;
  }
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    error = ReadError(file, std::strerror(errno));
    return false;
  }
  const auto size = std::filesystem::file_size(file, ec);
  out.clear();
  if (!ec) out.reserve(size);
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    out.append(buf, n);
    // After the first 64 KiB of a 256 KiB file this reports 0.25.
    if (progress && !ec && size > 0) progress(static_cast<float>(out.size()) / static_cast<float>(size));
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and has
  // to be asked before the file is closed.
  const bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) {
    error = ReadError(file, "read error");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- building

GameObject* FindChildNamed(const GameObject& parent, std::string_view name) {
  for (Transform* c : parent.transform().children())
    if (c->gameObject().name() == name) return &c->gameObject();
  return nullptr;
}

// Walks `path` down from `start` (first match among siblings, as the check made names unique).
GameObject* WalkLive(GameObject* start, std::string_view path) {
  // For "Arm/Hand" the first step finds "Arm", remove_prefix leaves "Hand", and the missing slash
  // ends the loop after the second step. An empty path returns start itself, and a name that is
  // not found ends the walk with nullptr.
  GameObject* cur = start;
  while (cur && !path.empty()) {
    size_t slash = path.find('/');
    cur = FindChildNamed(*cur, path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur;
}

// References while a file is built: paths are looked up among the objects built from it.
class LiveScope final : public ReferenceScope {
 public:
  explicit LiveScope(std::span<GameObject* const> roots) : roots_(roots) {}

  // The first part of the path names a root and the rest is walked below it. The first root of
  // that name decides: if the rest is not found under it, no later root is tried.
  GameObject* Resolve(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_)
      if (r->name() == first) return slash == std::string_view::npos ? r : WalkLive(r, path.substr(slash + 1));
    return nullptr;
  }

  bool FindObject(std::string_view path, GameObject*& out, std::string& why) override {
    out = Resolve(path);
    if (!out) why = "no such object";
    return out != nullptr;
  }

  bool FindComponent(std::string_view path, int index, const ComponentMatcher& matcher, Component*& out,
                     std::string& why) override {
    out = nullptr;
    GameObject* go = Resolve(path);
    if (!go) {
      why = "no such object";
      return false;
    }
    // index counts only live components that the matcher accepts, because index-- is evaluated
    // after the other two tests pass. With index 1 the first match lowers it to 0 and the second
    // is returned.
    for (const auto& c : go->components())
      if (c->IsAlive() && matcher.accepts(*c) && index-- == 0) {
        out = c.get();
        return true;
      }
    why = "object " + Quoted(path) + " has no " + matcher.typeName() + " at that index";
    return false;
  }

 private:
  // Not owned: the vector behind it must not grow while the scope is in use.
  std::span<GameObject* const> roots_;
};

// Builds the objects of compiled files. Every object made is remembered so that a
// failed build can take the whole partial tree away again.
class TreeBuilder {
 public:
  explicit TreeBuilder(SceneGraph& world) : world_(world) {}

  /// Builds the roots of `t` under `parent` (nullptr: as world roots), appended to
  /// `roots`, then reads their fields.
  bool BuildFile(const Template& t, Transform* parent, std::vector<GameObject*>& roots) {
    // A file's pending work sits at the end of the builder's lists, after that of the
    // files it is nested in, and is taken off again when the file is wired: nested
    // templates (a weapon's sixty stickmen) need no lists of their own.
    const size_t fieldsFrom = fields_.size(), overridesFrom = overrides_.size(), rootsFrom = roots.size();
    const bool ok = BuildAndWire(t, parent, roots, fieldsFrom, overridesFrom, rootsFrom);
    // Cut back after a failure as well. What lies before these sizes belongs to the enclosing
    // files, which wire it once their own objects are made.
    fields_.resize(fieldsFrom);
    overrides_.resize(overridesFrom);
    return ok;
  }

  /// Takes away everything built so far.
  void Rollback() {
    // Held as Refs because destroying a parent takes its children along; their Refs then read
    // empty and are skipped.
    for (auto& ref : made_)
      if (GameObject* go = ref.Get()) world_.DestroyImmediate(go);
    made_.clear();
  }

  const std::string& error() const { return error_; }

 private:
  // A component whose fields wait to be read. The entry and the node are borrowed from the
  // template, which has to outlive the build.
  struct PendingFields {
    Component* component;
    const Template::ComponentEntry* entry;
    const Node* node;
  };
  // An override waiting for the fields to be read; root is the instance's root object, where the
  // override's path starts.
  struct PendingOverride {
    GameObject* root;
    const Template::Override* override;
    const Node* node;
  };

  bool BuildAndWire(const Template& t, Transform* parent, std::vector<GameObject*>& roots, size_t fieldsFrom,
                    size_t overridesFrom, size_t rootsFrom) {
    // Three passes: make the objects, read the component fields, apply the overrides. A field can
    // refer to an object further on in the file only because the first pass is complete by then.
    for (const Node& n : t.roots()) {
      GameObject* go = BuildNode(n, parent);
      if (!go) return false;
      roots.push_back(go);
    }
    // Nothing is built while the fields are read, so the lists stay where they are.
    LiveScope scope(std::span<GameObject* const>(roots).subspan(rootsFrom));
    // Starts at this file's own entries, and the scope covers only this file's roots, so a path in
    // a nested template is resolved among that template's objects and not in the file around it.
    for (size_t i = fieldsFrom; i < fields_.size(); ++i) {
      const PendingFields& p = fields_[i];
      JsonPath& path = Path(p.node->jsonPath);
      // Named variables, so that the added path parts last until the fields are read; messages
      // then point at the node's place followed by components, the entry's index and fields.
      JsonPath::Scope a(path, "components"), b(path, p.entry->index), c(path, "fields");
      FieldReader r(t.file(), path, &scope, false);
      if (!p.entry->type->readFields(*p.component, *p.entry->fields, r)) return Fail(r.error());
    }
    for (size_t i = overridesFrom; i < overrides_.size(); ++i)
      if (!ApplyOverride(t, overrides_[i], scope)) return false;
    return true;
  }

  // Keeps the first message, the one nearest the cause, and returns false so that callers can pass
  // it straight on.
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  // The one path every field read of this build uses, started at a node's place.
  JsonPath& Path(std::string_view nodePath) {
    // Each call rewrites the same object, so a path obtained earlier must not be used after the
    // next call.
    path_.Reset(nodePath);
    return path_;
  }

  // Makes a node with its whole subtree, or returns nullptr on failure. An instance is built and
  // wired from its own file first, so the settings that follow replace what that file gave its
  // root.
  GameObject* BuildNode(const Node& n, Transform* parent) {
    GameObject* go;
    if (n.instanceOf) {
      // instanceRoots_ works as a stack: deeper instances push above `at`, and each level cuts it
      // back to where it began. The nested file's first root stands for the node.
      const size_t at = instanceRoots_.size();
      const bool built = BuildFile(*n.instanceOf, parent, instanceRoots_);
      go = built ? instanceRoots_[at] : nullptr;
      instanceRoots_.resize(at);
      if (!go) return nullptr;
      if (go->name() != n.name) go->SetName(n.name);
    } else {
      go = world_.CreateObject(n.name, parent);
      // Only objects created here are recorded; those of an instance were recorded by the nested
      // BuildNode calls.
      made_.emplace_back(go);
    }
    // Unset values are left alone, so an instance keeps the tag, layer and pose parts of its own
    // file unless the node gives them. A node with only a position changes neither rotation nor
    // scale.
    if (n.tag) go->SetTag(*n.tag);
    if (n.layer) go->SetLayer(*n.layer);
    if (n.position || n.rotation || n.scale) {
      Transform& tr = go->transform();
      tr.SetLocalPose(n.position ? *n.position : tr.localPosition(),
                      n.rotation ? Quaternion::Euler(*n.rotation) : tr.localRotation(),
                      n.scale ? *n.scale : tr.localScale());
    }
    for (const auto& c : n.components) {
      Component* added = go->AddComponent(c.type->create());
      if (!c.enabled) added->SetEnabled(false);
      if (c.fields) fields_.push_back({added, &c, &n});
    }
    for (const Node& child : n.children)
      if (!BuildNode(child, &go->transform())) return nullptr;
    // Queued after the children, so overrides of instances deeper in this file are applied
    // earlier. Where an outer and an inner override set the same thing, the outer one comes last
    // and wins.
    for (const auto& ov : n.overrides) overrides_.push_back({go, &ov, &n});
    if (n.active) go->SetActive(*n.active);
    return go;
  }

  // Finds the target by its path below the instance's root, an empty path being the root itself,
  // then applies the object's settings, and last those of one component chosen by type and index.
  bool ApplyOverride(const Template& t, const PendingOverride& p, LiveScope& scope) {
    const Template::Override& ov = *p.override;
    JsonPath& path = Path(p.node->jsonPath);
    JsonPath::Scope a(path, "overrides"), b(path, ov.at);
    // Made before the target is looked up, so that a wrong target is reported with the same file
    // and JSON place as a wrong field.
    FieldReader r(t.file(), path, &scope, false);
    GameObject* target = WalkLive(p.root, ov.path);
    if (!target) {
      r.Fail("no object " + Quoted(ov.path) + " in the instance");
      return Fail(r.error());
    }
    if (ov.active) target->SetActive(*ov.active);
    if (ov.position || ov.rotation || ov.scale) {
      Transform& tr = target->transform();
      tr.SetLocalPose(ov.position ? *ov.position : tr.localPosition(),
                      ov.rotation ? Quaternion::Euler(*ov.rotation) : tr.localRotation(),
                      ov.scale ? *ov.scale : tr.localScale());
    }
    // Nothing is left to do when the override names no component, or names one without changing
    // it.
    if (!ov.type || (!ov.fields && !ov.enabled)) return true;
    Component* component = nullptr;
    int index = ov.index;
    // Matches the exact dynamic type, so a component of a derived type does not count. The index
    // runs over live components of that type, 0 being the first.
    for (const auto& c : target->components())
      if (c->IsAlive() && std::type_index(typeid(*c)) == ov.type->type && index-- == 0) {
        component = c.get();
        break;
      }
    if (!component) {
      r.Fail("object " + Quoted(target->name()) + " has no " + ov.type->name + " at that index");
      return Fail(r.error());
    }
    if (ov.enabled) component->SetEnabled(*ov.enabled);
    if (!ov.fields) return true;
    JsonPath::Scope c(path, "fields");
    if (!ov.type->readFields(*component, *ov.fields, r)) return Fail(r.error());
    return true;
  }

  SceneGraph& world_;
  std::vector<Ref<GameObject>> made_;
  std::string error_;
  JsonPath path_;
  // Pending work of the files being built, innermost file last (see BuildFile).
  std::vector<PendingFields> fields_;
  std::vector<PendingOverride> overrides_;
  std::vector<GameObject*> instanceRoots_;
};

// ---------------------------------------------------------------- cloning

class Cloner {
 public:
  explicit Cloner(SceneGraph& world) : world_(world) {}

  GameObject* Clone(const GameObject& original, Transform* parent) {
    // CloneNode makes every object and component and records which copy belongs to which original.
    // The fields are copied only afterwards, when the map is complete, so that a reference to any
    // part of the tree can be led to its copy.
    GameObject* root = CloneNode(original, parent);
    if (!root) return nullptr;
    FieldCopier copier(clones_);
    for (const auto& [from, to] : components_) from.type->copyFields(*from.source, *to, copier);
    return root;
  }

  void Rollback() {
    for (auto& ref : made_)
      if (GameObject* go = ref.Get()) world_.DestroyImmediate(go);
  }

  const std::string& error() const { return error_; }

 private:
  // The type found in the first pass is kept with the component, so the second pass needs no
  // registry lookup.
  struct Source {
    const Component* source;
    const ComponentType* type;
  };

  GameObject* CloneNode(const GameObject& src, Transform* parent) {
    GameObject* go = world_.CreateObject(src.name(), parent);
    made_.emplace_back(go);
    clones_.emplace(&src, go);
    go->SetTag(src.tag());
    go->SetLayer(src.layer());
    const Transform& st = src.transform();
    go->transform().SetLocalPose(st.localPosition(), st.localRotation(), st.localScale());
    for (const auto& c : src.components()) {
      // A destroyed component can still be in the list; it gets no copy.
      if (!c->IsAlive()) continue;
      const ComponentType* type = ComponentRegistry::Instance().TypeOf(*c);
      // Without a registered type there is no way to create or copy the component, and the whole
      // clone fails instead of coming out incomplete. WriteNode, in contrast, counts such
      // components and goes on.
      if (!type) {
        error_ = "cannot clone " + Quoted(src.name()) + ": its component " + detail::DemangledName(typeid(*c)) +
                 " is not a registered component type";
        return nullptr;
      }
      Component* copy = go->AddComponent(type->create());
      if (!c->enabled()) copy->SetEnabled(false);
      clones_.emplace(c.get(), copy);
      components_.push_back({Source{c.get(), type}, copy});
    }
    for (Transform* child : st.children())
      if (!CloneNode(child->gameObject(), &go->transform())) return nullptr;
    // Looks at the object's own flag and not at the state inherited from its parents, so the copy
    // of an active object below an inactive parent is itself active.
    if (!src.activeSelf()) go->SetActive(false);
    return go;
  }

  SceneGraph& world_;
  // Original to copy, for objects and components alike. The keys are plain addresses, so the
  // originals have to stay alive until the fields are copied.
  std::unordered_map<const Object*, Object*> clones_;
  std::vector<std::pair<Source, Component*>> components_;
  std::vector<Ref<GameObject>> made_;
  std::string error_;
};

// ---------------------------------------------------------------- writing

class TreeNamer final : public ReferenceNamer {
 public:
  explicit TreeNamer(const GameObject& root) : root_(root) {}
  // Climbs from the object to the root collecting names, then joins them in reverse: Hand below
  // Arm below the root Body gives "Body/Arm/Hand". The root's name leads, as in the paths
  // LiveScope resolves. Reaching the top without meeting the root means the object is outside the
  // tree; the result is then false and out is unchanged.
  bool PathOf(const GameObject& object, std::string& out) const override {
    std::vector<const std::string*> names;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
      names.push_back(&t->gameObject().name());
      if (&t->gameObject() == &root_) {
        out.clear();
        for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + **it;
        return true;
      }
    }
    return false;
  }

 private:
  const GameObject& root_;
};

// Writes x, y, z in the order used for position, rotation and scale.
Json WriteFloats3(Vector3 v) {
  return Json::array({JsonRecord::Float(v.x), JsonRecord::Float(v.y), JsonRecord::Float(v.z)});
}

// Writes a node and its subtree, leaving out whatever has its plain value: tag "Untagged", layer
// 0, active, zero position, identity rotation, unit scale, enabled components and empty lists.
Json WriteNode(const GameObject& go, FieldWriter& w, int& skipped) {
  Json j = Json::object();
  j["name"] = go.name();
  if (go.tag() != "Untagged") j["tag"] = go.tag();
  if (go.layer() != 0) {
    // A layer is written by name where it has one, and by number otherwise.
    const std::string name = Layers::LayerToName(go.layer());
    if (name.empty()) j["layer"] = go.layer();
    else j["layer"] = name;
  }
  if (!go.activeSelf()) j["active"] = false;
  const Transform& t = go.transform();
  if (t.localPosition() != Vector3::zero()) j["position"] = WriteFloats3(t.localPosition());
  // Written as Euler angles because BuildNode turns a node's rotation back with Quaternion::Euler.
  if (t.localRotation() != Quaternion::identity()) j["rotation"] = WriteFloats3(t.localEulerAngles());
  if (t.localScale() != Vector3::one()) j["scale"] = WriteFloats3(t.localScale());
  Json components = Json::array();
  for (const auto& c : go.components()) {
    if (!c->IsAlive()) continue;
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(*c);
    if (!type) {
      // The caller learns of components left out of the JSON through this count, which runs over
      // the whole tree.
      ++skipped;
      continue;
    }
    Json cj = Json::object();
    cj["type"] = type->name;
    if (!c->enabled()) cj["enabled"] = false;
    Json fields = Json::object();
    type->writeFields(*c, fields, w);
    if (!fields.empty()) cj["fields"] = std::move(fields);
    components.push_back(std::move(cj));
  }
  if (!components.empty()) j["components"] = std::move(components);
  Json children = Json::array();
  for (Transform* child : t.children()) children.push_back(WriteNode(child->gameObject(), w, skipped));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

// A parent's world takes precedence over the current one, since objects cannot be made under a
// parent of another world. With neither, error is set and the result is null.
SceneGraph* WorldFor(Transform* parent, std::string& error) {
  if (parent) return &parent->gameObject().world();
  if (SceneGraph::HasCurrent()) return &SceneGraph::Current();
  error = "there is no world to create objects in";
  return nullptr;
}

// Builds and wires the roots of `t` under `parent`, not woken; nothing is left behind on failure.
bool BuildTree(SceneGraph& world, const Template& t, Transform* parent, std::vector<GameObject*>& roots,
               std::string& error) {
  TreeBuilder builder(world);
  bool ok;
  {
    // The scope holds back the hooks until the caller wakes the tree. Rollback runs inside it too,
    // so a partial tree is taken away without having been woken.
    SceneGraph::ConstructionScope scope(world);
    ok = builder.BuildFile(t, parent, roots);
    if (!ok) builder.Rollback();
  }
  if (!ok) {
    // Rollback has destroyed these objects, so the pointers must not reach the caller. Clearing
    // the whole vector suits callers that pass an empty one, as both do here.
    roots.clear();
    error = builder.error();
  }
  return ok;
}

GameObject* InstantiateIn(SceneGraph& world, const Template& t, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
  if (t.kind() != Template::Kind::Template) {
    Log::Error(t.file() + ": is a scene, not a template; scenes are loaded through SceneManager");
    return nullptr;
  }
  if (parent && &parent->gameObject().world() != &world) {
    Log::Error(t.file() + ": cannot make an instance under an object of another world");
    return nullptr;
  }
  std::vector<GameObject*> roots;
  std::string error;
  if (!BuildTree(world, t, parent, roots, error)) {
    Log::Error(error);
    return nullptr;
  }
  // A template is represented by its first root, which is the object placed, woken and returned.
  GameObject* go = roots.front();
  // position and rotation are given together or not at all. They are a world pose that replaces
  // the file's, set before waking so that the first hooks already see it.
  if (position) go->transform().SetPositionAndRotation(*position, *rotation);
  // Inside a construction scope of its own the caller wakes the whole tree later.
  if (!world.constructing()) world.Wake(go);
  return go;
}

GameObject* CloneIn(const GameObject& original, Transform* parent, const Vector3* position,
                    const Quaternion* rotation) {
  // The copy is made in the original's world, whichever world is current.
  SceneGraph& world = original.world();
  if (parent && &parent->gameObject().world() != &world) {
    Log::Error("cannot clone " + Quoted(original.name()) + " under an object of another world");
    return nullptr;
  }
  Cloner cloner(world);
  GameObject* go;
  {
    SceneGraph::ConstructionScope scope(world);
    go = cloner.Clone(original, parent);
    if (!go) cloner.Rollback();
  }
  if (!go) {
    Log::Error(cloner.error());
    return nullptr;
  }
  // Without a given pose, a copy under a parent keeps the original's local pose, while a copy made
  // as a root takes its world pose and so appears in the same place. An original at local x 1
  // under an unrotated, unscaled parent at x 5 gives a root copy at x 6.
  if (position) go->transform().SetPositionAndRotation(*position, *rotation);
  else if (!parent) go->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
  if (!world.constructing()) world.Wake(go);
  return go;
}

}  // namespace

// ---------------------------------------------------------------- Assets

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view path) {
  std::string error;
  auto t = LoadTemplate(path, error);
  if (!t) Log::Error(error);
  return t;
}

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view path, std::string& error) {
  // Checked ahead of the cache, so a malformed path never gets an entry.
  if (!IsAssetPath(path)) {
    error = Quoted(path) + " is not an asset path: names under assets/ separated by '/', without \".json\", \".\" or \"..\"";
    return nullptr;
  }
  return LoadCached(Template::Kind::Template, std::string(path), error, {});
}

std::shared_ptr<const Template> Assets::LoadSceneFile(std::string_view name, std::string& error,
                                                      const std::function<void(float)>& progress) {
  const std::string path = "scenes/" + std::string(name);
  // The slash needs its own test because IsAssetPath accepts one: "a/b" would pass as
  // "scenes/a/b".
  if (name.find('/') != std::string_view::npos || !IsAssetPath(path)) {
    error = Quoted(name) + " is not a scene name";
    return nullptr;
  }
  return LoadCached(Template::Kind::Scene, path, error, progress);
}

// Loads past the cache, reading the file on each call; LoadCached is what stores the result.
std::shared_ptr<const Template> Assets::LoadFile(Template::Kind kind, const std::string& file, std::string assetPath,
                                                 std::string& error, const std::function<void(float)>& progress) {
  // Reading is most of the wait on a phone; parsing and checking share the rest.
  std::string text;
  // Maps reading onto the first 0.6 of the progress: a half-read file reports 0.3. Parsing brings
  // it to 0.8, and 1 is reported only when compiling succeeds.
  auto reading = [&](float f) {
    if (progress) progress(0.6f * f);
  };
  if (!ReadWholeFile(file, text, error, reading)) return nullptr;
  Json doc;
  if (!Template::Parse(file, text, doc, error)) return nullptr;
  if (progress) progress(0.8f);
  auto t = Template::Compile(kind, std::move(assetPath), file, std::move(doc), error);
  if (t && progress) progress(1);
  return t;
}

GameObject* Assets::Instantiate(const Template& t, Transform* parent) {
  std::string error;
  SceneGraph* world = WorldFor(parent, error);
  if (!world) {
    Log::Error(t.file() + ": " + error);
    return nullptr;
  }
  return InstantiateIn(*world, t, parent, nullptr, nullptr);
}

GameObject* Assets::Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
  std::string error;
  SceneGraph* world = WorldFor(parent, error);
  if (!world) {
    Log::Error(t.file() + ": " + error);
    return nullptr;
  }
  return InstantiateIn(*world, t, parent, &position, &rotation);
}

// The caller chooses the world here; InstantiateIn refuses a parent that belongs to another one.
GameObject* Assets::Instantiate(SceneGraph& world, const Template& t, Transform* parent) {
  return InstantiateIn(world, t, parent, nullptr, nullptr);
}

GameObject* Assets::Instantiate(const GameObject& original, Transform* parent) {
  return CloneIn(original, parent, nullptr, nullptr);
}

GameObject* Assets::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  return CloneIn(original, parent, &position, &rotation);
}

bool Assets::Build(SceneGraph& world, const Template& file, std::vector<GameObject*>* roots, bool wake,
                   std::string& error) {
  // Takes scenes as well as templates and handles all their roots. Waking starts after the last
  // root is wired, so the first hooks can rely on the whole file being there. The caller's vector
  // is replaced on success and left alone on failure.
  std::vector<GameObject*> built;
  if (!BuildTree(world, file, nullptr, built, error)) return false;
  if (wake)
    for (GameObject* go : built) world.Wake(go);
  if (roots) *roots = std::move(built);
  return true;
}

Json Assets::ToJson(const GameObject& root, int* outsideReferences, int* skippedComponents) {
  TreeNamer namer(root);
  FieldWriter writer(&namer);
  int skipped = 0;
  Json j = WriteNode(root, writer, skipped);
  // The counts grow while the nodes are written, so they are read only after WriteNode. Either
  // pointer may be null.
  if (outsideReferences) *outsideReferences = writer.outsideReferences();
  if (skippedComponents) *skippedComponents = skipped;
  return j;
}

bool Assets::IsAssetPath(std::string_view path) {
  if (path.empty() || path.find('\\') != std::string_view::npos) return false;
  // FileOf appends the extension, so "gun.json" would lead to "gun.json.json".
  if (path.size() >= 5 && path.substr(path.size() - 5) == ".json") return false;
  while (true) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // An empty part covers a leading, a doubled and a trailing slash: "/gun", "a//b" and "a/" are
    // all refused.
    if (part.empty() || part == "." || part == "..") return false;
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative and be refused as control characters.
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20) return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

std::string Assets::FileOf(std::string_view assetPath) { return Paths::InAssets(std::string(assetPath) + ".json"); }

void Assets::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  // Templates still held elsewhere live on through their shared pointers. A load already under way
  // can add its entry after this, since it compiles without the lock.
  cache.entries.clear();
}

}  // namespace rs
