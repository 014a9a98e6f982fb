/*
 * Keeps the names and collision masks of 32 layers in one process-wide table and fills it from a
 * JSON configuration file. Nearly every query or change goes through WithTable, which locks the
 * table and first applies the asset directory's file if that directory's file has not been applied
 * yet. ApplyFile puts the built-in table in place, then lets ConfigParser fill separate copies
 * that replace it only when the whole file is valid. Two rules hold throughout: masks are
 * symmetric between layers, and the version grows when the table is replaced or changed. The mutex
 * is not recursive, so code running inside WithTable must not call back into the locking Layers
 * methods.
 */
#include "platform/assets/Layers.h"

#include <array>
#include <mutex>

#include "platform/assets/AssetChecker.h"
#include "platform/assets/FieldReader.h"
#include "platform/core/Json.h"
#include "platform/core/JsonPath.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/TextFile.h"

namespace rs {
namespace {

// Relative to an asset directory; WithTable and the asset check both append it to theirs.
constexpr const char* kConfigFile = "config/physics.json";

using Names = std::array<std::string, Layers::kCount>;
using Masks = std::array<uint32_t, Layers::kCount>;

// The engine's built-in layers; the game names its own from 8 up.
// A layer in a file: a number 0..31 or one of `names`; -1 otherwise.
int LayerIn(const Json& v, const Names& names) {
  // Only JSON integers count as numbers, so 8 is accepted while 8.0 and 32 both end in -1.
  if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < Layers::kCount)
    return static_cast<int>(v.get<int64_t>());
  // Unnamed layers hold an empty string and are skipped, so "" in a file matches no layer. If two
  // layers share a name, the lower number wins.
  if (v.is_string())
    for (int l = 0; l < Layers::kCount; ++l)
      if (!names[l].empty() && names[l] == v.get_ref<const std::string&>()) return l;
  return -1;
}

// With only the built-in names the list reads "Default, TransparentFX, Ignore Raycast, Water, UI";
// unnamed layers are left out.
std::string ExpectedLayer(const Names& names) {
  std::string known;
  for (const std::string& n : names)
    if (!n.empty()) known += (known.empty() ? "" : ", ") + n;
  return "a layer number 0..31 or a layer name (" + known + ")";
}

Names BuiltInNames() {
  Names names{};
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

// Bit b of masks[a] is set when layers a and b interact, so all ones means that every pair does.
Masks AllInteract() {
  Masks masks;
  masks.fill(~0u);
  return masks;
}

struct LayerTable {
  std::mutex mutex;  // files may be checked on the background loading thread
  Names names = BuiltInNames();
  Masks masks = AllInteract();
  // The first use applies the configuration and raises this, so version() first returns 2 if
  // nothing touched the table before.
  uint32_t version = 1;
  bool configRead = false;  // configDir's file has been applied
  std::string configDir;
};

// A function-local static is built on the first call, so the table is ready even when another
// file's static initializer asks for it.
LayerTable& Table() {
  static LayerTable t;
  return t;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::kCount; }

// ---------------------------------------------------------------- the configuration file

class ConfigParser {
 public:
  ConfigParser(const std::string& file, Names& names, Masks& masks)
      : reader_(file, path_, nullptr, false), names_(names), masks_(masks) {}

  bool Parse(const Json& j) {
    if (!j.is_object()) return reader_.Expected("an object with \"layers\" and \"ignoreCollisions\"", j);
    // Points into `j`, which outlives the call. Holding the pairs back lets them use names from
    // "layers" whichever member comes first in the file.
    const Json* ignore = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
      JsonPath::Scope at(path_, it.key());
      if (it.key() == "layers") {
        if (!ReadLayers(it.value())) return false;
      } else if (it.key() == "ignoreCollisions") {
        ignore = &it.value();  // read after the names, which it may use
      } else {
        return reader_.Fail("unknown member \"" + it.key() + "\"; the members are layers, ignoreCollisions");
      }
    }
    if (!ignore) return true;
    JsonPath::Scope at(path_, "ignoreCollisions");
    return ReadIgnored(*ignore);
  }

  const std::string& error() const { return reader_.error(); }

 private:
  bool ReadLayers(const Json& v) {
    if (!v.is_object()) return reader_.Expected("an object of layer numbers to layer names", v);
    const Names builtIn = BuiltInNames();
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& key = it.key();
      JsonPath::Scope at(path_, key);
      int layer = -1;
      // At most two digits reach std::stoi, so it can neither throw nor overflow. "07" gives 7,
      // "32" gives 32 and fails the range check, and "-1" or "abc" stays -1.
      if (!key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos)
        layer = std::stoi(key);
      if (!ValidLayer(layer)) return reader_.Fail("\"" + key + "\" is no layer number 0..31");
      // Only layers that carry a built-in name are refused, so 3, 6 and 7 can be named here as
      // well.
      if (!builtIn[layer].empty())
        return reader_.Fail("layer " + key + " is built in (\"" + builtIn[layer] + "\")");
      const Json& name = it.value();
      if (!name.is_string() || name.get_ref<const std::string&>().empty())
        return reader_.Expected("a layer name (a non-empty string)", name);
      const std::string& text = name.get_ref<const std::string&>();
      // names_ starts with the built-in names, so giving layer 9 the name "Water" fails because
      // layer 4 has it. Unique names keep the lookup by name unambiguous.
      for (int other = 0; other < Layers::kCount; ++other)
        if (other != layer && names_[other] == text)
          return reader_.Fail("the name \"" + text + "\" is layer " + std::to_string(other) + " already");
      names_[layer] = text;
    }
    return true;
  }

