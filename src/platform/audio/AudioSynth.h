#pragma once
// The sound synthesiser: turns a short description (waveform, frequency sweep,
// envelope, partials, arpeggio notes, layers) into clip samples. The catalogue
// reads the descriptions from assets/audio/sounds.json; the format is in
// docs/ASSETS.md.
//
// Every tone fades in and out (at least kEdgeFade each way), so a clip starts
// and ends at silence and never clicks. The mixed clip is scaled so that its
// loudest sample is exactly the sound's volume.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"

namespace rs {

enum class Waveform { Sine, Square, Triangle, Noise };
RS_ENUM_NAMES(Waveform, {Waveform::Sine, "sine"}, {Waveform::Square, "square"}, {Waveform::Triangle, "triangle"},
              {Waveform::Noise, "noise"})

/// How the frequency moves from start to end: evenly in pitch, or evenly in hertz.
enum class SweepCurve { Exponential, Linear };
RS_ENUM_NAMES(SweepCurve, {SweepCurve::Exponential, "exponential"}, {SweepCurve::Linear, "linear"})

/// A frequency in hertz that may sweep over a tone: a number, or [start, end].
/// For noise it is the cut-off of the low-pass filter that colours it.
struct FrequencySweep {
  float start = 440;
  float end = 440;
};

template <>
struct FieldCodec<FrequencySweep> {
  static bool Read(const Json& j, FrequencySweep& out, FieldReader& r);
  static void Write(const FrequencySweep& v, Json& out, FieldWriter& w);
  static void Copy(const FrequencySweep& s, FrequencySweep& d, FieldCopier&) { d = s; }
};

/// An overtone played with a tone: `ratio` times its frequency at `gain` of its level.
struct SynthPartial {
  float ratio = 2;
  float gain = 0.5f;
  static void DeclareFields(FieldList<SynthPartial>& f);
};

/// One tone: a waveform at a (sweeping) frequency under an attack/decay envelope.
/// With `notes`, the tone is played once per note, transposed by that many
/// semitones, each `noteInterval` seconds after the one before (an arpeggio).
struct SynthTone {
  Waveform waveform = Waveform::Sine;
  FrequencySweep frequency;
  SweepCurve sweep = SweepCurve::Exponential;
  float duration = 0.1f;  // seconds of one tone (one note)
  float attack = 0.005f;  // fade-in seconds
  float decay = 0.05f;    // seconds of the fade to silence at the end
  float gain = 1;         // level in the mix of layers
  float start = 0;        // seconds into the clip
  std::vector<SynthPartial> partials;
  std::vector<float> notes;
  float noteInterval = 0.1f;
  static void DeclareFields(FieldList<SynthTone>& f);
};

/// A named sound: its own tone fields make its one layer, or it lists `layers`.
struct SynthSound : SynthTone {
  std::string name;
  float volume = 0.8f;  // peak level of the finished clip, above 0 and at most 1
  uint32_t seed = 0;    // noise seed; 0 derives one from the name
  std::vector<SynthTone> layers;
  static void DeclareFields(FieldList<SynthSound>& f);
};

class AudioSynth {
 public:
  /// Shortest fade at each end of a tone, seconds.
  static constexpr float kEdgeFade = 0.002f;
  /// Longest tone and longest clip, seconds.
  static constexpr float kMaxLength = 10;
  /// Highest frequency a tone or a filter may have, hertz.
  static constexpr float kMaxFrequency = 20000;

  /// Checks the values of a sound read from `j` (ranges and combinations the field
  /// types cannot express); reports the first problem through `r` and returns false.
  static bool Check(const SynthSound& sound, const Json& j, FieldReader& r);
  /// The tones a sound plays: its layers, or itself.
  static std::vector<SynthTone> Layers(const SynthSound& sound);
  /// Seconds from the clip's start to the end of the last tone.
  static float Length(const SynthSound& sound);
  /// How many samples Render gives at `sampleRate`.
  static size_t FrameCount(const SynthSound& sound, int sampleRate);
  /// The clip's samples at `sampleRate`.
  static std::vector<float> Render(const SynthSound& sound, int sampleRate);
};

}  // namespace rs
