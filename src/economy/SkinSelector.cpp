/*
 * Draws one weapon row and handles its taps and its unlock video. A tap only inspects: it resizes
 * the buttons and passes the variant to the shop, the preview and the camera, while the equipped
 * choice changes only in Equip. The shop calls back into Equip or OpenRewardedVideoSkin from its
 * action buttons. A video watched to the end unlocks and equips the skin, raises one stored
 * upgrade level and saves the shop's record.
 */
#include "economy/SkinSelector.h"

#include "economy/GunSelector.h"
#include "economy/ShopManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/CameraManager.h"
#include "services/VantikWrapper.h"

namespace rs {
namespace {

constexpr Color kLockedTint{0.15f, 0.15f, 0.15f, 0.4f};

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// The button's rectangle grows or shrinks to a square of `size`.
void TweenSize(const Ref<Button>& button, float size) {
  // A missing button, or one without a RectTransform, is skipped without a message.
  Button* b = button.Get();
  RectTransform* rect = b ? b->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  Ref<RectTransform> r(rect);
  // Taps can follow each other faster than the resize ends, so the earlier tween is stopped before
  // it can pull the size back.
  Tweens::Kill(rect);
  // The tween starts from the current width, so an interrupted resize carries on without a jump.
  // Only the width is read, and the height is set equal to it.
  Tweens::FloatTo(
      rect, [r] { return r ? r->sizeDelta.x : 0.0f; },
      [r](float s) {
        if (r) r->SetSizeDelta({s, s});
      },
      size, SkinSelector::kSizeSeconds);
}

}  // namespace

void SkinSelector::DeclareFields(FieldList<SkinSelector>& f) {
  using S = SkinSelector;
  f.Add("upButton", &S::upButton)
      .Add("downButton", &S::downButton)
      .Add("upButtonLockedImage", &S::upButtonLockedImage)
      .Add("downButtonLockedImage", &S::downButtonLockedImage)
      .Add("upButtoncontent", &S::upButtoncontent)
      .Add("downButtoncontent", &S::downButtoncontent)
      .Add("rewardedVideoVisualContent", &S::rewardedVideoVisualContent)
      .Add("upButtonEquippedObject", &S::upButtonEquippedObject)
      .Add("downButtonEquippedObject", &S::downButtonEquippedObject)
      .Add("gunTypeText", &S::gunTypeText)
      .Add("vcamIndex", &S::vcamIndex)
      .Add("gunIndex", &S::gunIndex)
      .Add("skinSelectorState", &S::skinSelectorState)
      .Add("selectedSkinIndex", &S::selectedSkinIndex)
      .Add("isSkinUnlocked", &S::isSkinUnlocked)
      .Method("SelectSkin", &S::SelectSkin)
      .Method("OpenRewardedVideoSkin", &S::OpenRewardedVideoSkin);
}

void SkinSelector::Init(SkinSelectorState state) {
  skinSelectorState = state;
  if (state == SkinSelectorState::Locked) {
    // Everything in the button is hidden first, then element 0 alone is shown again with the dark
    // tint. A button with no content, or with a missing first element, just stays hidden.
    for (auto* content : {&upButtoncontent, &downButtoncontent}) {
      for (const Ref<GameObject>& element : *content) SetShown(element, false);
      if (content->empty() || !content->front()) continue;
      content->front()->SetActive(true);
      if (Image* image = content->front()->GetComponent<Image>()) image->color = kLockedTint;
    }
    SetShown(upButtonLockedImage, true);
    SetShown(downButtonLockedImage, true);
    for (const Ref<Button>& b : {upButton, downButton})
      if (b) b->interactable = false;
    SetShown(upButtonEquippedObject, false);
    SetShown(downButtonEquippedObject, false);
    if (Text* caption = gunTypeText.Get()) caption->SetText(kUnknownCaption);
  } else {
    MarkSelected(selectedSkinIndex);
  }
  // Applies to locked rows as well: a skin already unlocked shows no video mark in either state.
  if (isSkinUnlocked == 1) SetShown(rewardedVideoVisualContent, false);
}

void SkinSelector::SizeButtons(int selectedIndex) {
  // Any index other than 0 counts as the skin: index 1 sends the up button to 270 and the down
  // button to 280.
  TweenSize(upButton, selectedIndex == 0 ? kSelectedSize : kUnselectedSize);
  TweenSize(downButton, selectedIndex == 0 ? kUnselectedSize : kSelectedSize);
}

void SkinSelector::MarkSelected(int index) {
  SizeButtons(index);
  SetShown(upButtonEquippedObject, index == 0);
  SetShown(downButtonEquippedObject, index != 0);
}

void SkinSelector::Equip(int index) {
  selectedSkinIndex = index;
  MarkSelected(index);
}

void SkinSelector::SelectSkin(int buttonIndex) {
  // Only the sizes change here; the equipped marks stay on the variant in selectedSkinIndex until
  // Equip moves them.
  SizeButtons(buttonIndex);
  if (ShopManager* shop = ShopManager::Instance()) shop->InspectSelectedGun(*this, buttonIndex != 0);
  else Log::Error("SkinSelector: the scene has no ShopManager; nothing is inspected");
  // SelectGun also saves the rows, but the tapped variant is not equipped yet, so the record keeps
  // the earlier choice.
  if (GunSelector* preview = GunSelector::Instance()) preview->SelectGun(ModelIndex(buttonIndex));
  if (CameraManager* cameras = CameraManager::Instance()) cameras->ActivateVirtualCamera(vcamIndex, 0);
}

void SkinSelector::OpenRewardedVideoSkin() {
  RewardedOffer offer;
  offer.tappedEvent = kTappedEvent;
  offer.notAvailableMessage = RewardedRequest::kAdNotLoaded;
  offer.failedMessage = RewardedRequest::kAdNotLoaded;
  // This is the index of the row's base display model, not the weapon type: a row with gunIndex 4
  // sends 4, though its WeaponIndex is 2.
  offer.params.Set("skin_index", static_cast<int32_t>(gunIndex));
  // The finished and failed events carry no parameters: the handlers send them.
  const RewardedRequest::Start start = skinVideo.Request(
      offer, [this] { HandleOnSkinRewardedVideoFinishedWatching(); },
      [this] { HandleOnSkinRewardedVideoFailedWatching(); });
  // The action buttons are hidden only once the video is really showing; after any other result
  // the unlock button stays, so the player can tap again.
  if (start == RewardedRequest::Start::Showing)
    if (ShopManager* shop = ShopManager::Instance()) shop->SetButtonType(ButtonType::None);
}

const SkinSelector::SkinUpgrade& SkinSelector::UpgradeOf(int weapon) {
  static constexpr SkinUpgrade kUpgrades[] = {{"IncomeIncrementalLevel", "收入"},
                                              {"EndDamageIncrementalLevel", "伤害"},
                                              {"EndRangeIncrementalLevel", "范围"}};
  // The second modulo keeps the index in 0 to 2 for negative input too: -1 gives 2, and weapon 4
  // gives 1.
  return kUpgrades[((weapon % 3) + 3) % 3];
}

void SkinSelector::HandleOnSkinRewardedVideoFinishedWatching() {
  ShopManager* shop = ShopManager::Instance();
  isSkinUnlocked = 1;
  // This first save stores the unlock while the previous variant is still the equipped one; the
  // save after Equip then stores the skin as the choice.
  if (shop) shop->SaveSelectedGuns();
  SetShown(rewardedVideoVisualContent, false);
  Equip(1);
  const char* key = GrantedUpgradeKey(gunIndex);
  // An upgrade never stored counts as level 0 and becomes 2, and a level of 3 becomes 5. The sum
  // saturates, so a huge level cannot wrap round.
  Prefs::SetInt(key, Mathf::SaturatingAdd(Prefs::GetInt(key, 0), kUnlockGrant));
  Log::Info(std::string("SkinSelector: the skin of weapon ") + std::to_string(WeaponIndex()) + " grants +" +
            std::to_string(kUnlockGrant) + " " + key);
  if (shop) shop->SaveSelectedGuns();
  VantikWrapper::Event(kFinishedEvent);
}

// Sends the event and touches no row state, so the skin stays locked and the record is not
// rewritten.
void SkinSelector::HandleOnSkinRewardedVideoFailedWatching() { VantikWrapper::Event(kFailedEvent); }

RS_REGISTER_COMPONENT(SkinSelector);

}  // namespace rs
