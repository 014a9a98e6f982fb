#pragma once
// An on/off switch drawn as a knob on a rounded track: OnSwitch slides the knob
// to the right (on) or left (off) and blends the track's and the knob's colours
// between their active colours and the ones they had when created. The toggle's
// change is bound to OnSwitch in the scene file.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace rs {

class SwitchToggle : public Component {
 public:
  static void DeclareFields(FieldList<SwitchToggle>& f);

  /// Knob's local x when on; off is the negative.
  static constexpr float kKnobTravel = 20.0f;
  /// Seconds of the knob's move and of the colour blends.
  static constexpr float kSwitchTime = 0.2f;

  /// Moves the knob and blends the colours to the state `on`.
  void OnSwitch(bool on);

  /// Finds the two images and remembers their colours as the "off" colours.
  void Awake() override;

  Ref<RectTransform> uiHandleRectTransform;  ///< the moving knob (set in the scene)
  Ref<Toggle> toggle;                        ///< the control it sits on (taken when created)
  Color backgroundActiveColor = Color::white();  ///< the track's colour while on
  Color handleActiveColor = Color::white();      ///< the knob's colour while on
  Ref<Image> backgroundImage;                ///< the knob's parent's image
  Ref<Image> handleImage;                    ///< the knob's image
  Color backgroundDefaultColor = Color::white();  ///< the track's colour when created (off)
  Color handleDefaultColor = Color::white();      ///< the knob's colour when created (off)
};

}  // namespace rs
