#pragma once
// The game's named materials, read at first use from the asset directory's
// config/materials.json (again when the asset directory changes):
//
//   {"materials": {"Road": {"color": "#DCDFE3"}, "GateNegative": {"color": [0.9, 0.2, 0.2, 0.8]}}}
//
// A bad entry is reported with one error line naming the file and the entry, and
// the rest still loads; a missing file means no materials. Every operation may be
// called from any thread (the scene loader checks material fields on its worker
// thread). Format: docs/ASSETS.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"

namespace rs {

class MaterialTable {
 public:
  /// Where the table is, under the asset directory.
  static constexpr const char* kFile = "config/materials.json";

  /// The material named `name` (exact letters), or nothing.
  static std::optional<Material> Find(std::string_view name);
  /// Adds a named material, replacing one of the same name (materials made at run
  /// time, tests); an unnamed one is ignored. Kept until the table loads again.
  static void Add(Material material);
  /// Names of every material, sorted.
  static std::vector<std::string> Names();
  /// The problems of the last load, one line each (each was also logged as an error).
  static std::vector<std::string> errors();
  /// Forgets every material, added ones included; the next use loads again.
  static void Reload();

  /// Reads a material file: good entries go to `out` in file order, each bad entry
  /// adds one line to `errors`. A missing file reads as no materials.
  static void ReadFile(const std::string& path, std::vector<Material>& out, std::vector<std::string>& errors);
};

}  // namespace rs
