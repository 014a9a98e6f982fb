// The shared utilities: the short number format (thresholds, decimals, rounding,
// the device's locale), the clock format, random picks and transform tweens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <climits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "presentation/Extentions.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

using namespace rs;

namespace {

// Runs the shared helpers against tables of inputs and expected texts, and against small worlds
// where random draws or tweens are involved. The number tables are used twice: entry by entry in
// the threshold test, and through Formatted(), whose whole output is compared under two locales.
// The tween test advances its world's clock by hand to look before the delay ends and after the
// tween is done.
struct IntCase {
  int number;
  const char* format;
  const char* text;
};

// The suffix is chosen before rounding: 999999 is below a million, so it becomes 999.999 and then
// 1000.0K, not 1.0M. Whole numbers under a thousand ignore the format, negative ones included. An
// empty format keeps the decimals there are, so 1234 gives 1.234K.
constexpr IntCase kIntCases[] = {
    {999, "0.0", "999"},
    {1000, "0.0", "1.0K"},
    {1250, "0.0", "1.3K"},
    {999999, "0.0", "1000.0K"},
    {1000000, "0.0", "1.0M"},
    {2000000, "0.0", "2.0M"},
    {999999999, "0.0", "1000.0M"},
    {1000000000, "0.0", "1.0B"},
    {INT_MAX, "0.0", "2.1B"},
    {-5000, "0.0", "-5000"},
    {INT_MIN, "0.0", "-2147483648"},
    {1500, "", "1.5K"},
    {1234, "", "1.234K"},
    {1500, "0", "2K"},
    {2500, "0", "3K"},  // halves away from zero, not to even
    {123456, "0.00", "123.46K"},
};

struct FloatCase {
  float number;
  const char* format;
  const char* text;
};

// Unlike whole numbers, floats under a thousand follow the format. 0.25 is exact in binary, so it
// is a true half and shows rounding away from zero in both signs. Negative zero must lose its
// sign.
constexpr FloatCase kFloatCases[] = {
    {999.5f, "0", "1000"},  // still below a thousand: the float itself, rounded
    {999.4f, "0", "999"},
    {999.5f, "", "999.5"},
    {12.5f, "", "12.5"},
    {0.25f, "0.0", "0.3"},
    {-0.25f, "0.0", "-0.3"},
    {-0.0f, "", "0"},
    {1000.0f, "0.0", "1.0K"},
    {999999.0f, "0.0", "1000.0K"},
    {1234567.0f, "0.00", "1.23M"},
    {2.5e9f, "0.0", "2.5B"},
};

// Ints first, then floats, in table order, so two results can be compared element by element.
std::vector<std::string> Formatted() {
  std::vector<std::string> out;
  for (const IntCase& c : kIntCases) out.push_back(Extentions::ToStringShortenedNumber(c.number, c.format));
  for (const FloatCase& c : kFloatCases) out.push_back(Extentions::ToStringShortenedNumber(c.number, c.format));
  return out;
}

TEST(ExtentionsTest, ShortensNumbersAtEachThresholdInTheGivenFormat) {
  for (const IntCase& c : kIntCases)
    EXPECT_EQ(Extentions::ToStringShortenedNumber(c.number, c.format), c.text) << c.number << " \"" << c.format << '"';
  for (const FloatCase& c : kFloatCases)
    EXPECT_EQ(Extentions::ToStringShortenedNumber(c.number, c.format), c.text) << c.number << " \"" << c.format << '"';
}

TEST(ExtentionsTest, AnUnknownFormatIsLoggedAndTheShortestFormIsUsed) {
  std::vector<std::string> errors;
  // The sink writes into a local vector, so it has to be removed before the test returns.
  const int token = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  EXPECT_EQ(Extentions::ToStringShortenedNumber(1500, "#,##"), "1.5K");
  Log::RemoveSink(token);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("#,##"), std::string::npos);
}

