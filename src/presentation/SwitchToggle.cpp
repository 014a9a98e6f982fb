/*
 * Animates a switch between an off look and an on look. Awake finds the images through the knob
 * and stores their scene colours as the off look; OnSwitch then starts a move and two colour
 * blends of equal length. Awake has to run first, since OnSwitch uses the images and colours it
 * stored.
 */
#include "presentation/SwitchToggle.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {

void SwitchToggle::DeclareFields(FieldList<SwitchToggle>& f) {
  f.Add("uiHandleRectTransform", &SwitchToggle::uiHandleRectTransform)
      .Add("toggle", &SwitchToggle::toggle)
      .Add("backgroundActiveColor", &SwitchToggle::backgroundActiveColor)
      .Add("handleActiveColor", &SwitchToggle::handleActiveColor)
      .Add("backgroundImage", &SwitchToggle::backgroundImage)
      .Add("handleImage", &SwitchToggle::handleImage)
      .Add("backgroundDefaultColor", &SwitchToggle::backgroundDefaultColor)
      .Add("handleDefaultColor", &SwitchToggle::handleDefaultColor)
      .Method("OnSwitch", &SwitchToggle::OnSwitch);
}

RS_REGISTER_COMPONENT(SwitchToggle);

void SwitchToggle::Awake() {
  if (RectTransform* knob = uiHandleRectTransform.Get()) {
    // The track's image is looked up on the knob's direct parent, so an object placed between the
    // two would break the lookup.
    if (Transform* parent = knob->transform().parent()) backgroundImage = parent->gameObject().GetComponent<Image>();
    handleImage = knob->GetComponent<Image>();
  }
  // Read before any blend starts; read later, a half-blended colour could become the off colour.
  if (Image* b = backgroundImage.Get()) backgroundDefaultColor = b->color;
  if (Image* h = handleImage.Get()) handleDefaultColor = h->color;
  toggle = GetComponent<Toggle>();
}

namespace {
void BlendTo(Image* image, Color to, float duration) {
  // A missing image is skipped, so the knob still moves and the other colour still blends.
  if (!image) return;
  Tweens::ColorTo(image, [image] { return image->color; }, [image](Color c) { image->color = c; }, to, duration);
}
}  // namespace

void SwitchToggle::OnSwitch(bool on) {
  // The target is a fixed position, 20 or -20, not a step, so repeating the same state does not
  // push the knob further.
  if (RectTransform* knob = uiHandleRectTransform.Get())
    Tweens::LocalMoveX(knob->transform(), on ? kKnobTravel : -kKnobTravel, kSwitchTime);
  BlendTo(backgroundImage.Get(), on ? backgroundActiveColor : backgroundDefaultColor, kSwitchTime);
  BlendTo(handleImage.Get(), on ? handleActiveColor : handleDefaultColor, kSwitchTime);
}

}  // namespace rs
