#pragma once
// A material: the look a renderer draws with. The game's named materials are
// a table in data (MaterialTable, config/materials.json); level data names
// them ("Road", "GateNegative"), code may also make unnamed ones from a colour.
// A material is a plain value: giving it to a renderer copies it, so changing
// one renderer's colour afterwards never changes another's.
//
// In files a material field is a name of the table, or null for none. A name the
// table does not have fails the file with one error line (file, JSON path, the
// names the table has).
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"

namespace rs {

struct Material {
  std::string name;            ///< its name in the table; empty for an unnamed material (or none)
  Color color = Color::white();

  /// The table's material called `name` (exact letters), or nothing.
  static std::optional<Material> Find(std::string_view name);
  /// An unnamed material of one colour.
  static Material Unnamed(Color color) { return Material{std::string(), color}; }

  /// True for a material of the table.
  bool named() const { return !name.empty(); }
  bool operator==(const Material&) const = default;
};

template <>
struct FieldCodec<Material> {
  static bool Read(const Json& j, Material& out, FieldReader& r);
  /// A named material writes its name; an unnamed one writes null (its colour is
  /// the renderer's `color`, written on its own).
  static void Write(const Material& v, Json& out, FieldWriter&);
  static void Copy(const Material& s, Material& d, FieldCopier&) { d = s; }
};

}  // namespace rs
