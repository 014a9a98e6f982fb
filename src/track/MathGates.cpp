/*
 * Ties two gates together so that taking one closes both. InitGates hands each gate its value,
 * material and owner, and DeactivateGates, called by the touched gate, sets the flag that the twin
 * checks.
 */
#include "track/MathGates.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "track/MathGate.h"

namespace rs {

void MathGates::DeclareFields(FieldList<MathGates>& f) {
  f.Add("leftGateValue", &MathGates::leftGateValue)
      .Add("rightGateValue", &MathGates::rightGateValue)
      .Add("leftGate", &MathGates::leftGate)
      .Add("rightGate", &MathGates::rightGate)
      .Add("materials", &MathGates::materials)
      .Method("InitGates", &MathGates::InitGates);
}

RS_REGISTER_COMPONENT(MathGates);

void MathGates::DeactivateGates() {
  // The flag is needed besides the colliders: a contact with the twin from the same step may still
  // arrive after they are off.
  spent_ = true;
  for (const Ref<MathGate>& gate : {leftGate, rightGate})
    if (MathGate* g = gate.Get())
      if (Collider* collider = g->GetComponent<Collider>()) collider->SetEnabled(false);
}

void MathGates::InitGates() {
  // For example, 10 and 0 pick materials[0] and -5 picks materials[1].
  auto material = [this](int value) -> const Material& { return materials[value >= 0 ? 0 : 1]; };
  if (MathGate* g = rightGate.Get()) g->Init(rightGateValue, material(rightGateValue), this);
  if (MathGate* g = leftGate.Get()) g->Init(leftGateValue, material(leftGateValue), this);
}

}  // namespace rs
