/*
 * Compares the portable float conversions with the standard library's, in both directions, over
 * values and texts chosen for their edge cases. Std and Portable turn a float into text in the
 * same three modes, so a test can compare the strings directly. The last test covers Worker and
 * RunMainLoop, which must finish their work before the results are read.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/FloatText.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Worker.h"

using namespace rs;

namespace {

// The snprintf/strtod versions (what the web build uses) must write what the
// library's std::to_chars writes, so that texts and saves read the same everywhere.
std::string Std(float v, int mode, int precision = -1) {
  char buf[128];
  // Mode 0 is the shortest text, 1 the shortest in general format, and 2 fixed with the given
  // number of decimals. The result is not null-terminated, so the string is built up to r.ptr.
  std::to_chars_result r = mode == 0   ? std::to_chars(buf, buf + sizeof buf, v)
                           : mode == 1 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general)
                                       : std::to_chars(buf, buf + sizeof buf, double(v), std::chars_format::fixed,
                                                       precision);
  return std::string(buf, r.ptr);
}

// The value is passed as a double in every mode. In modes 0 and 1 the digits must still be the
// shortest for a float: 0.1f widens to about 0.100000001490 but has to print as 0.1.
std::string Portable(float v, int mode, int precision = -1) {
  char buf[128];
  std::to_chars_result r = detail::ToCharsPortable(buf, buf + sizeof buf, mode == 2 ? double(v) : v, mode != 2,
                                                   mode == 0,
                                                   mode == 2 ? std::chars_format::fixed : std::chars_format::general,
                                                   precision);
  // A failure becomes a word that no library text equals, so it shows up as a mismatch.
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

// Includes both zeros, values on either side of the switch to exponents, 2^24, and the smallest
// denormal, smallest normal and largest float.
const std::vector<float> kValues = {0.0f,     -0.0f,   1.0f,      -1.5f,    0.1f,     0.3f,       2.5f,
                                    100.0f,   1000.0f, 123456.0f, 1e5f,     1e6f,     1e7f,       1.25e8f,
                                    1e20f,    3e-5f,   0.0001f,   1e-4f,    1.0e-7f,  123.456f,   16777216.0f,
                                    0.333333f, 9.99f, 1234567.0f, 12345678.0f, 123456.7f, 100000.5f, 1.5e-5f,  1.17549435e-38f, 3.40282347e38f, 1e-45f, 65535.5f, 0.5f};

}  // namespace

TEST(FloatText, PortableTextMatchesTheLibrary) {
  for (float v : kValues) {
    EXPECT_EQ(Portable(v, 0), Std(v, 0)) << "plain " << v;
    EXPECT_EQ(Portable(v, 1), Std(v, 1)) << "general " << v;
    // Exact halves matter here: 2.5 with no decimals prints as 2, because ties go to the even
    // digit.
    for (int decimals : {0, 1, 2, 5}) EXPECT_EQ(Portable(v, 2, decimals), Std(v, 2, decimals)) << "fixed " << v;
  }
  for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(Portable(v, 0), Std(v, 0));
  // "123.5" needs five characters, so a three-character buffer must report an error instead of
  // giving cut-off text.
  char small[3];
  EXPECT_EQ(detail::ToCharsPortable(small, small + 3, 123.5, false, true, std::chars_format::general, -1).ec,
            std::errc::value_too_large);
}

TEST(FloatText, PortableReadingMatchesTheLibrary) {
  // Many of these are cases where strtod and from_chars differ: strtod accepts "+1", " 1" and the
  // hex form, while from_chars rejects the first two and reads only the 0 of "0x1p3".
  for (const char* text : {"0", "-0", "1.5", "0.1", "1e5", "1E-3", "3.40282347e38", "1e-45", "12abc", ".5", "5.",
                           "inf", "-nan", "1e", "+1", " 1", "", "abc", "-", "0x1p3", "1e400", "-1e400"}) {
    const std::string s = text;
    float want = -7, got = -7;
    auto a = std::from_chars(s.data(), s.data() + s.size(), want);
    double d = -7;
    auto b = detail::FromCharsPortable(s.data(), s.data() + s.size(), d, true);
    if (b.ec == std::errc()) got = float(d);
    EXPECT_EQ(b.ec, a.ec) << '"' << s << '"';
    // How much was consumed must match as well: "12abc" stops after 2 characters, and "1e" after 1
    // because no exponent follows.
    EXPECT_EQ(b.ptr - s.data(), a.ptr - s.data()) << '"' << s << '"';
    // NaN never equals itself, so it is left out here. The sign is compared separately because -0
    // equals 0.
    if (a.ec == std::errc() && !std::isnan(want)) {
      EXPECT_EQ(got, want) << '"' << s << '"';
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << '"' << s << '"';
    }
  }
}

TEST(MainLoop, WorkersAndFramesFinishTheirWork) {
  int done = 0;
  Worker w([&] { ++done; });
  // If the worker is not joinable, its work must already be done by now; otherwise the join has to
  // come before done is read.
  if (w.joinable()) w.join();
  EXPECT_EQ(done, 1);

  int frames = 0, ends = 0;
  // The frame function returns true for 1 and 2 and false for 3, so the third frame still runs and
  // is the last.
  RunMainLoop([&] { return ++frames < 3; }, [&] { ++ends; });
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(ends, 1) << "the end runs once, after the last frame";
}
