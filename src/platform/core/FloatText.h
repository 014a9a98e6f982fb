#pragma once
// Floating-point numbers to text and back, in the "C" locale: rs::ToChars and
// rs::FromChars take the arguments of std::to_chars and std::from_chars and give the
// same results. Use them instead of the floating-point std::to_chars/std::from_chars,
// which the web toolchain's library lacks (whole numbers may keep using std::).
// Where the library has them, these are the std:: functions; elsewhere they are
// built on snprintf and strtod (the detail:: versions, compiled everywhere so that
// the tests compare them with the library's).
#include <charconv>
#include <string>
#include <system_error>

namespace rs {

namespace detail {
/// `precision` < 0: the shortest text that reads back as the same value (a float's
/// when `isFloat`); `plain`: std::to_chars without a format (fixed or scientific,
/// whichever is shorter).
std::to_chars_result ToCharsPortable(char* first, char* last, double value, bool isFloat, bool plain,
                                     std::chars_format format, int precision);
std::from_chars_result FromCharsPortable(const char* first, const char* last, double& value, bool isFloat);
}  // namespace detail

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
  return std::to_chars(first, last, value, format);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
  return std::to_chars(first, last, value, format);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
  return std::to_chars(first, last, value, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                        std::chars_format format = std::chars_format::general) {
  return std::from_chars(first, last, value, format);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                        std::chars_format format = std::chars_format::general) {
  return std::from_chars(first, last, value, format);
}
#else
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return detail::ToCharsPortable(first, last, value, true, true, std::chars_format::general, -1);
}
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return detail::ToCharsPortable(first, last, value, false, true, std::chars_format::general, -1);
}
inline std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
  return detail::ToCharsPortable(first, last, value, true, false, format, -1);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
  return detail::ToCharsPortable(first, last, value, false, false, format, -1);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
  return detail::ToCharsPortable(first, last, value, false, false, format, precision < 0 ? 6 : precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                        std::chars_format = std::chars_format::general) {
  double d = 0;
  std::from_chars_result r = detail::FromCharsPortable(first, last, d, true);
  if (r.ec == std::errc()) value = static_cast<float>(d);
  return r;
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                        std::chars_format = std::chars_format::general) {
  return detail::FromCharsPortable(first, last, value, false);
}
#endif

/// The shortest text that reads back as the same float, as ToChars writes it
/// ("1.5", "3", "1e+10").
std::string ShortestText(float value);

}  // namespace rs
