// Letter keys: pressed for one frame, mapped from characters, and no trouble for
// a text field that receives the same letters as typed text.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"

using namespace rs;

TEST(KeyboardKeysTest, ALetterKeyIsDownInTheFrameItArrivesOnly) {
  test::TestWorld tw;
  tw.driver().input().Press(Key::L);
  tw.Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::L));
  EXPECT_FALSE(Input::GetKeyDown(Key::K));
  tw.Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::L));

  const struct {
    char c;
    bool letter;
    Key key;
  } cases[] = {{'a', true, Key::A}, {'L', true, Key::L}, {'z', true, Key::Z}, {'Z', true, Key::Z},
               {'1', false, Key::A}, {'@', false, Key::A}, {'[', false, Key::A}};
  for (const auto& c : cases) {
    Key key = Key::Backspace;
    EXPECT_EQ(LetterKey(c.c, key), c.letter) << c.c;
    if (c.letter) {
      EXPECT_EQ(key, c.key) << c.c;
    }
  }
}

TEST(KeyboardKeysTest, LettersTypedIntoATextFieldKeepTheEditGoing) {
  test::TestWorld tw;
  test::WidgetTree ui(tw);
  auto* box = ui.Add<Image>("Name", nullptr, {0, 0}, {600, 100});
  auto* label = ui.Add<Text>("Text", box->rectTransform(), {0, 0}, {580, 90});
  auto* field = box->gameObject().AddComponent<InputField>();
  field->textComponent = label;
  tw.Frames(1);
  field->ActivateInputField();
  auto& keys = tw.driver().input();
  keys.Type("kl");  // a keyboard sends each letter as text and as its key
  keys.Press(Key::K);
  keys.Press(Key::L);
  tw.Frames(1);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->text(), "kl");
  keys.Press(Key::Escape);
  tw.Frames(1);
  EXPECT_FALSE(field->isFocused());
}
