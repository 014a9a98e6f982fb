// The tape of a world's input: what reached the input state each frame, played
// back into another world as the same touches, text and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputTape.h"
#include "support/TestWorld.h"

using namespace rs;
using rs::test::TestWorld;

namespace {

// What the input state shows in one frame, as text, to compare two runs.
std::string Seen(const InputState& in) {
  // Holds the screen size, each touch with its finger, phase and position, the typed text and the
  // pressed keys, so any difference between two runs changes the string.
  std::string out = std::to_string(in.screenWidth()) + "x" + std::to_string(in.screenHeight());
  for (const Touch& t : in.touches())
    out += " " + std::to_string(t.fingerId) + ":" + std::to_string(int(t.phase)) + "@" +
           std::to_string(t.position.x) + "," + std::to_string(t.position.y);
  out += " '" + in.typedText() + "'";
  for (Key k : in.keysPressed()) out += " " + std::string(KeyName(k));
  return out;
}

}  // namespace

TEST(InputTape, AWorldsInputPlaysBackIntoAnotherWorldAsItWas) {
  InputTape tape;
  std::vector<std::string> recorded;
  {
    TestWorld tw;
    // The world gets a pointer to the tape, so the tape is declared outside this block and
    // outlives the world.
    tw.world().SetInputTape(&tape);
    // Records after every single frame, so recorded[i] belongs to tape frame i.
    auto step = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        tw.Frames(1);
        recorded.push_back(Seen(tw.world().input()));
      }
    };
    ScriptedInput& source = tw.driver().input();
    source.Down({100, 200});
    step(1);
    // Two moves land before one frame, and the frame after it gets no new input, so both cases are
    // on the tape.
    source.Move({130, 210});
    source.Move({160.5f, 220.25f});
    step(2);
    source.Down({30, 40}, 1);  // a second finger, which lifts in the same frame
    source.Up(1);
    source.Type("你好");
    source.Press(Key::Enter);
    source.Press(Key::Q);
    step(1);
    // Changing the screen in mid-run makes the replay depend on the size noted on the tape.
    tw.world().input().SetScreenSize(540, 960);
    source.Up();
    step(3);
    // The steps so far make 1 + 2 + 1 + 3 = 7 frames on the tape; the step after this is the
    // eighth recorded text, which the tape must lack.
    tw.world().SetInputTape(nullptr);
    step(1);
  }
  ASSERT_EQ(tape.size(), recorded.size() - 1) << "nothing is noted once the tape is taken off";
  EXPECT_NE(tape.frame(0).width, 0) << "the first frame notes the screen";
  EXPECT_EQ(tape.frame(1).width, 0) << "an unchanged screen is not noted again";

  TestWorld replay;
  TapeInput input(tape);
  replay.world().SetInputSource(&input);
  for (size_t i = 0; i < tape.size(); ++i) {
    SCOPED_TRACE(i);
    const InputTape::Frame& f = tape.frame(i);
    // A width of 0 means that the screen did not change, so the current size is kept.
    if (f.width) replay.world().input().SetScreenSize(f.width, f.height);
    // Seek comes before Frame, so that the world reads entry i during this frame.
    input.Seek(i);
    replay.world().Frame(f.seconds);
    EXPECT_EQ(Seen(replay.world().input()), recorded[i]);
  }
  // The clock advances by the recorded seconds: seven frames of 1/60 s each.
  EXPECT_FLOAT_EQ(float(replay.world().clock().time), float(tape.size()) / 60.0f);
}

TEST(InputTape, KeyNamesReadBack) {
  for (Key k : {Key::Backspace, Key::Enter, Key::Escape, Key::A, Key::M, Key::Z}) {
    // Reset for each key, so a value left from the previous round cannot pass for a result.
    Key back{};
    ASSERT_TRUE(KeyFromName(KeyName(k), back)) << KeyName(k);
    EXPECT_EQ(back, k);
  }
  Key k{};
  EXPECT_FALSE(KeyFromName("a", k)) << "letters are named in capitals";
  // Neither a name the table lacks nor an empty one is accepted as a key.
  EXPECT_FALSE(KeyFromName("Space", k));
  EXPECT_FALSE(KeyFromName("", k));
}
