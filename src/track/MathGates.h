#pragma once
// A pair of gates side by side, each with a signed number: running through one
// adds or takes that many stickmen and spends the pair, so the other can no
// longer be taken. The authoring step writes each gate's value, text, material
// and owner into the level; the running game reads what it wrote.
#include <array>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rs {

class MathGate;

class MathGates : public Component {
 public:
  static void DeclareFields(FieldList<MathGates>& f);

  int leftGateValue = 0;
  int rightGateValue = 0;
  Ref<MathGate> leftGate;
  Ref<MathGate> rightGate;
  /// Index 0 for a value of 0 or more, 1 for a negative value.
  std::array<Material, 2> materials;

  /// Both gates' colliders go off: the pair is spent.
  void DeactivateGates();
  /// Authoring step: each gate gets its value, the material of its sign and this pair.
  void InitGates();
  /// The pair was spent by one of its gates.
  bool IsSpent() const { return spent_; }

 private:
  bool spent_ = false;
};

}  // namespace rs
