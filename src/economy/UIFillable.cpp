#include "economy/UIFillable.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

void FillableData::DeclareFields(FieldList<FillableData>& f) {
  f.Add("fillableImage", &FillableData::fillableImage)
      .Add("neededFillCount", &FillableData::neededFillCount)
      .Add("gunName", &FillableData::gunName);
}

void UIFillable::DeclareFields(FieldList<UIFillable>& f) {
  f.Add("fillableDatas", &UIFillable::fillableDatas)
      .Add("blackPreviewImage", &UIFillable::blackPreviewImage)
      .Add("fillableImage", &UIFillable::fillableImage)
      .Add("percentageArea", &UIFillable::percentageArea)
      .Add("percentageText", &UIFillable::percentageText)
      .Add("completeBlastEffect", &UIFillable::completeBlastEffect)
      .Add("weponNameLayer", &UIFillable::weponNameLayer)
      .Add("weponNameText", &UIFillable::weponNameText)
      .Add("unlockedText", &UIFillable::unlockedText)
      .Add("textAppearCurve", &UIFillable::textAppearCurve);
}

// Placeholder bodies until the unlock bar lands.
void UIFillable::Init() {}
void UIFillable::InitValues() {}
void UIFillable::AddProgression(int progression) { progressionCount += progression; }
void UIFillable::CompleteFillable(float) {}

RS_REGISTER_COMPONENT(UIFillable);

}  // namespace rs
