#pragma once
// Numbers printed for the player and the log, the same on every device: a point
// as the decimal separator, no group separators, halves rounded away from zero.
#include <string>

namespace rs {

class NumberFormat {
 public:
  NumberFormat() = delete;

  /// `value` with exactly `decimals` decimals (0..9): Fixed(12.345, 1) is "12.3",
  /// Fixed(89.6, 0) is "90". Not-a-number and infinities print as "0".
  static std::string Fixed(double value, int decimals);
};

}  // namespace rs
