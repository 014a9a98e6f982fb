#pragma once
// Names of the 32 object layers and the collision matrix between them. Files may
// give a layer by number or by name; physics masks use the numbers.
//
// The game's own names and the layer pairs that do not interact come from
// <asset dir>/config/physics.json, read on first use and read again when the
// asset directory changes (a bad file is logged once and the built-in names, with
// every pair interacting, apply; a missing file means the built-in defaults).
// Define and IgnoreCollision change the table until then. Format: docs/ASSETS.md.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace rs {

/// A set of layers as physics queries take it: bit n stands for layer n. Converts to
/// and from the plain bits, so it passes wherever a mask is asked for. A field of this
/// type reads from a file as a list of layer names or numbers (["Obstacle", 12]) or as
/// the bits themselves (a number); see docs/ASSETS.md.
struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t bits) : value(bits) {}  // implicit: a mask is its bits
  constexpr operator uint32_t() const { return value; }
  /// True when the layer (0..31) is in the set.
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
};

class Layers {
 public:
  static constexpr int kCount = 32;
  /// The layer with this name (exact letters), or -1.
  static int NameToLayer(std::string_view name);
  /// The name of a layer, empty when it has none.
  static std::string LayerToName(int layer);
  /// Names a layer (at start-up, before files are loaded); an empty name clears it.
  /// False when the layer is outside 0..31.
  static bool Define(int layer, std::string name);
  /// Back to the built-in names and an all-interacting matrix; the configuration
  /// file is read again on the next use.
  static void Reset();
  /// A layer as files give it: a number 0..31 or a defined name; -1 for anything else.
  static int FromJson(const Json& v);
  /// What a file may give for a layer, for an error line: "a layer number 0..31 or a
  /// layer name (Default, …)" with the names defined now.
  static std::string ExpectedInFiles();
  /// Bit mask of the named layers; unknown names are left out.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);

  /// True when colliders on layers a and b never touch (no contacts, no trigger events).
  /// Queries are not affected: they filter with their own masks.
  static bool GetIgnoreCollision(int a, int b);
  /// Switches contacts between two layers off (or back on); symmetric. Layers outside
  /// 0..31 are ignored.
  static void IgnoreCollision(int a, int b, bool ignore = true);
  /// Mask of the layers whose colliders interact with colliders on `layer` (0 outside 0..31).
  static uint32_t CollisionMask(int layer);
  /// Changes whenever a name or the matrix changes, so that systems caching masks can tell.
  static uint32_t version();

  /// Reads layer names and ignored pairs from a physics configuration file, replacing
  /// the table. A missing or bad file leaves the built-in table in place; false then,
  /// with the reason in `error` ("<file>: <json pointer>: <what>"), which is also logged
  /// for a bad file.
  static bool LoadConfig(const std::string& path, std::string* error = nullptr);
};

}  // namespace rs
