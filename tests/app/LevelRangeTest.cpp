// --levels A-B as runshot-sim --bot and runshot --overview read it, each with its own top level.
#include <gtest/gtest.h>

#include "app/AppSession.h"

namespace rs {
namespace {

TEST(LevelRange, ReadsARangeOrOneLevelWithinTheTop) {
  // The top level passed below is 80, so "80-80" is the last range accepted, while "1-81" and "81"
  // go one past it. The row of twenty nines is too large for a 64-bit integer and must be refused,
  // not wrapped.
  struct Case {
    const char* text;
    bool ok;
    int first, last;
  } cases[] = {
      {"3-7", true, 3, 7},   {"5", true, 5, 5},    {"80-80", true, 80, 80}, {"007", true, 7, 7},
      {"7-3", false, 0, 0},  {"0-3", false, 0, 0}, {"1-81", false, 0, 0},   {"81", false, 0, 0},
      {"", false, 0, 0},     {"-3", false, 0, 0},  {"3-", false, 0, 0},     {"1-2-3", false, 0, 0},
      {"+3", false, 0, 0},   {" 3", false, 0, 0},  {"x", false, 0, 0},      {"99999999999999999999", false, 0, 0},
  };
  for (const Case& c : cases) {
    // No valid level is -1, so a refused text that still wrote a result would show.
    int first = -1, last = -1;
    EXPECT_EQ(ParseLevelRange(c.text, 80, first, last), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(first, c.ok ? c.first : -1) << '"' << c.text << "\" (left as it was when refused)";
    EXPECT_EQ(last, c.ok ? c.last : -1) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace rs
