#include "platform/render/MaterialTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "platform/assets/AssetChecker.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace rs {

/// One entry of the material file: what a material is made of.
struct MaterialEntry {
  Color color = Color::white();
  static void DeclareFields(FieldList<MaterialEntry>& f) { f.Add("color", &MaterialEntry::color); }
};

namespace {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
  // Material fields are checked on the scene loader's worker thread too: every
  // access to the table holds this.
  std::mutex mutex;
  bool loaded = false;
  std::string loadedFrom;  // the asset directory it was read from
  std::unordered_map<std::string, Material, NameHash, std::equal_to<>> materials;
  std::vector<std::string> errors;
};

Table& State() {
  static Table t;
  return t;
}

// The table, read for the current asset directory. Call with the mutex held.
Table& Loaded() {
  Table& t = State();
  if (t.loaded && t.loadedFrom == Paths::AssetDir()) return t;
  t.loaded = true;
  t.loadedFrom = Paths::AssetDir();
  t.materials.clear();
  t.errors.clear();
  std::vector<Material> read;
  MaterialTable::ReadFile(Paths::InAssets(MaterialTable::kFile), read, t.errors);
  for (Material& m : read) t.materials[m.name] = std::move(m);
  for (const std::string& e : t.errors) Log::Error(e);
  return t;
}

}  // namespace

std::optional<Material> MaterialTable::Find(std::string_view name) {
  std::lock_guard<std::mutex> lock(State().mutex);
  Table& t = Loaded();
  auto it = t.materials.find(name);
  if (it == t.materials.end()) return std::nullopt;
  return it->second;
}

void MaterialTable::Add(Material material) {
  if (!material.named()) return;
  std::lock_guard<std::mutex> lock(State().mutex);
  std::string name = material.name;
  Loaded().materials[std::move(name)] = std::move(material);
}

std::vector<std::string> MaterialTable::Names() {
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    for (const auto& [name, m] : Loaded().materials) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> MaterialTable::errors() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return Loaded().errors;
}

void MaterialTable::Reload() {
  Table& t = State();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.loaded = false;
  t.materials.clear();
  t.errors.clear();
}

void MaterialTable::ReadFile(const std::string& path, std::vector<Material>& out, std::vector<std::string>& errors) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be opened");
    return;
  }
  Json doc;
  try {
    doc = Json::parse(in);
  } catch (const Json::exception& e) {
    errors.push_back(path + ": not valid JSON: " + e.what());
    return;
  }
  if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_object()) {
    errors.push_back(path + ": expected an object with a \"materials\" object of names to materials");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "materials")
      errors.push_back(path + ": /" + it.key() + ": unknown member; only \"materials\" is read");

  const Json& materials = doc["materials"];
  for (auto it = materials.begin(); it != materials.end(); ++it) {
    JsonPath at;
    JsonPath::Scope s1(at, "materials");
    JsonPath::Scope s2(at, it.key());
    FieldReader r(path, at, nullptr, false);
    if (it.key().empty()) {
      r.Fail("a material needs a name");
      errors.push_back(r.error());
      continue;
    }
    MaterialEntry entry;
    if (!FieldsOf<MaterialEntry>().Read(it.value(), entry, r)) {
      errors.push_back(r.error() + " (material " + Quoted(it.key()) + " is left out)");
      continue;
    }
    out.push_back(Material{it.key(), entry.color});
  }
}

std::optional<Material> Material::Find(std::string_view name) { return MaterialTable::Find(name); }

bool FieldCodec<Material>::Read(const Json& j, Material& out, FieldReader& r) {
  if (j.is_null()) {
    out = Material();
    return true;
  }
  if (!j.is_string()) return r.Expected("a material's name from " + std::string(MaterialTable::kFile) + " or null", j);
  const auto& name = j.get_ref<const std::string&>();
  if (std::optional<Material> found = MaterialTable::Find(name)) {
    out = std::move(*found);
    return true;
  }
  const std::vector<std::string> names = MaterialTable::Names();
  std::string known;
  for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
  return r.Fail("no material named " + Quoted(name) + " in " + MaterialTable::kFile +
                (names.empty() ? std::string(", which has no materials") : "; its materials are " + known));
}

void FieldCodec<Material>::Write(const Material& v, Json& out, FieldWriter&) {
  if (v.named()) out = v.name;
  else out = nullptr;
}

// The asset checker reads the material table as the game would.
const AssetFileCheckRegistrar kMaterialsCheck{
    MaterialTable::kFile, [](const std::string& assetDir, std::vector<std::string>& errors) {
      std::vector<Material> materials;
      MaterialTable::ReadFile(assetDir + "/" + MaterialTable::kFile, materials, errors);
    }};

}  // namespace rs
