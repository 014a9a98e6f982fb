// What the asset checker checks of the track objects in every scene and template
// once built: gates that show and hold their values, ramps that can rise and
// open, rewards that are rewards, carriers that wait for the level start.
#include <string>
#include <vector>

#include "core/Level.h"
#include "gun/GunManager.h"
#include "platform/assets/AssetChecker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/WorldText.h"
#include "track/Breakable.h"
#include "track/EscapingGiant.h"
#include "track/IBreakeReward.h"
#include "track/JumpRamp.h"
#include "track/MathGate.h"
#include "track/MathGates.h"
#include "track/PaymentArea.h"
#include "track/RotatingObstacle.h"
#include "track/SkinCase.h"
#include "track/TurnPlatform.h"

namespace rs {
namespace {

// Builds the path by putting each parent's name in front: `Left` under `Pair` under `Track` gives
// `Track/Pair/Left`.
std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// Ties the checked file's name to the caller's error list. It holds references only, so it must
// not outlive the arguments it was built from.
struct Report {
  const std::string& file;
  std::vector<std::string>& errors;
  void Fault(const GameObject& go, const std::string& what) { errors.push_back(file + ": " + PathOf(go) + ": " + what); }
};

// Gathers the components root by root, in the order of `roots`. The pointers are borrowed from the
// scene objects.
template <class T>
std::vector<T*> All(const std::vector<GameObject*>& roots) {
  std::vector<T*> out;
  for (GameObject* root : roots) {
    // A fresh list for each root keeps the result right whether the call appends to its argument
    // or replaces it.
    std::vector<T*> found;
    root->GetComponentsInChildren(found, true);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

// The top weapon tier of the level the objects belong to; -1 outside a level.
int LevelTopTier(const std::vector<GameObject*>& roots) {
  // Only the roots themselves are looked at, and the first Level found decides; one deeper in the
  // tree is not seen.
  for (GameObject* root : roots)
    if (Level* level = root->GetComponent<Level>()) return level->maxGunIndex;
  return -1;
}

// An empty list passes. Each entry must resolve to an object that itself carries an IBreakeReward.
// Messages count from 1, so an empty third slot reads "reward 3 is missing".
void CheckRewards(Report& r, const Component& owner, const std::vector<Ref<Transform>>& rewards) {
  for (size_t i = 0; i < rewards.size(); ++i) {
    const Transform* t = rewards[i].Get();
    if (!t) {
      r.Fault(owner.gameObject(), "reward " + std::to_string(i + 1) + " is missing");
    } else if (!t->gameObject().GetComponent<IBreakeReward>()) {
      r.Fault(owner.gameObject(), "reward \"" + PathOf(t->gameObject()) +
                                      "\" is not a reward: it carries neither a collectable stickman nor a money pickup");
    }
  }
}

// The value is held by the pair and by the gate and is also shown as text, and the three must
// agree. With 10 on the pair, 5 on the gate and a text made from 5, only the pair's mismatch is
// reported, since the text is compared with the gate.
void CheckGate(Report& r, const MathGates& pair, const MathGate* gate, const char* side, int value) {
  if (!gate) {
    r.Fault(pair.gameObject(), std::string("the ") + side + " gate is not set");
    return;
  }
  const GameObject& go = gate->gameObject();
  // Also catches one gate listed by two pairs, as its parent can match only one of them.
  if (gate->parent.Get() != &pair) r.Fault(go, "the gate's pair (parent) is not the pair it belongs to");
  if (gate->gateValue != value)
    r.Fault(go, "the gate holds " + MathGate::ValueText(gate->gateValue) + " but its pair's " + side + " value is " +
                    MathGate::ValueText(value));
  const WorldText* text = gate->gateText.Get();
  if (!text || text->text().empty()) r.Fault(go, "the gate shows no value (gateText)");
  else if (text->text() != MathGate::ValueText(gate->gateValue))
    r.Fault(go, "the gate shows \"" + text->text() + "\" but its value is " + MathGate::ValueText(gate->gateValue));
  // Gates of zero or below make no stickmen, so they may leave the template empty.
  if (gate->gateValue > 0 && gate->collectableSticmanObject.empty())
    r.Fault(go, "a positive gate needs the stickman it makes (collectableSticmanObject)");
}

// The carrier enables its rotator itself at the level start, as TurnPlatform::StartTurning does,
// so the rotator has to be stored disabled.
void CheckRotator(Report& r, const Component& owner, const Rotator* rotator) {
  if (!rotator) r.Fault(owner.gameObject(), "has no rotator to turn it");
  else if (rotator->enabled()) r.Fault(owner.gameObject(), "its rotator is enabled: it would turn before the level starts");
}

void CheckTrack(const std::string& file, const std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  Report r{file, errors};
  const int topTier = LevelTopTier(roots);
  for (MathGates* pair : All<MathGates>(roots)) {
    CheckGate(r, *pair, pair->leftGate.Get(), "left", pair->leftGateValue);
    CheckGate(r, *pair, pair->rightGate.Get(), "right", pair->rightGateValue);
  }
  // The loop above reaches gates only through their pairs; this one also finds gates that no pair
  // lists. A listed gate with no parent is reported by both.
  for (MathGate* gate : All<MathGate>(roots))
    if (!gate->parent) r.Fault(gate->gameObject(), "a gate outside a pair (its parent is not set)");
  for (JumpRamp* ramp : All<JumpRamp>(roots)) {
    if (ramp->jumpCurve.keys().empty()) r.Fault(ramp->gameObject(), "a ramp without its rise curve (jumpCurve)");
    // Written as "not above 0" so that a NaN fails too; `<= 0` would let it through.
    if (!(ramp->jumpRange > 0) || !(ramp->jumpTime > 0))
      r.Fault(ramp->gameObject(), "a ramp needs a jumpRange and a jumpTime above 0");
    // Skipped outside a level, where topTier is -1. A top tier equal to kAvailableGunIndex passes.
    if (topTier >= 0 && topTier < JumpRamp::kAvailableGunIndex)
      r.Fault(ramp->gameObject(), "the level's top weapon tier is " + std::to_string(topTier) +
                                      ": a ramp, which opens at tier 7, would never open");
  }
  for (Breakable* target : All<Breakable>(roots)) CheckRewards(r, *target, target->breakeRewards);
  for (TurnPlatform* platform : All<TurnPlatform>(roots)) {
    CheckRewards(r, *platform, platform->breakeRewards);
    CheckRotator(r, *platform, platform->rotator.Get());
  }
  for (RotatingObstacle* carrier : All<RotatingObstacle>(roots)) CheckRotator(r, *carrier, carrier->rotator.Get());
  for (SkinCase* box : All<SkinCase>(roots)) {
    if (!box->skinMisille) r.Fault(box->gameObject(), "a skin case without its skin (skinMisille)");
    // In a level whose top tier is 5, skins 0 to 5 pass and 6 is a fault. Outside a level the
    // bound is the last weapon of all, one less than the count because tiers start at 0.
    const int top = topTier >= 0 ? topTier : GunManager::kAllWeaponsCount - 1;
    if (box->skinIndex < 0 || box->skinIndex > top)
      r.Fault(box->gameObject(), "the skin is for weapon tier " + std::to_string(box->skinIndex) +
                                     ", which is not a tier of 0 to " + std::to_string(top));
  }
  // A giant with a reward amount of 0 sheds nobody and needs no template.
  for (EscapingGiant* giant : All<EscapingGiant>(roots))
    if (giant->rewardStickmanAmount > 0 && giant->collectableStickman.empty())
      r.Fault(giant->gameObject(), "a giant that sheds stickmen needs their template (collectableStickman)");
  for (PaymentArea* pad : All<PaymentArea>(roots))
    if (pad->_price <= 0) r.Fault(pad->gameObject(), "a pay pad needs a price above 0");
}

// CheckTrack has internal linkage, so the pointer handed to this registrar is how code outside
// reaches it.
const AssetObjectCheckRegistrar kTrackCheck{CheckTrack};

}  // namespace
}  // namespace rs
