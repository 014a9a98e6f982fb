/*
 * Converts floating-point numbers to text and back on top of snprintf, strtof and strtod,
 * following the conventions of std::to_chars and std::from_chars. Writing handles NaN and infinity
 * first, then hex, then an explicit precision; what remains is the search for the shortest text,
 * which builds a fixed and a scientific form and picks one. The finished text goes through Copy,
 * which checks the room in the caller's buffer.
 */
#include "platform/core/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rs::detail {
namespace {

// The C library formats and reads numbers in the "C" locale unless a program calls
// setlocale, which the game never does.
std::to_chars_result Copy(char* first, char* last, const char* text, size_t n) {
  // Nothing is written when the text does not fit, and no terminating zero is added when it does.
  if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

// A float arrives widened to double and must be compared as a float: 0.1f widened is
// 0.10000000149011612, so a double comparison would reject the text "0.1". It is read with strtof
// because going through a double could round twice.
bool ReadsBack(const char* text, double value, bool isFloat) {
  if (isFloat) return std::strtof(text, nullptr) == static_cast<float>(value);
  return std::strtod(text, nullptr) == value;
}

}  // namespace

std::to_chars_result ToCharsPortable(char* first, char* last, double value, bool isFloat, bool plain,
                                     std::chars_format format, int precision) {
  char buf[512];
  // The sign of a NaN comes from signbit, since comparing a NaN with 0 is false either way.
  if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
  if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
  if (format == std::chars_format::hex) {
    int n = precision < 0 ? std::snprintf(buf, sizeof buf, "%a", value)
                          : std::snprintf(buf, sizeof buf, "%.*a", precision, value);
    // std::to_chars writes no "0x".
    const char* text = buf;
    std::string s(buf, static_cast<size_t>(n));
    // The prefix is searched for rather than cut from the front, because a minus sign comes before
    // it: "-0x1p+0" becomes "-1p+0".
    size_t x = s.find("0x");
    if (x != std::string::npos) s.erase(x, 2);
    text = s.c_str();
    return Copy(first, last, text, s.size());
  }
  if (precision >= 0) {
    const char* printfFormat = format == std::chars_format::fixed        ? "%.*f"
                               : format == std::chars_format::scientific ? "%.*e"
                                                                         : "%.*g";
    int n = std::snprintf(buf, sizeof buf, printfFormat, precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buf)) {
      // Long results are measured first with a null buffer, the extra byte being for the
      // terminating zero. 1e300 with 300 decimals, for example, takes 602 characters.
      std::string big(static_cast<size_t>(std::snprintf(nullptr, 0, printfFormat, precision, value)) + 1, '\0');
      n = std::snprintf(big.data(), big.size(), printfFormat, precision, value);
      return Copy(first, last, big.data(), static_cast<size_t>(n));
    }
    return Copy(first, last, buf, static_cast<size_t>(n));
  }

  // The fewest significant digits that read back as the same number.
  const int most = isFloat ? 9 : 17;
  // Tries 1, 2, 3... digits until the text reads back: 1.5 fails as "2e+00" and passes as
  // "1.5e+00". The last count is not tested, because 9 digits for a float and 17 for a double are
  // enough for any value.
  int digits = 1;
  for (; digits < most; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    if (ReadsBack(buf, value, isFloat)) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  // buf: [-]d[.ddd]e±XX
  std::string text(buf);
  // Taken from the text, not from value < 0, so that -0.0 keeps its minus.
  const bool negative = text[0] == '-';
  const size_t e = text.find('e');
  std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string d;  // the digits alone
  for (char c : mantissa)
    if (c != '.') d += c;
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  const int p = static_cast<int>(d.size());

  std::string scientific = d.substr(0, 1);
  if (p > 1) scientific += "." + d.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  scientific += exp;

  std::string fixed;
  if (exponent >= p - 1) {
    // A whole number: its exact digits (std::to_chars writes those too).
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
    fixed = buf;
  } else if (exponent >= 0) {
    // The point goes after exponent + 1 digits: 12.5 has the digits "125" and exponent 1, which
    // gives "12" and "5".
    fixed = d.substr(0, static_cast<size_t>(exponent + 1)) + "." + d.substr(static_cast<size_t>(exponent + 1));
  } else {
    // Puts -exponent - 1 zeros after the point: 0.05 has the digit "5" and exponent -2, so one
    // zero.
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + d;
  }

  const std::string* pick = &scientific;
  if (plain) {
    // A tie goes to fixed: 10000 stays as it is, level with "1e+04", while 100000 becomes the
    // shorter "1e+05".
    if (fixed.size() <= scientific.size()) pick = &fixed;
  } else if (format == std::chars_format::fixed) {
    pick = &fixed;
  } else if (format == std::chars_format::general) {
    // As the library does: %g's choice at its default precision of 6.
    if (exponent >= -4 && exponent < 6) pick = &fixed;
  }
  std::string out = (negative ? "-" : "") + *pick;
  return Copy(first, last, out.data(), out.size());
}

std::from_chars_result FromCharsPortable(const char* first, const char* last, double& value, bool isFloat) {
  // Like std::from_chars: no leading blanks, no '+', no "0x" (it reads the "0").
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, std::errc::invalid_argument};
  // strtod needs a terminating zero, which the caller's range may lack. The end it reports is
  // turned back into a position in that range below.
  std::string text(first, last);
  const size_t sign = text[0] == '-' ? 1 : 0;
  // strtod would read the hex number, so the parse stops after the zero: "-0x1F" gives -0.0 with
  // the returned pointer at the 'x'.
  if (text.size() >= sign + 2 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
    value = sign ? -0.0 : 0.0;
    return {first + sign + 1, std::errc()};
  }
  if (text.size() > sign && (text[sign] == '+' || text[sign] == '-' || text[sign] == ' '))
    return {first, std::errc::invalid_argument};
  errno = 0;
  char* end = nullptr;
  const double v = isFloat ? static_cast<double>(std::strtof(text.c_str(), &end)) : std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  // ERANGE may also be set for tiny subnormal results, which are still usable. Only overflow to
  // infinity or underflow to zero is reported, and value then stays untouched.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {ptr, std::errc::result_out_of_range};
  value = v;
  return {ptr, std::errc()};
}

}  // namespace rs::detail

namespace rs {

std::string ShortestText(float value) {
  char buf[32];  // a float's shortest text is at most 15 characters
  auto [end, ec] = ToChars(buf, buf + sizeof buf, value);
  return std::string(buf, ec == std::errc() ? end : buf);
}

}  // namespace rs
