/*
 * Shows the money total and flies coin icons into it. Launch books an icon in a slot of flights_
 * and moves it aside, FlyIn sends it to the counter, and Arrive destroys it and credits the
 * amount, so money counts on arrival and not at launch. The tween callbacks carry a slot number
 * and a generation instead of a pointer, because slots are reused and the vector can grow. When
 * the level finishes, LandFlyingIcons credits what is still in the air. The claim burst uses no
 * slots and credits nothing.
 */
#include "ui/UICollectable.h"

#include "core/GameManager.h"
#include "economy/CurrencyManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "presentation/Extentions.h"
#include "presentation/FloatingText.h"
#include "presentation/Haptics.h"
#include "ui/UISuccessPanelCurrencyCount.h"

namespace rs {
namespace {
constexpr const char* kMoneyFormat = "0.0";
// A pickup icon first jumps aside a little, then swings into the counter.
constexpr float kSpread = 100.0f;
constexpr float kSpreadMinSeconds = 0.15f, kSpreadMaxSeconds = 0.25f;
constexpr float kFlyMinSeconds = 0.35f, kFlyMaxSeconds = 0.45f;
// The claim burst spreads wider and slower.
constexpr float kClaimSpread = 195.0f;
constexpr float kClaimSpreadMinSeconds = 0.4f, kClaimSpreadMaxSeconds = 0.9f;
constexpr float kClaimMaxDelay = 0.35f;
constexpr float kClaimFlyMinSeconds = 0.5f, kClaimFlyMaxSeconds = 1.0f;
constexpr float kIconPunch = 0.7f;

// The axes are drawn separately, so the offsets fill a square: a spread of 100 can move an icon by
// up to about 141 units.
Vector2 RandomOffset(float spread) { return {Random::Range(-spread, spread), Random::Range(-spread, spread)}; }

// Tweens the anchored position of `icon` (its RectTransform) by `offset`.
Tween Spread(RectTransform& rect, Vector2 offset, float seconds) {
  // The lambdas outlive this call, so they capture a copy of the pointer.
  RectTransform* r = &rect;
  return Tweens::Vector2To(
             r, [r] { return r->anchoredPosition; }, [r](Vector2 v) { r->SetAnchoredPosition(v); },
             rect.anchoredPosition + offset, seconds)
      .SetEase(Ease::OutQuad);
}
}  // namespace

void UICollectable::DeclareFields(FieldList<UICollectable>& f) {
  f.Add("gold", &UICollectable::gold)
      .Add("goldImage", &UICollectable::goldImage)
      .Add("rectTransform", &UICollectable::rectTransform)
      .Add("_goldText", &UICollectable::_goldText)
      .Add("_textPrefix", &UICollectable::_textPrefix)
      .Add("uiCamera", &UICollectable::uiCamera)
      .Method("RepositionCurrencyCountArea", &UICollectable::RepositionCurrencyCountArea)
      .Method("LaunchClaimMoneyAnimation", &UICollectable::LaunchClaimMoneyAnimation);
}

RS_REGISTER_COMPONENT(UICollectable);

void UICollectable::Awake() {
  // Room for 32 flights before the vector has to reallocate; it is not a limit.
  flights_.reserve(32);
  if (GameManager* game = GameManager::Instance()) game->OnLevelFinished.Add(this, &UICollectable::LandFlyingIcons);
}

void UICollectable::Start() {
  const CurrencyManager* currency = CurrencyManager::Instance();
  SetText(currency ? currency->GetCurrencyCount() : 0);
  if (!rectTransform) rectTransform = GetComponent<RectTransform>();
  if (GameManager* game = GameManager::Instance())
    game->OnSuccessPanelOpened.Add(this, &UICollectable::RepositionCurrencyCountArea);
  if (!uiCamera)
    if (GameObject* ui = gameObject().world().FindWithTag("UI Camera")) uiCamera = ui->GetComponent<Camera>();
}

void UICollectable::OnDestroy() {
  // What is still flying goes with the scene, as the level's money does.
  flights_.clear();
}

void UICollectable::SetText(int32_t amount) {
  if (Text* text = _goldText.Get()) text->SetText(_textPrefix + Extentions::ToStringShortenedNumber(amount, kMoneyFormat));
}

void UICollectable::Pulse() {
  // Finishes a pulse still running, so the next one starts from the rest scale and quick pickups
  // do not leave the counter enlarged.
  Tweens::Complete(transform());
  Tweens::PunchScale(transform(), Vector3::one() * kPulse, kPulseSeconds, 0, 0);
}

void UICollectable::UpdateCurrencyText() {
  Pulse();
  const CurrencyManager* currency = CurrencyManager::Instance();
  SetText(currency ? currency->GetCurrencyCount() : 0);
}

void UICollectable::UpdateCurrencyTextTemporary() {
  Pulse();
  const CurrencyManager* currency = CurrencyManager::Instance();
  SetText(currency ? currency->GetSumCurrencyCount() : 0);
}

void UICollectable::PopIcon() {
  Transform* icon = goldImage.Get();
  if (!icon) return;
  Tweens::Complete(*icon);
  // The tween ends at an absolute 1, so repeated pops cannot build up.
  icon->SetLocalScale(Vector3::one() * kIconPopScale);
  Tweens::Scale(*icon, 1.0f, kIconPopSeconds);
}

// Read when an icon starts its second leg, so it aims at where the counter is then, not where it
// was at launch.
Vector3 UICollectable::Target() { return transform().position(); }

void UICollectable::Credit(int amount) {
  if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddTemporaryCurrency(amount);
}

// Both results are null without a FloatingText. `rect` alone is null when the layer has no
// RectTransform, and Launch handles that case separately.
Transform* UICollectable::IconLayer(RectTransform*& rect) {
  FloatingText* layer = FloatingText::Instance();
  rect = layer ? layer->GetComponent<RectTransform>() : nullptr;
  return layer ? &layer->transform() : nullptr;
}

void UICollectable::Launch(Vector3 worldPos, int collectedAmount) {
  RectTransform* layerRect = nullptr;
  Transform* layer = IconLayer(layerRect);
  GameObject* icon = layer ? gold.Instantiate(layer) : nullptr;
  if (!icon) {
    // Nothing to fly: the money counts at once rather than not at all.
    Credit(collectedAmount);
    return;
  }
  // The world point becomes a screen point through the main camera, then a local point of the icon
  // layer. Without a layer rectangle the screen point is used as it is.
  const Vector2 screen = RectTransformUtility::WorldToScreenPoint(Camera::Main(), worldPos);
  Vector2 local = screen;
  if (layerRect) RectTransformUtility::ScreenPointToLocalPointInRectangle(*layerRect, screen, nullptr, local);
  icon->transform().SetLocalPosition({local.x, local.y, 0});

  // Takes the first free slot and grows only when none is free: with slots 0 and 2 in flight, the
  // new icon takes 1.
  size_t slot = 0;
  while (slot < flights_.size() && flights_[slot].underWay) ++slot;
  if (slot == flights_.size()) flights_.emplace_back();
  Flight& f = flights_[slot];
  f.icon = icon;
  f.amount = collectedAmount;
  f.underWay = true;
  // The new generation disowns callbacks left from the slot's earlier use. If flight 4 was landed
  // early and the slot now holds flight 5, a late callback carrying 4 is ignored.
  const uint32_t s = static_cast<uint32_t>(slot), generation = ++f.generation;

  // This Ref reads as null once the counter is destroyed, so a tween that ends later does nothing.
  Ref<UICollectable> self(this);
  // With the fly-in time added, the money arrives 0.5 to 0.7 s after launch.
  const float spreadSeconds = Random::Range(kSpreadMinSeconds, kSpreadMaxSeconds);
  RectTransform* rect = icon->GetComponent<RectTransform>();
  auto next = [self, s, generation] {
    if (self) self->FlyIn(s, generation);
  };
  // An icon without a RectTransform waits out the same time where it stands, so both branches go
  // on to FlyIn.
  if (rect) Spread(*rect, RandomOffset(kSpread), spreadSeconds).OnComplete(next);
  else Tweens::DelayedCall(spreadSeconds, next).SetTarget(icon);
}

void UICollectable::FlyIn(uint32_t slot, uint32_t generation) {
  if (slot >= flights_.size() || !flights_[slot].underWay || flights_[slot].generation != generation) return;
  GameObject* icon = flights_[slot].icon.Get();
  if (!icon) {
    // The icon was destroyed on its way, but its money is still owed.
    Arrive(slot, generation);
    return;
  }
  Transform& t = icon->transform();
  const float d = Random::Range(kFlyMinSeconds, kFlyMaxSeconds);
  Tweens::PunchScale(t, Vector3::one() * kIconPunch, d, 0, 0);
  Ref<UICollectable> self(this);
  Tweens::Move(t, Target(), d).SetEase(Ease::InQuad).OnComplete([self, slot, generation] {
    if (self) self->Arrive(slot, generation);
  });
}

void UICollectable::Arrive(uint32_t slot, uint32_t generation) {
  if (slot >= flights_.size()) return;
  Flight& f = flights_[slot];
  if (!f.underWay || f.generation != generation) return;
  // Cleared before the credit, so a nested or late call for this flight finds it finished and the
  // amount is not paid twice.
  f.underWay = false;
  // Copied out because `f` would dangle if a call below made flights_ grow.
  const int amount = f.amount;
  if (GameObject* icon = f.icon.Get()) icon->world().Destroy(icon);
  f.icon = nullptr;
  PopIcon();
  Credit(amount);  // the counter redraws with the sum as the money comes in
}

void UICollectable::LandFlyingIcons() {
  // Loops by index and rereads the size, so it stays valid if crediting leads to another launch.
  // Callbacks still pending for these icons then fail Arrive's or FlyIn's check.
  for (size_t i = 0; i < flights_.size(); ++i)
    if (flights_[i].underWay) Arrive(static_cast<uint32_t>(i), flights_[i].generation);
}

int UICollectable::flyingIcons() const {
  int n = 0;
  for (const Flight& f : flights_) n += f.underWay ? 1 : 0;
  return n;
}

void UICollectable::LaunchClaimMoneyAnimation() {
  Haptics::Success();
  UISuccessPanelCurrencyCount* readout = UISuccessPanelCurrencyCount::Instance();
  if (!readout) return;
  Ref<UICollectable> self(this);
  for (int i = 0; i < kClaimIcons; ++i) {
    GameObject* icon = gold.Instantiate(&readout->transform());
    // If one copy cannot be made the burst ends here, leaving the icons already started to finish.
    if (!icon) return;
    icon->transform().SetPosition(readout->transform().position());
    RectTransform* rect = icon->GetComponent<RectTransform>();
    if (!rect) continue;
    // Held as a Ref because the icon is a child of the readout and may be destroyed with it before
    // its tweens end.
    Ref<GameObject> flying(icon);
    // The random delays and times stagger the burst: icons finish spreading after 0.4 to 1.25 s
    // and reach the counter after 0.9 to 2.25 s.
    Spread(*rect, RandomOffset(kClaimSpread), Random::Range(kClaimSpreadMinSeconds, kClaimSpreadMaxSeconds))
        .SetDelay(Random::Range(0.0f, kClaimMaxDelay))
        .OnComplete([self, flying] {
          if (!self || !flying) return;
          Transform& t = flying->transform();
          const float d = Random::Range(kClaimFlyMinSeconds, kClaimFlyMaxSeconds);
          Tweens::PunchScale(t, Vector3::one() * kIconPunch, d, 0, 0);
          Tweens::Move(t, self->Target(), d).SetEase(Ease::InQuad).OnComplete([self, flying] {
            Haptics::Soft();
            if (flying) flying->world().Destroy(flying.Get());
            if (self) self->PopIcon();
          });
        });
  }
}

void UICollectable::RepositionCurrencyCountArea() {
  // The fallback matters because this is also a bindable method and may run before Start has
  // filled rectTransform.
  RectTransform* rect = rectTransform ? rectTransform.Get() : GetComponent<RectTransform>();
  if (!rect) return;
  // The end point is absolute, so a repeated call leads to the same place.
  Tweens::Vector2To(
      rect, [rect] { return rect->anchoredPosition; }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); },
      kSuccessPanelPlace, kRepositionSeconds);
}

}  // namespace rs
