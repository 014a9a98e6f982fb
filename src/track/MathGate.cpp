/*
 * Applies a gate's number to the runner's stickmen, once per pair. Init writes the value, look and
 * owner; Interract later reads the value, takes or makes stickmen, and closes the pair through
 * MathGates. The gate's own spent_ flag covers one without a pair, and the pair's flag covers the
 * twin. GiveStickman makes a single stickman per call and reports whether it could.
 */
#include "track/MathGate.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/GameManager.h"
#include "gun/CollectableStickman.h"
#include "gun/Gun.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "platform/ui/WorldText.h"
#include "presentation/Haptics.h"
#include "track/MathGates.h"
#include "track/TrackCalls.h"

namespace rs {

void MathGate::DeclareFields(FieldList<MathGate>& f) {
  f.Add("gateText", &MathGate::gateText)
      .Add("gateValue", &MathGate::gateValue)
      .Add("gateRenderer", &MathGate::gateRenderer)
      .Add("parent", &MathGate::parent)
      .Add("collectableSticmanObject", &MathGate::collectableSticmanObject);
}

RS_REGISTER_COMPONENT(MathGate);

// The minus sign comes from to_string: 5 gives "+5", 0 gives "+0" and -3 gives "-3".
std::string MathGate::ValueText(int value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

void MathGate::Init(int value, const Material& mat, MathGates* gatesParent) {
  gateValue = value;
  if (WorldText* text = gateText.Get()) text->SetText(ValueText(value));
  if (MeshRenderer* pane = gateRenderer.Get()) {
    // A named material replaces the pane's own; an unnamed one just lends its colour.
    if (mat.named()) pane->SetMaterial(mat.name);
    else pane->color = mat.color;
  }
  parent = gatesParent;
}

void MathGate::Interract(Transform&) {
  MathGates* pair = parent.Get();
  // A runner crossing the line between the two panes touches both in one step: the
  // first one taken spends the pair, and the twin's contact is not applied.
  if (spent_ || (pair && pair->IsSpent())) return;
  // Set before any effect, so a second contact during the calls below returns early.
  spent_ = true;
  Haptics::Medium();
  if (gateValue < 0) {
    // −gateValue, kept in range for the most negative value.
    const int64_t loss = -static_cast<int64_t>(gateValue);
    // Negating in 64 bits avoids overflow: -2147483648 becomes 2147483648, which is then capped at
    // 2147483647.
    TrackCalls::LooseStickmen(static_cast<int>(std::min<int64_t>(loss, std::numeric_limits<int>::max())));
  } else {
    // A value of 0 adds nobody but still spends the gate. The loop stops at the first failure,
    // because a missing template would fail and log again for each remaining stickman.
    for (int i = 0; i < gateValue; ++i)
      if (!GiveStickman()) break;
  }
  // The pair turns off both colliders; a gate without one turns off its own.
  if (pair) {
    pair->DeactivateGates();
  } else if (Collider* collider = GetComponent<Collider>()) {
    collider->SetEnabled(false);
  }
  if (MeshRenderer* pane = gateRenderer.Get()) pane->color = kUsedColor;
}

bool MathGate::GiveStickman() {
  // Up to 2 units to either side, 2 to 4 up and 2 to 5 ahead, so the stickmen of one gate don't
  // start on the same spot.
  const Vector3 offset{Random::Range(-2.0f, 2.0f), Random::Range(2.0f, 4.0f), Random::Range(2.0f, 5.0f)};
  GameObject* made = collectableSticmanObject.Instantiate(transform().position() + offset, Quaternion::identity());
  CollectableStickman* stickman = made ? made->GetComponent<CollectableStickman>() : nullptr;
  if (!stickman) {
    Log::Error("MathGate: " + gameObject().name() + " has no stickman template (\"" +
               collectableSticmanObject.path() + "\") to make its stickmen from");
    // The template made an object without the stickman component, so it is removed rather than
    // left on the track.
    if (made) TrackCalls::Destroy(*made);
    return false;
  }
  stickman->Init();
  // Without a current gun the stickman stays where it was made, and the collected event still
  // fires.
  if (Gun* gun = TrackCalls::CurrentGun()) gun->AddToGun(*stickman);
  if (GameManager* game = GameManager::Instance()) game->OnStickmanCollected.Invoke();
  return true;
}

}  // namespace rs
