/*
 * Loads the material file into a shared AssetTable and answers lookups by name from it, including
 * those made while a material field is read. ReadFile is the one parser: the table's loader and
 * the asset check both call it, so they accept the same entries and report the same errors. Each
 * JSON key becomes the name of its Material.
 */
#include "platform/render/MaterialTable.h"

#include <algorithm>

#include "platform/assets/AssetChecker.h"
#include "platform/assets/AssetTable.h"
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
using Table = AssetTable<Material>;

Table& Materials() {
  static Table table([](Table::Entries& entries, std::vector<std::string>& errors) {
    std::vector<Material> read;
    MaterialTable::ReadFile(Paths::InAssets(MaterialTable::kFile), read, errors);
    for (Material& m : read) {
      // The key is copied out first because the material itself is moved from in the next call.
      std::string name = m.name;
      entries.emplace_back(std::move(name), std::move(m));
    }
  });
  return table;
}
}  // namespace

std::optional<Material> MaterialTable::Find(std::string_view name) { return Materials().Find(name); }

void MaterialTable::Add(Material material) {
  if (!material.named()) return;
  std::string name = material.name;
  Materials().Add(std::move(name), std::move(material));
}

std::vector<std::string> MaterialTable::Names() { return Materials().Names(); }
std::vector<std::string> MaterialTable::errors() { return Materials().errors(); }
void MaterialTable::Reload() { Materials().Reload(); }

void MaterialTable::ReadFile(const std::string& path, std::vector<Material>& out, std::vector<std::string>& errors) {
  Json doc;
  if (!ReadTableFile(path, doc, errors)) return;
  // The tests run left to right, so the member is looked up only in an object that has it.
  if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_object()) {
    errors.push_back(path + ": expected an object with a \"materials\" object of names to materials");
    return;
  }
  // A stray member is reported but does not stop the load: a "version" beside "materials" adds one
  // error line, and the materials are still read.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "materials")
      errors.push_back(path + ": /" + it.key() + ": unknown member; only \"materials\" is read");

  const Json& materials = doc["materials"];
  for (auto it = materials.begin(); it != materials.end(); ++it) {
    // The path starts afresh for each entry, so an error names the entry it came from.
    JsonPath at;
    JsonPath::Scope s1(at, "materials");
    JsonPath::Scope s2(at, it.key());
    FieldReader r(path, at, nullptr, false);
    // An empty name marks an unnamed material, so it cannot serve as a key.
    if (it.key().empty()) {
      r.Fail("a material needs a name");
      errors.push_back(r.error());
      continue;
    }
    // A new entry per round starts out white, so no colour carries over from the entry before.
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
  // The names are gathered only once the lookup has failed; with Gate and Road in the table the
  // message ends "its materials are Gate, Road".
  const std::vector<std::string> names = MaterialTable::Names();
  std::string known;
  for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
  return r.Fail("no material named " + Quoted(name) + " in " + MaterialTable::kFile +
                (names.empty() ? std::string(", which has no materials") : "; its materials are " + known));
}

// Null reads back as a nameless white material, so an unnamed colour does not survive this codec
// alone.
void FieldCodec<Material>::Write(const Material& v, Json& out, FieldWriter&) {
  if (v.named()) out = v.name;
  else out = nullptr;
}

// The asset checker reads the material table as the game would.
const AssetFileCheckRegistrar kMaterialsCheck{
    MaterialTable::kFile, [](const std::string& assetDir, std::vector<std::string>& errors) {
      // The list is thrown away: only the errors count here, and the shared table is not touched.
      std::vector<Material> materials;
      MaterialTable::ReadFile(assetDir + "/" + MaterialTable::kFile, materials, errors);
    }};

}  // namespace rs
