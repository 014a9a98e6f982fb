#pragma once
// One numbered pad of the row a cross finish throws its stickmen onto. It waits
// lowered and shrunk below the road until the multiplier manager raises it; the
// pad under the last thrown stickman flashes and its factor becomes the level's
// money multiplier.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rs {

class MeshRenderer;
class WorldText;

class Muliplier : public Component {
 public:
  static void DeclareFields(FieldList<Muliplier>& f);

  /// The pad's factor.
  float multiplier = 1.0f;
  /// Shows "x" and the factor with one decimal ("x1.4").
  Ref<WorldText> multiplierText;
  /// The pad's material.
  Material multiplierMat;
  /// The pad's pieces; the first two flash when the pad registers.
  std::vector<Ref<MeshRenderer>> cubes;

  /// Set-up: the text, and the material on every piece.
  void Awake() override;
  /// "x" and the factor with one decimal.
  static std::string Label(float factor);
};

}  // namespace rs
