#pragma once
// The weapon bar shown during play: a strip of markers, one per stickman count,
// sliding under a fixed pointer; a marker with the tier's icon where a tier
// begins, and the name of the tier the count reaches.
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class RectTransform;
class Text;

class GunProgressionSlide : public MonoSingleton<GunProgressionSlide> {
 public:
  static void DeclareFields(FieldList<GunProgressionSlide>& f);

  /// Units between two markers.
  static constexpr float kMarkerSpacing = 40.0f;

  /// The strip that slides; the markers are its children.
  Ref<RectTransform> sliderTrasform;
  /// Counts at which a tier begins: [0, capacity(0) + 1, capacity(1) + 1, ...].
  std::vector<int> waypoints;
  /// Name of each tier, same order as `waypoints`.
  std::vector<std::string> names;
  /// Shows the name of the tier of the current count.
  Ref<Text> weaponNameText;
  /// Icon (sprite name) per tier, in tier order.
  std::vector<std::string> weaponIcons;
  /// Marker where a tier begins; its first child holds an image for the tier icon.
  TemplateRef waypoint;
  /// Marker for any other count.
  TemplateRef progress;

  /// Reads the tiers of the gun manager's ladder into `waypoints` and `names`.
  void InitializeWaypoints();
  /// Builds the markers for counts 0 to `maxStickmenCount`.
  void Init(int maxStickmenCount);
  /// Slides the strip to `currentProgress` and shows the name of its tier.
  void UpdateProgress(int currentProgress);
  /// The index into `names` of the tier a count reaches (the largest waypoint at or
  /// below it); -1 when there is none.
  int TierAt(int count) const;
};

}  // namespace rs
