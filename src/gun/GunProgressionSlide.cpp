/*
 * Lays out a row of markers, one per stickman count, and slides the whole row so that the current
 * count comes to the pointer. Init reads the gun manager's ladder first, so the guns must exist
 * and know their capacities by then; UpdateProgress later looks up the tier name in the same
 * lists.
 */
#include "gun/GunProgressionSlide.h"

#include <algorithm>
#include <string>

#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rs {

void GunProgressionSlide::DeclareFields(FieldList<GunProgressionSlide>& f) {
  using S = GunProgressionSlide;
  f.Add("sliderTrasform", &S::sliderTrasform)
      .Add("waypoints", &S::waypoints)
      .Add("names", &S::names)
      .Add("weaponNameText", &S::weaponNameText)
      .Add("weaponIcons", &S::weaponIcons)
      .Add("waypoint", &S::waypoint)
      .Add("progress", &S::progress);
}

// Capacities 3 and 7 give waypoints 0, 4 and 8 but two names. Waypoint k starts the tier named
// names[k], and the last waypoint, one past the top capacity, has no name.
void GunProgressionSlide::InitializeWaypoints() {
  waypoints.push_back(0);
  GunManager* guns = GunManager::Instance();
  if (!guns) return;
  for (const Ref<Gun>& gun : guns->guns) {
    if (!gun) continue;
    names.push_back(gun->gunName);
    waypoints.push_back(gun->capacity() + 1);
  }
}

void GunProgressionSlide::Init(int maxStickmenCount) {
  InitializeWaypoints();
  RectTransform* strip = sliderTrasform.Get();
  if (!strip) {
    Log::Error("GunProgressionSlide: no strip (sliderTrasform) to put the markers on");
    return;
  }
  size_t icon = 0;
  // Both ends are included, so a maximum of 7 makes 8 markers, the one for count 5 at x 200.
  for (int i = 0; i <= maxStickmenCount; ++i) {
    const bool tierStart = std::find(waypoints.begin(), waypoints.end(), i) != waypoints.end();
    GameObject* marker = (tierStart ? waypoint : progress).Instantiate(&strip->transform());
    if (!marker) continue;
    marker->transform().SetLocalRotation(Quaternion::identity());
    if (RectTransform* rect = marker->GetComponent<RectTransform>()) rect->SetAnchoredPosition(Vector2{kMarkerSpacing * static_cast<float>(i), 0});
    if (!tierStart) continue;
    if (marker->transform().childCount() > 0 && icon < weaponIcons.size())
      if (Image* image = marker->transform().GetChild(0)->gameObject().GetComponentInChildren<Image>(true))
        image->sprite = weaponIcons[icon];
    // Advances even when the marker had no image to fill, so later tiers still get their own
    // icons.
    ++icon;
  }
}

// Scans the whole list, so the waypoints need not be sorted. With 0, 4 and 8, a count of 5 gives
// index 1.
int GunProgressionSlide::TierAt(int count) const {
  int best = -1;
  for (size_t k = 0; k < waypoints.size(); ++k)
    if (waypoints[k] <= count && (best < 0 || waypoints[k] >= waypoints[static_cast<size_t>(best)]))
      best = static_cast<int>(k);
  return best;
}

void GunProgressionSlide::UpdateProgress(int currentProgress) {
  if (RectTransform* strip = sliderTrasform.Get()) {
    // Stops a slide still under way, so that two tweens do not pull the strip to different places.
    Tweens::Kill(strip);
    Ref<RectTransform> rect(strip);
    Tweens::FloatTo(
        strip, [rect] { return rect ? rect->anchoredPosition.x : 0.0f; },
        [rect](float x) {
          if (rect) rect->SetAnchoredPosition(Vector2{x, rect->anchoredPosition.y});
        },
        static_cast<float>(currentProgress) * -kMarkerSpacing, 0.2f);
  }
  const int k = TierAt(currentProgress);
  // A count past the top capacity lands on the nameless last waypoint; the text then keeps its
  // previous name.
  if (k >= 0 && k < static_cast<int>(names.size()) && weaponNameText) weaponNameText->SetText(names[static_cast<size_t>(k)]);
}

RS_REGISTER_COMPONENT(GunProgressionSlide);

}  // namespace rs
