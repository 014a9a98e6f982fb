#pragma once
// Steps the special targets share: the level-end damage factor, the hit-point
// text, the rewards' set-up and the contact with the runner.
#include <string_view>

namespace rs {

class Breakable;
class Transform;

class SpecialTargets {
 public:
  /// 1 + 0.1 × the stored "EndDamageIncrementalLevel".
  static float EndDamageFactor();
  /// The text shows `value` as a short number.
  static void ShowHealth(Breakable& target, int value);
  /// The runner ran into the case or the safe: collider off, the level-end road's
  /// multiplier (damage above 50) or the record `eventName`, the target and its
  /// rewards destroyed, the bounce, the loss of `damage` stickmen, a pulse.
  static void Contact(Breakable& target, Transform& interractor, std::string_view eventName);
};

}  // namespace rs
