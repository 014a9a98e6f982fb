/*
 * Dresses one pad when it wakes: its factor becomes the label text and its one material goes onto
 * the wired pieces, skipping references that are unset.
 */
#include "levelend/Muliplier.h"

#include "core/NumberFormat.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/WorldText.h"

namespace rs {

void Muliplier::DeclareFields(FieldList<Muliplier>& f) {
  f.Add("multiplier", &Muliplier::multiplier)
      .Add("multiplierText", &Muliplier::multiplierText)
      .Add("multiplierMat", &Muliplier::multiplierMat)
      .Add("cubes", &Muliplier::cubes);
}

RS_REGISTER_COMPONENT(Muliplier);

// One decimal is kept, so a factor of 2 reads x2.0.
std::string Muliplier::Label(float factor) { return "x" + NumberFormat::Fixed(factor, 1); }

void Muliplier::Awake() {
  if (WorldText* text = multiplierText.Get()) text->SetText(Label(multiplier));
  for (const Ref<MeshRenderer>& cube : cubes)
    if (MeshRenderer* r = cube.Get()) r->SetMaterial(multiplierMat);
}

}  // namespace rs
