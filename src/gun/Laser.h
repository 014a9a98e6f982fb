#pragma once
// The laser sight of a gun: a beam from behind the firing point to the end of the
// gun's range, shown while the gun holds a group (once the laser is unlocked).
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class Gun;
class GunManager;
class MeshRenderer;

class Laser : public Component {
 public:
  static void DeclareFields(FieldList<Laser>& f);

  /// The gun among the parents.
  Ref<Gun> _gun;
  /// Shown with the beam.
  Ref<MeshRenderer> stickmanMesh;
  /// The beam (a mesh two units long along its own vertical axis).
  Ref<MeshRenderer> lazerMesh;
  Ref<GunManager> _gunManager;

  void Start() override;
  /// Lays the beam along the gun's range, closed.
  void Init();
  /// Shows the beam, if the laser is unlocked.
  void OpenLaser();
  /// Hides the beam.
  void CloseLaser();
};

}  // namespace rs
