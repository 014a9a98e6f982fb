// The text of a run's record: everything written reads back the same, and a bad or
// cut-short file is refused with its line and what was wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunRecord.h"

using namespace rs;

namespace {

// A record with a piece of everything the format holds.
RunRecord Sample() {
  RunRecord r;
  r.program = "runshot";
  r.options.scene = "Splash";
  // The largest unsigned 64-bit value: reading it through a signed integer or a double would
  // change it.
  r.options.seed = 18446744073709551615ull;
  r.options.remote = {"skip_to_shotgun=false", "odd=a \"b\" c"};
  r.options.level = 12;
  r.options.bonus = 2;
  r.options.ads = "skip";
  r.options.adSeconds = 0.25;
  r.quality = 2;
  r.screenWidth = 540;
  r.screenHeight = 960;
  r.remoteConfig = "{\n\t\"level_end_revive\": \"false\"\n}\n";
  // One value of each type that can be saved. The text holds quotes, a backslash, a control byte
  // and multi-byte characters, and the last entry pairs a key containing spaces with an empty
  // text, so escaping and quoting are both put to work.
  r.save = {{"CurrencyCount", int32_t(-7)},
            {"PreviousPlayTime", 12.0625f},
            {"WeaponSelectionData", std::string("{\"a\":[1,2]}\\ \x01 关卡")},
            {"key with spaces", std::string()}};
  // The moves mix two fingers, and 271.33334 needs all its digits to read back as the same float.
  const std::vector<PointerEvent> none, down = {{PointerEvent::Kind::Down, 0, {270.5f, 700.0f}}},
                                        moves = {{PointerEvent::Kind::Move, 0, {271.33334f, 700}},
                                                 {PointerEvent::Kind::Down, 3, {1, 2}},
                                                 {PointerEvent::Kind::Cancel, 3, {1, 2}},
                                                 {PointerEvent::Kind::Up, 0, {0, 0}}};
  const std::vector<Key> keys = {Key::Backspace, Key::Z};
  const float step = 1.0f / 60.0f;
  // The tape ends up with 1 + 5 + 1 + 1 + 4 = 12 frames. Quiet stretches are separated by a frame
  // of another length and by one that has input and a new screen size, so counting has to stop and
  // start again.
  r.tape.Append(step, 540, 960, down, "", {});
  for (int i = 0; i < 5; ++i) r.tape.Append(step, 540, 960, none, "", {});  // quiet: counted
  r.tape.Append(0.0213f, 540, 960, none, "", {});                           // another length
  r.tape.Append(step, 1080, 1920, moves, "a \"quote\"\n", keys);
  for (int i = 0; i < 4; ++i) r.tape.Append(step, 1080, 1920, none, "", {});
  // The second command sits at index 12, one past the last frame (11), so this line must come
  // after all the Append calls.
  r.commands = {{3, "call gun 2", {}}, {r.tape.size(), "say the end", {}}};
  r.loads = {{1, 4}, {2, 9}};
  r.summary = R"({"scene":"Game","frames":12})";
  return r;
}

}  // namespace

