/*
 * Gathers the scene's stickmen at level start and gives them the colour picked by a stored index.
 * Init fills the list and prepares each stickman before ChangeStickmenColor paints them; stickmen
 * that are activated later add themselves to the same list.
 */
#include "gun/CollectableStickmanManager.h"

#include <algorithm>
#include <string>

#include "core/GameDataManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"

namespace rs {

void CollectableStickmanManager::DeclareFields(FieldList<CollectableStickmanManager>& f) {
  f.Add("stickmanColor", &CollectableStickmanManager::stickmanColor);
}

void CollectableStickmanManager::Init() {
  const int index = Prefs::GetInt("StickmenColorIndex", 0);
  GameDataManager* data = GameDataManager::Instance();
  // The order matters: the table is read only once its manager is known to exist. A table of 5
  // colours accepts 0 to 4.
  const bool inTable = data && index >= 0 && index < static_cast<int>(data->stickmanColors.size());
  if (inTable) {
    stickmanColor = data->stickmanColors[static_cast<size_t>(index)];
  } else {
    // Nothing in the game writes the key; a colour outside the table keeps the authored one.
    Log::Error("CollectableStickmanManager: \"StickmenColorIndex\" " + std::to_string(index) +
               " is not in the stickman colour table; the stickmen keep their colour");
  }
  const std::vector<CollectableStickman*> found = gameObject().world().FindObjectsOfType<CollectableStickman>();
  // Replaces the old list, so running Init again does not register a stickman twice.
  stickmen.assign(found.begin(), found.end());
  for (const Ref<CollectableStickman>& s : stickmen)
    if (s) s->Init();
  // Has to follow the loop above, because each stickman's Init sets the stickmanModel that the
  // colouring looks up.
  if (inTable) ChangeStickmenColor(stickmanColor);
}

void CollectableStickmanManager::ChangeStickmenColor(Color clr) {
  // Clears out the dead references first, which lets the loop below use each one without a test.
  std::erase_if(stickmen, [](const Ref<CollectableStickman>& s) { return !s; });
  for (const Ref<CollectableStickman>& s : stickmen) {
    Transform* model = TransformOf(s->stickmanModel);
    if (!model) continue;
    if (MeshRenderer* renderer = model->gameObject().GetComponentInChildren<MeshRenderer>(true)) renderer->color = clr;
  }
}

RS_REGISTER_COMPONENT(CollectableStickmanManager);

}  // namespace rs