  bool ReadIgnored(const Json& v) {
    if (!v.is_array()) return reader_.Expected("an array of layer pairs [a, b]", v);
    for (size_t i = 0; i < v.size(); ++i) {
      JsonPath::Scope at(path_, i);
      const Json& pair = v[i];
      if (!pair.is_array() || pair.size() != 2) return reader_.Expected("a layer pair [a, b]", pair);
      int layers[2];
      for (size_t k = 0; k < 2; ++k) {
        JsonPath::Scope side(path_, k);
        if (!ReadLayer(pair[k], layers[k])) return false;
      }
      // Both directions are cleared to keep the matrix symmetric: [8, 9] clears bit 9 of masks_[8]
      // and bit 8 of masks_[9]. A pair such as [8, 8] clears one bit and stops a layer from
      // colliding with itself.
      masks_[layers[0]] &= ~(1u << layers[1]);
      masks_[layers[1]] &= ~(1u << layers[0]);
    }
    return true;
  }

  bool ReadLayer(const Json& v, int& out) {
    out = LayerIn(v, names_);
    return out >= 0 || reader_.Expected(ExpectedLayer(names_), v);
  }

  // Declared before reader_ because members are built in declaration order and reader_ is
  // constructed with it.
  JsonPath path_;
  FieldReader reader_;
  Names& names_;
  Masks& masks_;
};

// Missing is an ordinary state that goes unlogged, while Bad is logged or reported by the asset
// check.
enum class FileState { Applied, Missing, Bad };

// Reads `file` into the table, or puts the built-in table in place when it is missing
// or bad (the reason goes to `error`). The table's lock is held.
FileState ApplyFile(LayerTable& t, const std::string& file, std::string& error) {
  // The built-in table goes in first, so each early return below leaves a complete table and
  // nothing from the previous file.
  t.names = BuiltInNames();
  t.masks = AllInteract();
  ++t.version;
  std::string text;
  if (!ReadTextFile(file, text)) {
    error = file + ": cannot read the file";
    return FileState::Missing;
  }
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::parse_error& e) {
    error = file + ": not valid JSON: " + e.what();
    return FileState::Bad;
  }
  // The parser writes to copies. A file that fails at its last pair has already changed some of
  // them, and none of that reaches the table.
  Names names = BuiltInNames();
  Masks masks = AllInteract();
  ConfigParser parser(file, names, masks);
  if (!parser.Parse(j)) {
    error = parser.error();
    return FileState::Bad;
  }
  t.names = std::move(names);
  t.masks = masks;
  return FileState::Applied;
}