TEST(RunRecord, WhatIsWrittenReadsBackTheSame) {
  const RunRecord written = Sample();
  const std::string text = written.ToText();
  RunRecord read;
  std::string error;
  ASSERT_TRUE(read.Parse(text, error)) << error << "\n" << text;
  // Comparing the two texts covers every field that is written, but a field ToText left out would
  // be missing from both. The comparisons with the original record below catch that.
  EXPECT_EQ(read.ToText(), text);

  EXPECT_EQ(read.options.seed, written.options.seed);
  EXPECT_EQ(read.options.remote, written.options.remote);
  EXPECT_EQ(read.options.level, 12);
  EXPECT_EQ(read.options.bonus, 2);
  EXPECT_EQ(read.options.adSeconds, 0.25);
  EXPECT_EQ(read.remoteConfig, written.remoteConfig);
  EXPECT_EQ(read.save, written.save) << "every byte of the saved texts, every bit of the floats";
  // Asserted rather than expected, because the loop indexes both tapes by the size of one; the
  // event and key counts below are asserted for the same reason.
  ASSERT_EQ(read.tape.size(), written.tape.size());
  for (size_t i = 0; i < read.tape.size(); ++i) {
    SCOPED_TRACE(i);
    const InputTape::Frame &a = read.tape.frame(i), &b = written.tape.frame(i);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.width, b.width);
    // Texts, events and keys are looked up through the tape, so each frame has to be passed to the
    // tape it came from.
    EXPECT_EQ(read.tape.text(a), written.tape.text(b));
    ASSERT_EQ(a.eventCount, b.eventCount);
    for (uint32_t e = 0; e < a.eventCount; ++e) {
      EXPECT_EQ(read.tape.events(a)[e].kind, written.tape.events(b)[e].kind);
      EXPECT_EQ(read.tape.events(a)[e].fingerId, written.tape.events(b)[e].fingerId);
      EXPECT_EQ(read.tape.events(a)[e].position, written.tape.events(b)[e].position);
    }
    ASSERT_EQ(a.keyCount, b.keyCount);
    for (uint32_t k = 0; k < a.keyCount; ++k) EXPECT_EQ(read.tape.keys(a)[k], written.tape.keys(b)[k]);
  }
  ASSERT_EQ(read.commands.size(), 2u);
  EXPECT_EQ(read.commands[0].frame, 3u);
  EXPECT_EQ(read.commands[1].frame, read.tape.size()) << "a command after the last frame";
  EXPECT_EQ(read.commands[0].script.size(), 1u) << "commands are parsed as the file is read";
  ASSERT_EQ(read.loads.size(), 2u);
  EXPECT_EQ(read.loads[0].frame, 4u);
  EXPECT_EQ(read.loads[1].frame, 9u);
  EXPECT_EQ(read.summary, written.summary);
  EXPECT_NE(text.find("\nrepeat 2\n"), std::string::npos) << "quiet frames of one length are counted:\n" << text;

  // The screen line gives the size: an older record's size line is read and left aside.
  EXPECT_EQ(text.find("\nsize "), std::string::npos) << text;
  std::string older = text;
  // The + 1 steps over the newline that was matched, so the size line lands on a line of its own
  // just before the level line. Its 720 by 1280 differs from the sample's 540 by 960, so it would
  // show in the text if it took effect.
  older.insert(older.find("\nlevel ") + 1, "size 720 1280\n");
  RunRecord readOlder;
  ASSERT_TRUE(readOlder.Parse(older, error)) << error;
  EXPECT_EQ(readOlder.ToText(), text);
}

TEST(RunRecord, ABadOrCutShortRecordIsRefusedWithItsLine) {
  const std::string head = "runshot-record 1\nscene \"Game\"\nscreen 1080 1920\n";
  const std::string frame = "f 0.016666668 screen 1080 1920\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "1: the record is empty"},
      {"{\"scene\":\"Game\"}\n", "1: not a run record"},
      {"runshot-record 2\n", "1: a record of version 2; this game reads version 1"},
      {head + frame + "f 0.016666668\nrepeat 40\n", "6: the record ends without its \"end\" line (cut short after the frame on line 5)"},
      {head + frame + "f 0.0166", "5: the record ends without its \"end\" line"},
      {head + "f fast\n", "4: the frame time must be a number, got 'fast'"},
      {head + "f 0.016 screen 1080 1920 down 0 540\n", "4: y must be a number, got ''"},
      {head + "f 0.016 screen 1080 1920 jump 0\n", "4: unknown input 'jump'"},
      {head + "f 0.016\n", "4: the first frame must give the screen size"},
      {head + frame + "f 0.016 key space\n", "5: unknown key 'space'"},
      {head + "save bool \"Audio\" 1\n", "4: a saved value is int, float or string, got 'bool'"},
      {head + "save string \"Key\" \"open\n", "4: a quoted text is not closed"},
      {head + "save int \"LevelNo\" five\n", "4: the value must be a whole number, got 'five'"},
      {head + "save string \"K\" \"bad \\q\"\n", "4: unknown escape \\q"},
      {head + "repeat 3\n", "4: repeat needs a count from 1 after a frame without input"},
      {head + "command call nowhere\n", "4: a bad command 'call nowhere'"},
      {head + "level 3 4\n", "4: unexpected '4' at the end of the line"},
      {head + "seed -1\n", "4: the seed must be a whole number, got '-1'"},
      {head + "ads sometimes\n", "4: ads must be finish, skip, fail or none"},
      {head + frame + "end 5\n", "5: the end says 5 frames, the record holds 1"},
      {head + "load-read 1\n", "4: load-read before the first frame"},
      {head + "swim 3\n", "4: unknown line 'swim'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RunRecord r;
    std::string error;
    EXPECT_FALSE(r.Parse(c.text, error));
    // Only the start of the message is compared, so a row may leave out the details at its end.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
  }
  RunRecord r;
  std::string error;
  // A file that cannot be opened has no line to point at, so the message names the path instead.
  EXPECT_FALSE(r.ReadFile("/nonexistent/run.txt", error));
  EXPECT_EQ(error, "cannot read the record '/nonexistent/run.txt'");
}
