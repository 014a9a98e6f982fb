/*
 * Turns the bytes of a WAV file into a mono clip of floats. ReadFile loads the whole file and
 * hands it to Read, which walks the chunks, noting the format and where the samples lie, and
 * converts only after the walk. The format and data chunks may therefore come in either order. A
 * failure returns nullptr with the reason in the error string, which is left untouched on success.
 */
#include "platform/audio/WavReader.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rs {
namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMinRate = 8000;
constexpr uint32_t kMaxRate = 192000;

// WAV numbers are little-endian; building them from bytes works on any host and at any alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift, as a top byte of 128 or more would not fit a signed int
  // shifted by 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}
}  // namespace

std::unique_ptr<AudioClip> WavReader::ReadFile(const std::string& path, const std::string& name, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return nullptr;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = path + ": cannot be read";
    return nullptr;
  }
  return Read(bytes, name, path, error);
}

std::unique_ptr<AudioClip> WavReader::Read(std::span<const uint8_t> bytes, const std::string& name,
                                           const std::string& source, std::string& error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<AudioClip> {
    error = source + ": " + what;
    return nullptr;
  };
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
    return fail("not a WAV file (no RIFF/WAVE header)");

  bool haveFormat = false;
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;

  // Chunks follow the header; each is padded to an even size. A RIFF size that
  // claims more than the file holds is common in files cut by tools: trust the file.
  size_t at = 12;
  // Needs a full 8-byte chunk header; fewer bytes left at the end are ignored. It also keeps body
  // within the file, so the subtraction below cannot wrap.
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    const size_t size = U32(chunk + 4);
    const size_t body = at + 8;
    if (size > bytes.size() - body) {
      if (!Tag(chunk, "data")) return fail("truncated (a chunk runs past the end of the file)");
      // A data chunk cut short: read what is there.
      data = bytes.data() + body;
      dataSize = bytes.size() - body;
      break;
    }
    if (Tag(chunk, "fmt ")) {
      // The fields read below reach 16 bytes into the chunk.
      if (size < 16) return fail("the format chunk is too short");
      uint16_t format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      bits = U16(chunk + 22);
      if (format == kFormatExtensible && size >= 40) format = U16(chunk + 32);  // the sub-format's first two bytes
      if (format != kFormatPcm) return fail("not PCM (format " + std::to_string(format) + "); only 16-bit PCM is read");
      haveFormat = true;
    } else if (Tag(chunk, "data")) {
      // Only noted here; if there are several data chunks, the last one is used.
      data = chunk + 8;
      dataSize = size;
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next starts 6 after body.
    at = body + size + (size & 1);
  }

  if (!haveFormat) return fail("no format chunk");
  if (bits != 16) return fail(std::to_string(bits) + "-bit samples; only 16-bit PCM is read");
  if (channels != 1 && channels != 2)
    return fail(std::to_string(channels) + " channels; only mono and stereo are read");
  if (rate < kMinRate || rate > kMaxRate)
    return fail("sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinRate) + ".." +
                std::to_string(kMaxRate));
  if (!data) return fail("no data chunk");

  const size_t frameBytes = 2u * channels;
  // Channels is 1 or 2 by now, so this cannot divide by zero. An incomplete last frame is dropped:
  // 10 bytes of stereo give 2 frames.
  const size_t frames = dataSize / frameBytes;
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t* f = data + i * frameBytes;
    float sum = 0;
    for (uint16_t c = 0; c < channels; ++c) sum += static_cast<float>(static_cast<int16_t>(U16(f + 2 * c)));
    // Averages the channels into -1 to just under 1. Left 16384 and right 0 give 16384 / 65536 =
    // 0.25.
    samples[i] = sum / (32768.0f * channels);
  }
  return std::make_unique<AudioClip>(name, std::move(samples), static_cast<int>(rate));
}

}  // namespace rs
