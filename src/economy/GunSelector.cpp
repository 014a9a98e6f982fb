/*
 * Swaps the preview to one display model and introduces it with a scale punch, a typed-in name
 * and, for a skin, a fading upgrade caption. SelectGun drives all of it and has the shop save its
 * rows on the way. The typing effect splits the name into tags and characters with one shared
 * walker, so the counted length and the drawn frames agree.
 */
#include "economy/GunSelector.h"

#include "economy/ShopManager.h"
#include "economy/SkinSelector.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "presentation/GroupFade.h"

namespace rs {
namespace {

// Walks `name` calling tag(text) for each rich-text tag and glyph(text) for each character.
template <class Tag, class Glyph>
void Walk(const std::string& name, Tag tag, Glyph glyph) {
  // A '<' with no '>' after it is not a tag; it falls through and is handed on as an ordinary
  // character.
  size_t i = 0;
  while (i < name.size()) {
    if (name[i] == '<') {
      const size_t end = name.find('>', i);
      if (end != std::string::npos) {
        tag(std::string_view(name).substr(i, end + 1 - i));
        i = end + 1;
        continue;
      }
    }
    // Utf8::Next moves i past one whole character, so a multi-byte character reaches glyph in one
    // piece.
    const size_t start = i;
    Utf8::Next(name, i);
    glyph(std::string_view(name).substr(start, i - start));
  }
}

}  // namespace

void GunSelector::DeclareFields(FieldList<GunSelector>& f) {
  using G = GunSelector;
  f.Add("guns", &G::guns)
      .Add("gunNames", &G::gunNames)
      .Add("gunNameDisplayText", &G::gunNameDisplayText)
      .Add("gunBuffText", &G::gunBuffText)
      .Add("buffCanvas", &G::buffCanvas)
      .Method("SelectGun", &G::SelectGun);
}

std::string GunSelector::BuffCaption(int index) {
  // Odd indexes are skins: model 3 belongs to weapon 1 and gives "+2 伤害", while model 2 gives an
  // empty caption.
  if (index < 0 || index % 2 == 0) return {};
  return "+" + std::to_string(SkinSelector::kUnlockGrant) + " " +
         SkinSelector::UpgradeOf(SkinSelector::WeaponIndex(index)).caption;
}

int GunSelector::TypedLength(const std::string& name) {
  int n = 0;
  Walk(name, [](std::string_view) {}, [&](std::string_view) { ++n; });
  return n;
}

std::string GunSelector::TypingFrame(const std::string& name, int revealed) {
  std::string out;
  out.reserve(name.size());
  // Spaces count as typed too, just as in TypedLength. "AK 47" with 2 revealed shows "AK", the
  // space, then two random digits.
  int typed = 0;
  Walk(
      name, [&](std::string_view tag) { out += tag; },
      [&](std::string_view glyph) {
        // Spaces stay spaces, so the words keep their shape while they are typed.
        if (typed++ < revealed || glyph == " ") out += glyph;
        else out += static_cast<char>('0' + Random::Range(0, 10));
      });
  return out;
}

void GunSelector::SelectGun(int index) {
  if (index < 0 || index >= static_cast<int>(guns.size())) {
    Log::Error("GunSelector: there is no display model " + std::to_string(index) + " (the preview has " +
               std::to_string(guns.size()) + ")");
    return;
  }
  for (const Ref<GameObject>& model : guns)
    if (model) model->SetActive(false);
  if (GameObject* model = guns[static_cast<size_t>(index)].Get()) model->SetActive(true);
  // An index out of range has returned by now, so shown_ and the visible model keep their last
  // valid values.
  shown_ = index;
  if (ShopManager* shop = ShopManager::Instance()) shop->SaveSelectedGuns();

  // Completing a punch still running lets the new one start from the settled scale, so quick taps
  // do not add up.
  Tweens::Complete(transform());
  Tweens::PunchScale(transform(), Vector3::one() * kPunch, kPunchSeconds, 0, 0);

  const std::string name = index < static_cast<int>(gunNames.size()) ? gunNames[static_cast<size_t>(index)] : "";
  if (Text* label = gunNameDisplayText.Get()) {
    // The label's earlier reveal has to stop first, or it would keep writing the previous name
    // over this one.
    Tweens::Kill(label);
    const int length = TypedLength(name);
    Ref<Text> l(label);
    label->SetText(TypingFrame(name, 0));
    // The duration is fixed, so long names type faster: 8 characters take 0.05 s each.
    Tweens::FloatValue(0.0f, static_cast<float>(length), kTypingSeconds,
                       [l, name](float typed) {
                         if (l) l->SetText(TypingFrame(name, static_cast<int>(typed)));
                       })
        .SetEase(Ease::Linear)
        .SetTarget(label)
        .OnComplete([l, name] {
          if (l) l->SetText(name);
        });
  }
  const std::string buff = BuffCaption(index);
  if (Text* caption = gunBuffText.Get()) caption->SetText(buff);
  // A base model has no buff text, so its caption group fades out to 0.
  if (CanvasGroup* group = buffCanvas.Get()) GroupFade::To(*group, buff.empty() ? 0.0f : 1.0f, kBuffFadeSeconds);
}

RS_REGISTER_COMPONENT(GunObject);
RS_REGISTER_COMPONENT(GunSelector);

}  // namespace rs
