/*
 * Maps layer names to numbers through one table shared by the whole process. Lookups and changes
 * take the table's lock before touching it, so they may come from different threads. GetMask has
 * no lock of its own: it locks name by name through NameToLayer.
 */
#include "platform/Layers.h"

#include <array>
#include <mutex>

namespace rs {
namespace {
struct LayerTable {
  std::mutex mutex;  // files may be checked on the background loading thread
  std::array<std::string, Layers::kCount> names{};
  LayerTable() { SetBuiltIn(); }
  void SetBuiltIn() {
    names = {};
    // The engine's built-in layers; the game names its own from 8 up.
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
};
LayerTable& Table() {
  static LayerTable t;
  return t;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold an empty string, so with the built-in names an empty search would otherwise
  // match layer 3.
  if (name.empty()) return -1;
  LayerTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (int i = 0; i < kCount; ++i)
    if (t.names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  LayerTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.names[layer];
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  LayerTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.names[layer] = std::move(name);
  return true;
}

void Layers::Reset() {
  LayerTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.SetBuiltIn();
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  // Water and UI, layers 4 and 5, give 16 + 32 = 48.
  return mask;
}

}  // namespace rs
