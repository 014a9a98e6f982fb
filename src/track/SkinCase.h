#pragma once
// A case with a weapon skin inside: each hit flaps its lid and wobbles it the
// other way; broken, it opens and the skin flies into the player, where it
// replaces the gun of its ladder index with the skinned one. The opened case
// shrinks away but stays in the level.
#include "platform/assets/Fields.h"
#include "track/Breakable.h"

namespace rs {

class SkinCase : public Breakable {
 public:
  static void DeclareFields(FieldList<SkinCase>& f);

  /// The lid.
  Ref<Transform> caseCap;
  /// The skin inside, which flies to the player.
  Ref<Transform> skinMisille;
  /// Ladder index of the gun the skin replaces.
  int skinIndex = 0;
  /// Sign of the next wobble; flips on every hit.
  int rotationMultiplier = 1;

  /// Creation step: the level-end factor.
  void Awake() override;
  void Init() override;
  void TakeDamage(int damage) override;
  void Interract(Transform& interractor) override;
  void OnDestroyed() override {}

 private:
  void Open();
};

}  // namespace rs
