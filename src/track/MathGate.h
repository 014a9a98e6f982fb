#pragma once
// One gate of a pair (MathGates): a glass pane with a big "+N" or "-N". Touching
// it takes −N stickmen from the gun for a negative value, or makes N new stickmen
// that fly into the gun for a positive one (beyond the group's most they turn
// into coins), then spends the pair and greys the touched pane.
#include <string>

#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/math/Math.h"
#include "player/Interractable.h"

namespace rs {

class MathGates;
class MeshRenderer;
class WorldText;

class MathGate : public Interractable {
 public:
  static void DeclareFields(FieldList<MathGate>& f);

  /// The colour a touched gate takes.
  static constexpr Color kUsedColor{0.4f, 0.4f, 0.4f, 0.5f};

  /// The value shown on the gate.
  Ref<WorldText> gateText;
  /// Stickmen added (positive) or taken (negative).
  int gateValue = 0;
  /// The gate's pane.
  Ref<MeshRenderer> gateRenderer;
  /// The pair it belongs to.
  Ref<MathGates> parent;
  /// The template new stickmen are made from.
  TemplateRef collectableSticmanObject;

  void Interract(Transform& interractor) override;
  /// Authoring step: value, text, material and owner.
  void Init(int value, const Material& mat, MathGates* gatesParent);

  /// The text a gate of `value` shows: "+N" for 0 and more, "-N" below.
  static std::string ValueText(int value);

 private:
  // Makes one stickman near the gate and hands it to the gun; false without a template.
  bool GiveStickman();
  bool spent_ = false;
};

}  // namespace rs
