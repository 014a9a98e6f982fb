#pragma once
// Short texts that pop over the game: a message at a point of the screen ("Ad
// Not Loaded."), a text rising from a point of the 3-D world ("新皮肤!"), or a
// running count ("+1", "+2", …) that adds up while launches follow each other.
// Each text grows, rises, fades and removes itself. Every launch first ends the
// timed sequences pending on this component; the tweens of earlier texts belong
// to those texts and play out, so quick launches overlap.
//
// Sits on a widget that covers the screen; the texts are copies of
// `collectingText` placed under it.
#include <string>

#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class Camera;
class RectTransform;
class Text;

class FloatingText : public MonoSingleton<FloatingText> {
 public:
  static void DeclareFields(FieldList<FloatingText>& f);

  /// The text template (a Text widget), set in the scene.
  TemplateRef collectingText;
  /// Its own widget rectangle (taken when it first runs).
  Ref<RectTransform> rectTransform;
  /// The text shown last.
  Ref<Text> currentCollectingText;
  /// Running total of the counting form; back to 0 once a rise completes.
  int lastValue = 0;
  /// The camera of the object tagged "UI Camera" (taken when it first runs).
  Ref<Camera> uiCamera;

  /// A text that rises 200 units from the screen point of `worldPos` and fades
  /// `fadeOutDelay` seconds after the rise; with `reuse` the previous text shrinks away.
  void Launch(const std::string& text, Color color, Vector3 worldPos, bool reuse, float fadeOutDelay);
  /// A count: shows prefix + (text + lastValue) + postfix at the screen point of
  /// `worldPos`, then lastValue grows by `text`.
  void Launch(int text, Color color, Vector3 worldPos, bool reuse, const std::string& prefix,
              const std::string& postfix);
  /// A text at `screenPos` in this widget's own space ((0, 0, 0) is its centre).
  void LaunchScreenPos(const std::string& text, Color color, Vector3 screenPos);

  void Start() override;

 private:
  // Takes the rectangle and the UI camera if that has not happened yet.
  void TakeSceneParts();
  // A new copy of the template under this widget, made the current text and
  // destroyed after `lifetime` seconds; nullptr when there is no template.
  Text* NewText(float lifetime, const std::string& text, Color color);
  // Stops the previous text's tweens and shrinks it to nothing over `seconds`.
  void ShrinkPrevious(float seconds);
  // Grows the text, raises it by `rise` pixels, then resets the count and fades
  // it out after `fadeDelay`.
  void Animate(Text& text, float rise, float fadeDelay);
};

}  // namespace rs
