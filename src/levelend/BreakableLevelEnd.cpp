/*
 * Keeps the best block ever reached as an index in Prefs and shows it on this road with the
 * high-score sign. Init puts the sign straight at the stored best, and RegisterHighScore, called
 * by a block as it registers, stores a farther index and slides the sign there. Both depend on
 * endRoads being in road order, since a position in that list is what is stored and compared.
 */
#include "levelend/BreakableLevelEnd.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "services/VantikWrapper.h"

namespace rs {
namespace {
constexpr float kSignSlideSeconds = 0.33f;
}  // namespace

void BreakableLevelEnd::DeclareFields(FieldList<BreakableLevelEnd>& f) {
  f.Add("endRoads", &BreakableLevelEnd::endRoads)
      .Add("highScoreSign", &BreakableLevelEnd::highScoreSign)
      .Add("lastRoadIndex", &BreakableLevelEnd::lastRoadIndex);
}

RS_REGISTER_COMPONENT(BreakableLevelEnd);

std::string BreakableLevelEnd::SignText(float localZ) {
  return "<size=13>最佳分</size>\n" + NumberFormat::Fixed(localZ, 0) + "m";
}

// The result is clamped to this road: a stored 14 on a road of 10 blocks gives 9, and a negative
// value gives 0. On an empty road last is -1, and max keeps the upper bound at 0 so that clamp
// stays valid. That 0 is then no usable index, so callers must know that the road has blocks.
int BreakableLevelEnd::SignIndex() const {
  const int last = static_cast<int>(endRoads.size()) - 1;
  return std::clamp(Prefs::GetInt(kHighScoreKey, 0), 0, std::max(last, 0));
}

void BreakableLevelEnd::ShowDistance(const EndRoad& block) {
  Transform* sign = highScoreSign.Get();
  if (!sign) return;
  if (WorldText* text = sign->gameObject().GetComponentInChildren<WorldText>())
    text->SetText(SignText(block.transform().localPosition().z));
}

void BreakableLevelEnd::Init() {
  if (endRoads.empty()) {
    Log::Error("BreakableLevelEnd: the road has no blocks; the high-score sign stays where it is");
    return;
  }
  // One best serves every level, so it may lie beyond this road's end.
  const EndRoad* block = endRoads[static_cast<size_t>(SignIndex())].Get();
  Transform* sign = highScoreSign.Get();
  if (!block || !sign) return;
  // World position places the sign, taking x and y from the block as well, while the text shows
  // the block's local z.
  sign->SetPosition(block->transform().position() + Vector3{0, 0, kSignAhead});
  ShowDistance(*block);
}

void BreakableLevelEnd::RegisterHighScore(EndRoad& er) {
  const int best = Prefs::GetInt(kHighScoreKey, 0);
  const auto it = std::find_if(endRoads.begin(), endRoads.end(), [&](const Ref<EndRoad>& r) { return r.Get() == &er; });
  if (it == endRoads.end()) {
    Log::Error("BreakableLevelEnd: " + er.gameObject().name() + " is not a block of this road");
    return;
  }
  const int i = static_cast<int>(it - endRoads.begin());
  // Set before the comparison with the best, so it follows blocks that are no record too.
  lastRoadIndex = i;
  // The raw stored index is compared, not the clamped one, so a best of 14 cannot be beaten on a
  // 10-block road. Equal indices stop here as well; with nothing stored the best is 0, so block 0
  // changes nothing.
  if (best >= i) return;

  // Must be read before SetInt below: SignIndex reads the same key and would otherwise return the
  // new block.
  const EndRoad* previous = endRoads[static_cast<size_t>(SignIndex())].Get();
  const float previousZ = previous ? previous->transform().localPosition().z : 0.0f;
  const float newZ = er.transform().localPosition().z;
  VantikWrapper::Event("player_crossed_high_score", AnalyticsParams()
                                                        .Set("previous_highscore", static_cast<double>(previousZ))
                                                        .Set("new_highscore", static_cast<double>(newZ)));
  Prefs::SetInt(kHighScoreKey, i);
  if (Transform* sign = highScoreSign.Get()) {
    Tweens::MoveZ(*sign, er.transform().position().z + kSignAhead, kSignSlideSeconds);
    // The text changes at once, while the sign is still sliding.
    ShowDistance(er);
  }
}

}  // namespace rs
