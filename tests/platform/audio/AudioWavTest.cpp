// The WAV reader: what it reads, and the one clear line for what it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavReader.h"

using namespace rs;

namespace {

// Builds small WAV files in memory, hands them to the reader and compares the samples, rate and
// length it returns, or its error text. The parts default to a valid mono file of four samples, so
// a case names only the fields it changes. Build turns the parts into bytes, with the header sizes
// worked out from the full content, and both tests feed those bytes to the reader.
struct WavParts {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  std::vector<int16_t> samples{0, 8192, -8192, 0};
  bool withFormat = true;
  bool withData = true;
  std::string extraChunk = {}; // placed between the format and the data chunks
  int cutFromEnd = 0;          // bytes missing at the end of the file
};

// Both writers put the low byte first, as WAV requires: 44100 is 0xAC44, so U32 writes 44 AC 00
// 00.
void U16(std::string& s, uint16_t v) { s += static_cast<char>(v & 255); s += static_cast<char>(v >> 8); }
void U32(std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 255); }

std::vector<uint8_t> Build(const WavParts& p) {
  std::string body = "WAVE";
  if (p.withFormat) {
    body += "fmt ";
    U32(body, 16);
    U16(body, p.format); U16(body, p.channels); U32(body, p.rate);
    // Bytes per second, then bytes per frame: 44100 * 1 * 16 / 8 = 88200 and 1 * 16 / 8 = 2 by
    // default.
    U32(body, p.rate * p.channels * p.bits / 8); U16(body, static_cast<uint16_t>(p.channels * p.bits / 8));
    U16(body, p.bits);
  }
  body += p.extraChunk;
  if (p.withData) {
    body += "data";
    U32(body, static_cast<uint32_t>(p.samples.size() * 2));
    for (int16_t v : p.samples) U16(body, static_cast<uint16_t>(v));
  }
  std::string file = "RIFF";
  U32(file, static_cast<uint32_t>(body.size()));
  file += body;
  // The cut comes after the sizes are written, so the headers still promise the missing bytes.
  file.resize(file.size() - static_cast<size_t>(p.cutFromEnd));
  return {file.begin(), file.end()};
}

// The size field says 3 while 4 bytes follow, so a reader that skips only 3 looks for the data
// chunk one byte too early.
std::string OddChunk() {
  std::string c = "LIST";
  U32(c, 3);
  c += "abc";
  c += '\0';  // chunks are padded to an even size
  return c;
}

}  // namespace

// Samples are scaled by 1 / 32768, so 8192 reads as 0.25 and -32768 as -1. Stereo frames are
// averaged: (8192 + 0) / 2 = 4096, or 0.125. With 2 bytes cut, the data chunk still claims 8
// bytes, and the three whole samples left are returned.
TEST(AudioWav, ReadsSixteenBitPcm) {
  const struct {
    const char* what;
    WavParts parts;
    std::vector<float> expected;
    int rate;
  } cases[] = {
      {"mono", {}, {0, 0.25f, -0.25f, 0}, 44100},
      {"stereo, mixed down", {.channels = 2, .samples = {8192, 0, -32768, -32768}}, {0.125f, -1}, 44100},
      {"other rate, odd chunk before the data",
       {.rate = 22050, .extraChunk = OddChunk()},
       {0, 0.25f, -0.25f, 0},
       22050},
      {"data cut short: what is there", {.cutFromEnd = 2}, {0, 0.25f, -0.25f}, 44100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto clip = WavReader::Read(Build(c.parts), "Clip", "clip.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "Clip");
    EXPECT_EQ(clip->sampleRate(), c.rate);
    ASSERT_EQ(clip->frames(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(clip->samples()[i], c.expected[i]) << i;
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.expected.size()) / static_cast<float>(c.rate));
  }
}

// The extra chunk claims 0xFFFF bytes and is refused, unlike a data chunk cut short. Its string is
// given the length 8 because the literal holds zero bytes, which would otherwise end it early.
TEST(AudioWav, RefusesWhatItCannotReadWithOneClearLine) {
  const struct {
    WavParts parts;
    const char* error;
  } cases[] = {
      {{.format = 3}, "clip.wav: not PCM (format 3); only 16-bit PCM is read"},
      {{.bits = 8}, "clip.wav: 8-bit samples; only 16-bit PCM is read"},
      {{.channels = 6}, "clip.wav: 6 channels; only mono and stereo are read"},
      {{.rate = 1000}, "clip.wav: sample rate 1000 Hz is outside 8000..192000"},
      {{.withFormat = false}, "clip.wav: no format chunk"},
      {{.withData = false}, "clip.wav: no data chunk"},
      {{.extraChunk = std::string("LIST\xff\xff\x00\x00", 8)},
       "clip.wav: truncated (a chunk runs past the end of the file)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(WavReader::Read(Build(c.parts), "Clip", "clip.wav", error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(WavReader::Read(text, "Clip", "clip.wav", error), nullptr);
  EXPECT_EQ(error, "clip.wav: not a WAV file (no RIFF/WAVE header)");
  EXPECT_EQ(WavReader::ReadFile("/nonexistent/clip.wav", "Clip", error), nullptr);
  EXPECT_EQ(error, "/nonexistent/clip.wav: cannot be opened");
}
