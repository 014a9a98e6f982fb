/*
 * Readies a pose slot: Init gathers the figure's bones, hides its renderer and stops its animator,
 * leaving a still pose to copy.
 */
#include "gun/StickmanDummy.h"

#include "gun/CollectableStickman.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rs {

void StickmanDummy::DeclareFields(FieldList<StickmanDummy>& f) {
  f.Add("rigParts", &StickmanDummy::rigParts).Add("rig", &StickmanDummy::rig);
}

void StickmanDummy::Init() {
  // Bones already listed, by the fields or an earlier Init, are kept as they are; with neither
  // bones nor a rig the list stays empty.
  if (rigParts.empty() && rig) CollectableStickman::CollectBones(rig->transform(), rigParts);
  meshRenderer = GetComponentInChildren<SkinnedMeshRenderer>(true);
  if (SkinnedMeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(false);
  // The dummy is a still figure: its animator would pose its bones back to a clip.
  if (Animator* animator = GetComponentInChildren<Animator>(true)) animator->SetEnabled(false);
  // The check gives a childless dummy a null model instead of asking for a child that isn't there.
  stickmanModel = transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
}

RS_REGISTER_COMPONENT(StickmanDummy);

}  // namespace rs
