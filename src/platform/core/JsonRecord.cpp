#include "platform/core/JsonRecord.h"

#include <charconv>
#include <cmath>

#include "platform/core/FloatText.h"

namespace rs {

double JsonRecord::Float(float value) {
  if (!std::isfinite(value)) return value;
  char buf[32];
  auto [end, ec] = ToChars(buf, buf + sizeof buf, value);
  double shortest = value;
  if (ec == std::errc()) FromChars(buf, end, shortest);
  // The shortest decimal names the float; the double nearest to it converts back
  // to that float except in rare halfway cases, where the exact value is kept.
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

}  // namespace rs
