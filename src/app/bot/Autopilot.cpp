#include "app/bot/Autopilot.h"

#include <algorithm>
#include <cmath>

namespace rs::bot {
namespace {

constexpr float kPi = 3.14159265f;
// A run of one lane meets at most this many gate pairs within its horizon.
constexpr int kMostPairs = 16;
// Moments at which a moving item is looked at while the runner passes it (and one more).
constexpr int kSamples = 12;

// Where the carrier is `t` seconds after it set off from `x0` for `lane`.
float CarrierAt(float x0, float lane, float lateralSpeed, float t) {
  const float reach = lateralSpeed * t;
  return x0 + std::clamp(lane - x0, -reach, reach);
}

// Seconds until the carrier, setting off from `x0` for `lane`, has `x + offset` inside
// [lo, hi]; a large number when it never gets there.
float SecondsToAlign(float x0, float lane, float offset, float lateralSpeed, float lo, float hi) {
  const float from = x0 + offset, to = lane + offset;
  if (from >= lo && from <= hi) return 0;
  if (!(to >= lo && to <= hi)) return 1e9f;
  const float edge = from < lo ? lo : hi;
  return std::fabs(edge - from) / lateralSpeed;
}

}  // namespace

void Autopilot::Prepare(const Situation& s, std::span<const TrackItem> items) {
  // What does not depend on the lane, worked out once a decision: each item's weight
  // and, for a moving item, where it is at the moments the runner passes its stretch.
  const AutopilotSettings& k = settings_;
  const float speed = std::max(s.forwardSpeed, 0.1f);
  weights_.clear();
  slots_.clear();
  samples_.clear();
  for (const TrackItem& it : items) {
    if (it.key - s.front > k.horizon) break;
    const float dz = std::max(it.zMin - s.front, 0.0f);
    weights_.push_back(dz < k.nearUnits ? 1.0f : std::exp(-(dz - k.nearUnits) / k.fadeUnits));
    if (it.motion == Motion::Still || !it.live) {
      slots_.push_back(-1);
      continue;
    }
    slots_.push_back(static_cast<int>(samples_.size()));
    // The stretch it sweeps along the road, and the time the runner takes to pass it.
    const float half = 0.5f * (it.zMax - it.zMin);
    float reach = half;
    if (it.motion == Motion::Orbit) {
      const float dx = it.CentreX() - it.pivotX, dzp = 0.5f * (it.zMin + it.zMax) - it.pivotZ;
      reach += std::sqrt(dx * dx + dzp * dzp);
    } else {
      reach += std::fabs(it.axisZ);
    }
    const float centre = it.motion == Motion::Orbit ? it.pivotZ : 0.5f * (it.zMin + it.zMax);
    const float t0 = std::max(centre - reach - s.front, 0.0f) / speed;
    const float t1 = std::max(centre + reach - s.back, 0.0f) / speed;
    for (int i = 0; i <= kSamples; ++i) {
      Sample sample;
      sample.t = t0 + (t1 - t0) * static_cast<float>(i) / kSamples;
      Predict(it, sample.t, sample.x, sample.z);
      // Kept only when the runner overlaps it along the road then.
      const float advance = speed * sample.t;
      sample.overlaps = !(sample.z + half < s.back + advance || sample.z - half > s.front + advance);
      samples_.push_back(sample);
    }
  }
}

bool Autopilot::MovingContact(const Situation& s, const TrackItem& it, int slot, float lane, float& t, float& x,
                              float& cx) const {
  // A moving item is followed through the time the runner passes the stretch it sweeps:
  // it is met when, at one of these moments, the two overlap both along the road and
  // across it. The first such moment is the contact.
  const float lateral = std::max(s.lateralSpeed, 0.1f);
  const float halfW = 0.5f * (it.xMax - it.xMin);
  for (int i = 0; i <= kSamples; ++i) {
    const Sample& sample = samples_[static_cast<size_t>(slot + i)];
    if (!sample.overlaps) continue;
    const float c = CarrierAt(s.x, lane, lateral, sample.t);
    if (std::fabs(c - sample.x) < halfW + s.radius) {
      t = sample.t;
      x = sample.x;
      cx = c;
      return true;
    }
  }
  return false;
}

void Autopilot::Predict(const TrackItem& item, float seconds, float& x, float& z) {
  x = item.CentreX();
  z = 0.5f * (item.zMin + item.zMax);
  switch (item.motion) {
    case Motion::Still: return;
    case Motion::Orbit: {
      const float dx = x - item.pivotX, dz = z - item.pivotZ;
      const float a = item.rate * seconds;
      const float c = std::cos(a), s = std::sin(a);
      x = item.pivotX + dx * c - dz * s;
      z = item.pivotZ + dx * s + dz * c;
      return;
    }
    case Motion::Swing: {
      // The in-out-sine leg out and its mirror back: the share of the way out is
      // 0.5 − 0.5 cos(π phase) for the whole period of two legs.
      const float now = 0.5f - 0.5f * std::cos(kPi * item.phase);
      const float then = 0.5f - 0.5f * std::cos(kPi * (item.phase + item.rate * seconds));
      x += item.axisX * (then - now);
      z += item.axisZ * (then - now);
      return;
    }
  }
}

float Autopilot::Score(const Situation& s, std::span<const TrackItem> items, float lane) {
  Prepare(s, items);
  return ScoreLane(s, items, lane);
}

float Autopilot::ScoreLane(const Situation& s, std::span<const TrackItem> items, float lane) const {
  const AutopilotSettings& k = settings_;
  const float speed = std::max(s.forwardSpeed, 0.1f);
  const float lateral = std::max(s.lateralSpeed, 0.1f);
  float score = -k.movePenalty * std::fabs(lane - s.x);
  int held = s.stickmen;
  // The gun as the group's count makes it: the first tier with room for them all.
  int damage = s.damage;
  float interval = s.fireInterval, burn = s.burnPerSecond;
  int tierHeld = held;
  auto regun = [&] {
    if (s.tiers <= 0 || held == tierHeld) return;
    tierHeld = held;
    int t = 0;
    while (t + 1 < s.tiers && s.ladder[t].capacity < held) ++t;
    damage = s.ladder[t].damage;
    interval = s.ladder[t].fireInterval;
    burn = s.ladder[t].burnPerSecond;
  };
  float gunFreeAt = 0;  // seconds from now until the gun has finished with the targets before
  float airFrom = 1e9f, airTo = -1e9f;  // the stretch a ramp's jump flies over
  int spent[kMostPairs];
  int spentCount = 0;
  auto isSpent = [&](int a) {
    for (int i = 0; i < spentCount; ++i)
      if (spent[i] == a) return true;
    return false;
  };
  auto lose = [&](int count, float weight, float t, bool& wiped) {
    if (count >= held) {
      wiped = true;
      // Every stickman gone: far below any lane that keeps one; later is a little better.
      score -= k.wipeOut * std::max(weight, 0.2f) - t;
      return;
    }
    held -= count;
    score -= weight * k.lossWeight * static_cast<float>(count);
  };

  for (size_t i = 0; i < items.size(); ++i) {
    const TrackItem& it = items[i];
    // The level-end road lies past the finish: the run's reckoning ends there.
    if (it.key - s.front > k.horizon || it.kind == ItemKind::RoadWall) break;
    if (!it.live || it.zMax < s.back || it.zMin - s.front > k.horizon) continue;
    const float dz = std::max(it.zMin - s.front, 0.0f);
    float t = dz / speed;
    float ix = it.CentreX();
    const float halfW = 0.5f * (it.xMax - it.xMin);
    float cx = CarrierAt(s.x, lane, lateral, t);
    bool contact = false;
    if (it.motion == Motion::Still) {
      // The carrier meets it if it is within reach across the road at any moment while
      // the two overlap along it: from the front reaching it to the back leaving it.
      const float tLeave = std::max(it.zMax - s.back, t * speed) / speed;
      const float cxLeave = CarrierAt(s.x, lane, lateral, tLeave);
      contact = std::max(cx, cxLeave) + s.radius > it.xMin && std::min(cx, cxLeave) - s.radius < it.xMax;
    } else {
      contact = MovingContact(s, it, slots_[i], lane, t, ix, cx);
    }
    // Flown over by a ramp's jump: met neither on the ground nor by the gun's aim.
    const float meetZ = it.motion == Motion::Still ? it.zMin : s.front + speed * t;
    if (meetZ > airFrom && meetZ < airTo) continue;
    const float w = weights_[i];
    bool wiped = false;
    switch (it.kind) {
      case ItemKind::Stickman:
        if (!contact) break;
        if (held < s.mostStickmen) {
          ++held;
          score += w;
        } else {
          score += w * k.coinWorth;
        }
        break;
      case ItemKind::Coin:
        if (contact) score += w * k.coinWorth;
        break;
      case ItemKind::Gate: {
        if (!contact || isSpent(static_cast<int>(i))) break;
        int v = it.value;
        // Passing both panes at once: either may be the one taken; count the worse.
        if (it.pair >= 0 && static_cast<size_t>(it.pair) < items.size()) {
          const TrackItem& other = items[static_cast<size_t>(it.pair)];
          if (std::fabs(cx - other.CentreX()) < 0.5f * (other.xMax - other.xMin) + s.radius &&
              std::fabs(other.zMin - it.zMin) < 1.0f)
            v = std::min(v, other.value);
          if (spentCount < kMostPairs) spent[spentCount++] = it.pair;
        }
        if (v >= 0) {
          const int gain = std::min(v, std::max(s.mostStickmen - held, 0));
          held += gain;
          score += w * (static_cast<float>(gain) + static_cast<float>(v - gain) * k.coinWorth);
        } else {
          lose(-v, w, t, wiped);
        }
        break;
      }
      case ItemKind::Hazard:
        if (contact) lose(it.value, w, t, wiped);
        break;
      case ItemKind::Ramp:
        if (contact) {
          // What stands right at its foot can still be met on the way up.
          airFrom = it.zMin + 1.0f;
          airTo = it.zMin + it.jump;
          score += 0.05f * w;
        }
        break;
      case ItemKind::Target:
      case ItemKind::Crate:
      case ItemKind::Giant: {
        // The gun shoots along its ray from the firing point, straight ahead: it starts
        // once the ray is on the target, the target is in range and the gun is done
        // with what stood before it, and stops at contact.
        float dealt = 0;
        regun();
        if (damage > 0 && it.health > 0) {
          const float tAlign = SecondsToAlign(s.x, lane, s.fireOffsetX, lateral, ix - halfW, ix + halfW);
          const float tRange = std::max(it.zMin - s.fireZ - s.range, 0.0f) / speed;
          const float tStart = std::max({tAlign, tRange, gunFreeAt});
          if (t > tStart) {
            const float window = t - tStart;
            const float shots = std::floor(window / interval) + 1;
            dealt = shots * static_cast<float>(damage) + burn * window;
            gunFreeAt = t;
            if (dealt >= static_cast<float>(it.health)) {
              const float needed = std::ceil(static_cast<float>(it.health) / static_cast<float>(damage));
              gunFreeAt = std::min(t, tStart + (needed - 1) * interval + 1.0f / 60.0f);
              if (it.kind != ItemKind::Giant) {
                score += w * it.reward;
                break;
              }
            }
          }
        }
        if (it.kind == ItemKind::Giant) {
          // Harmless to touch; it sheds its stickmen around itself as it loses hit points.
          const float share = it.health > 0 ? std::min(dealt / static_cast<float>(it.health), 1.0f) : 0.0f;
          score += 0.7f * w * it.reward * share;
          break;
        }
        if (contact) lose(it.value, w, t, wiped);
        break;
      }
      case ItemKind::RoadWall: break;  // the reckoning ended before the road (above)
    }
    if (wiped) return score;
  }
  return score;
}

Choice Autopilot::Choose(const Situation& s, std::span<const TrackItem> items) {
  const int lanes = std::max(settings_.lanes, 2);
  const float step = (s.maxX - s.minX) / static_cast<float>(lanes - 1);
  Choice best{std::clamp(s.x, s.minX, s.maxX), -1e30f};
  Prepare(s, items);
  auto consider = [&](float lane) {
    float score = ScoreLane(s, items, lane);
    if (chosen_ && std::fabs(lane - lastX_) <= 0.5f * step) score += settings_.keepBonus;
    if (score > best.score + 1e-4f ||
        (score > best.score - 1e-4f && std::fabs(lane - s.x) < std::fabs(best.x - s.x))) {
      best.score = score;
      best.x = lane;
    }
  };
  consider(best.x);
  for (int i = 0; i < lanes; ++i) consider(s.minX + step * static_cast<float>(i));
  if (chosen_) consider(std::clamp(lastX_, s.minX, s.maxX));
  lastX_ = best.x;
  chosen_ = true;
  return best;
}

float Autopilot::RoadWallLane(const Situation& s, std::span<const TrackItem> items, float fallback) {
  // The nearest wall: the road-wall items at the smallest z still ahead of the runner's back.
  float wallZ = 1e30f;
  for (const TrackItem& it : items)
    if (it.kind == ItemKind::RoadWall && it.zMax >= s.back) wallZ = std::min(wallZ, it.zMin);
  if (wallZ > 1e29f) return fallback;
  const TrackItem* pick = nullptr;
  bool gap = false;
  for (const TrackItem& it : items) {
    if (it.kind != ItemKind::RoadWall || std::fabs(it.zMin - wallZ) > 0.5f) continue;
    if (!it.live) {
      // A broken obstacle leaves a gap to run through: the nearest gap wins.
      if (!gap || std::fabs(it.CentreX() - s.x) < std::fabs(pick->CentreX() - s.x)) pick = &it;
      gap = true;
    } else if (!gap && (!pick || it.health < pick->health)) {
      pick = &it;
    }
  }
  if (!pick) return fallback;
  // Through a gap with the body; at an obstacle with the gun's ray on its centre.
  return std::clamp(gap ? pick->CentreX() : pick->CentreX() - s.fireOffsetX, s.minX, s.maxX);
}

}  // namespace rs::bot
