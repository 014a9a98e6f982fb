#pragma once
// Spawns particle effects by index: world effects where something happens in the
// track, UI effects under the screen's UI space. Each effect template removes
// itself once it has played (stopAction Destroy); UI effects can also be removed
// after their system's duration. World effects launched by index are kept instead:
// a copy that has played switches itself off and the next launch of the same
// effect plays it again, so the blasts of steady firing build no objects. On a device with a keyboard the keys L, K and M
// launch UI effects 0, 1 and 2 for checking them.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"
#include "platform/ui/RectTransform.h"

namespace rs {

class GameObject;

class ParticleManager : public MonoSingleton<ParticleManager> {
 public:
  static void DeclareFields(FieldList<ParticleManager>& f);

  /// Boot step: takes the UI space from the UI manager.
  virtual void Init();

  /// A copy of world effect `index` at `pos`, scaled by `scaleMultiplier`; nullptr
  /// (logged) when the index is outside the list. A copy that has played out under
  /// this manager is reused (at most kMaxKeptPerEffect are kept per effect).
  GameObject* Launch(int index, Vector3 pos, float scaleMultiplier);
  /// A copy of `effect` at `pos` with no rotation, under this manager's object,
  /// its scale multiplied by `scaleMultiplier`.
  GameObject* LaunchEffect(const TemplateRef& effect, Vector3 pos, float scaleMultiplier);
  /// A copy of UI effect `index` at `screenPos` (screen pixels) under the UI space;
  /// nullptr (logged) when the index is outside the list or there is no UI space.
  GameObject* LaunchUI(int index, Vector3 screenPos, float scaleMultiplier, bool autoDestroy);
  /// A copy of `effect` at `screenPos` under the UI space; with `autoDestroy` it is
  /// destroyed after its particle system's duration.
  GameObject* LaunchEffectUI(const TemplateRef& effect, Vector3 screenPos, float scaleMultiplier, bool autoDestroy);

  /// Developer keys L, K, M (a scene without the boot step is initialised here first).
  void Update() override;

  /// World effects, by index.
  std::vector<TemplateRef> particleEffects;
  /// UI effects, by index.
  std::vector<TemplateRef> UIParticleEffects;
  /// The rectangle UI effects are made under; taken at Init.
  Ref<RectTransform> _UISpace;

  /// Most copies of one world effect kept for reuse; launches beyond them make
  /// copies that remove themselves as before.
  static constexpr size_t kMaxKeptPerEffect = 64;

 private:
  // A copy of a world effect kept for reuse: switched off once played.
  struct KeptEffect {
    Ref<GameObject> object;
    Vector3 scale;  // its own scale before the launch's multiplier
  };
  static bool InRange(int index, size_t size);
  // A played-out copy of effect `index`, or nullptr; forgets copies that are gone.
  GameObject* TakeKept(int index, Vector3& scale);
  bool initialized_ = false;
  std::vector<std::vector<KeptEffect>> kept_;
};

}  // namespace rs