// Runs `fn` on the table once it matches the current asset directory's configuration.
// A bad configuration file is logged after the lock is released.
template <class Fn>
auto WithTable(Fn&& fn) {
  LayerTable& t = Table();
  std::string logLine;
  // Locals are destroyed in reverse order: the lock declared below is released first, then this
  // logs, and logLine, declared above, is still alive.
  struct LogAfter {
    std::string& line;
    ~LogAfter() {
      if (!line.empty()) Log::Error(line + "; the built-in layers apply");
    }
  } logAfter{logLine};
  std::lock_guard<std::mutex> lock(t.mutex);
  const std::string& dir = Paths::AssetDir();
  if (!t.configRead || t.configDir != dir) {
    // Set before the file is applied, so a missing or bad file is not read again on each call.
    t.configRead = true;
    t.configDir = dir;
    std::string error;
    if (ApplyFile(t, dir + "/" + kConfigFile, error) == FileState::Bad) logLine = error;
  }
  return fn(t);
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  return WithTable([&](LayerTable& t) {
    for (int i = 0; i < kCount; ++i)
      if (t.names[i] == name) return i;
    return -1;
  });
}

int Layers::FromJson(const Json& v) {
  return WithTable([&](LayerTable& t) { return LayerIn(v, t.names); });
}

std::string Layers::ExpectedInFiles() {
  return WithTable([&](LayerTable& t) { return ExpectedLayer(t.names); });
}

std::string Layers::LayerToName(int layer) {
  if (!ValidLayer(layer)) return {};
  return WithTable([&](LayerTable& t) { return t.names[layer]; });
}

// The configuration is applied before the name is set, so a name defined at start-up lies on top
// of the file's. Duplicates are not checked here.
bool Layers::Define(int layer, std::string name) {
  if (!ValidLayer(layer)) return false;
  return WithTable([&](LayerTable& t) {
    t.names[layer] = std::move(name);
    ++t.version;
    return true;
  });
}

void Layers::Reset() {
  LayerTable& t = Table();
  // Locks directly instead of using WithTable, which could read the configuration only for it to
  // be thrown away. Clearing configRead leaves that reading to the next use.
  std::lock_guard<std::mutex> lock(t.mutex);
  t.names = BuiltInNames();
  t.masks = AllInteract();
  ++t.version;
  t.configRead = false;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // NameToLayer takes the lock for each name, so none may be held here. {"Default", "UI"} gives
  // bits 0 and 5, which is 33.
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

bool Layers::GetIgnoreCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  // Looking at one direction is enough, since each change to the matrix writes both.
  return WithTable([&](LayerTable& t) { return (t.masks[a] & (1u << b)) == 0; });
}

void Layers::IgnoreCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  WithTable([&](LayerTable& t) {
    // Compared afterwards so that repeating a setting leaves the version alone and systems caching
    // masks need not rebuild.
    const Masks before = t.masks;
    if (ignore) {
      t.masks[a] &= ~(1u << b);
      t.masks[b] &= ~(1u << a);
    } else {
      t.masks[a] |= 1u << b;
      t.masks[b] |= 1u << a;
    }
    if (t.masks != before) ++t.version;
    return 0;
  });
}

uint32_t Layers::CollisionMask(int layer) {
  if (!ValidLayer(layer)) return 0;
  return WithTable([&](LayerTable& t) { return t.masks[layer]; });
}

uint32_t Layers::version() {
  return WithTable([](LayerTable& t) { return t.version; });
}

bool Layers::LoadConfig(const std::string& path, std::string* error) {
  std::string why;
  // WithTable may first apply the directory's own file; `path` then replaces that result entirely.
  // The reason is carried out in `why`, so logging happens after the lock is released.
  FileState state = WithTable([&](LayerTable& t) {
    t.configRead = true;  // this file stands until the asset directory changes
    t.configDir = Paths::AssetDir();
    return ApplyFile(t, path, why);
  });
  if (state == FileState::Bad) Log::Error(why + "; the built-in layers apply");
  if (error) *error = state == FileState::Applied ? std::string() : why;
  return state == FileState::Applied;
}

// The asset checker reads the layer configuration as the game would, into a
// table of its own (the game's layers stay as they are).
const AssetFileCheckRegistrar kPhysicsConfigCheck{
    kConfigFile, [](const std::string& assetDir, std::vector<std::string>& errors) {
      // A local table that no other thread can see, so its mutex is not taken. A missing file is
      // no error here, since the built-in layers then apply.
      LayerTable scratch;
      std::string error;
      if (ApplyFile(scratch, assetDir + "/" + kConfigFile, error) == FileState::Bad) errors.push_back(error);
    }};

}  // namespace rs
