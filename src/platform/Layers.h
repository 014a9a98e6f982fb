#pragma once
// Names of the 32 object layers. Files may give a layer by number or by name;
// physics masks use the numbers.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rs {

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
  /// Back to the built-in names only.
  static void Reset();
  /// Bit mask of the named layers; unknown names are left out.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace rs