TEST(ExtentionsTest, NumbersReadTheSameUnderAGermanLocale) {
  const std::vector<std::string> plain = Formatted();
  std::locale german;
  // A named locale that the system lacks makes the constructor throw; the skip then leaves the
  // global locale untouched.
  try {
    german = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  }
  const std::locale previous = std::locale::global(german);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const std::vector<std::string> underGerman = Formatted();
  // The C++ and C locales are process-wide, so both are put back for the tests that follow.
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(underGerman, plain) << "the decimal separator stays '.'";
}

TEST(ExtentionsTest, FormatsTimesAsSecondsMinutesOrHours) {
  // The pairs 59 and 60, 3599 and 3600 sit on either side of each change of form. 307 = 5 × 60 + 7
  // pads its minutes to 05:07, while the hour in 1:02:03 stays unpadded.
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{0, "0"},         {45, "45"},        {59, "59"},           {60, "01:00"},
               {307, "05:07"},   {3599, "59:59"},   {3600, "1:00:00"},    {3723, "1:02:03"},
               {36000, "10:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(Extentions::ToStringTime(c.seconds), c.text) << c.seconds;
}

TEST(ExtentionsTest, RandomElementsComeFromTheGamesRandomSource) {
  const std::vector<int> list{10, 20, 30, 40};
  const std::array<int, 4> array{10, 20, 30, 40};
  auto draw = [&](uint64_t seed) {
    // Not used by name, but it must live through the draws: its seed is what makes them
    // repeatable.
    test::TestWorld tw(seed);
    std::vector<int> picks;
    for (int i = 0; i < 200; ++i) picks.push_back(i % 2 ? Extentions::RandomElement(list) : Extentions::RandomElement(array));
    return picks;
  };
  const std::vector<int> picks = draw(7);
  for (int v : {10, 20, 30, 40})
    EXPECT_NE(std::find(picks.begin(), picks.end(), v), picks.end()) << v << " is never drawn";
  for (int v : picks) EXPECT_TRUE(v == 10 || v == 20 || v == 30 || v == 40) << v;
  EXPECT_EQ(draw(7), picks) << "the same seed draws the same elements";

  EXPECT_EQ(Extentions::RandomElement(std::vector<GameObject*>{}), nullptr) << "an empty list gives nothing";
  EXPECT_EQ(Extentions::ToList(array), list);
}

TEST(ExtentionsTest, TranslateTweensTowardTheTargetsPoseAfterTheDelay) {
  test::TestWorld tw;
  GameObject* parent = tw.world().CreateObject("Parent");
  parent->transform().SetPosition({0, 10, 0});
  // A starts at local zero under a parent 10 units up, so only a tween in world space can end at
  // (4, 2, 0).
  GameObject* a = tw.world().CreateObject("A", &parent->transform());
  GameObject* b = tw.world().CreateObject("B");
  GameObject* target = tw.world().CreateObject("Target");
  target->transform().SetPosition({4, 2, 0});
  target->transform().SetEulerAngles({0, 90, 0});
  target->transform().SetLocalScale({2, 2, 2});
  ASSERT_EQ(Extentions::GetChildren(parent->transform()), std::vector<Transform*>{&a->transform()});

  Extentions::DOTranslate(a->transform(), target->transform(), 0.5f, Ease::Linear, 0.25f);
  Extentions::DOLocalTranslate(b->transform(), target->transform(), 0.5f);
  // 0.2 s is still inside the 0.25 s delay; the next step reaches 0.8 s, past the end at 0.25 +
  // 0.5 = 0.75 s.
  tw.Seconds(0.2f);
  ExpectNear(a->transform().position(), {0, 10, 0});
  tw.Seconds(0.6f);
  ExpectNear(a->transform().position(), {4, 2, 0});
  ExpectNear(a->transform().eulerAngles(), {0, 90, 0});
  ExpectNear(a->transform().localScale(), {2, 2, 2});
  ExpectNear(b->transform().localPosition(), {4, 2, 0});
  ExpectNear(b->transform().localScale(), {2, 2, 2});
}

}  // namespace
