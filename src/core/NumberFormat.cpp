#include "core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/FloatText.h"

namespace rs {

std::string NumberFormat::Fixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 9);
  if (!std::isfinite(value)) value = 0;
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;  // std::round: halves away from zero
  if (rounded == 0) rounded = 0;                        // no "-0.0"
  char buf[400];  // room for the widest double in fixed notation
  auto [end, ec] = ToChars(buf, buf + sizeof(buf), rounded, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

}  // namespace rs
