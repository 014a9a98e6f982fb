/*
 * Checks sound descriptions and renders them to samples. Check must have accepted a sound before
 * Render sees it, because the oscillators and sweeps divide by frequencies and loop over harmonics
 * without testing for zero. Render sizes the buffer from the end of the last tone, has AddNote mix
 * every note of every layer into it, then scales the sum to the sound's volume. One noise
 * generator, seeded per sound, runs through all the layers, so the result depends on their order.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace rs {

bool FieldCodec<FrequencySweep>::Read(const Json& j, FrequencySweep& out, FieldReader& r) {
  if (j.is_number()) {
    out.start = out.end = j.get<float>();
    return true;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out.start = j[0].get<float>();
    out.end = j[1].get<float>();
    return true;
  }
  return r.Expected("a frequency in hertz or [start, end]", j);
}

void FieldCodec<FrequencySweep>::Write(const FrequencySweep& v, Json& out, FieldWriter&) {
  // Equal ends are written as one number, which Read turns back into the same pair.
  if (v.start == v.end) out = JsonRecord::Float(v.start);
  else out = Json::array({JsonRecord::Float(v.start), JsonRecord::Float(v.end)});
}

void SynthPartial::DeclareFields(FieldList<SynthPartial>& f) {
  f.Add("ratio", &SynthPartial::ratio).Add("gain", &SynthPartial::gain);
}

void SynthTone::DeclareFields(FieldList<SynthTone>& f) {
  f.Add("waveform", &SynthTone::waveform)
      .Add("frequency", &SynthTone::frequency)
      .Add("sweep", &SynthTone::sweep)
      .Add("duration", &SynthTone::duration)
      .Add("attack", &SynthTone::attack)
      .Add("decay", &SynthTone::decay)
      .Add("gain", &SynthTone::gain)
      .Add("start", &SynthTone::start)
      .Add("partials", &SynthTone::partials)
      .Add("notes", &SynthTone::notes)
      .Add("noteInterval", &SynthTone::noteInterval);
}

void SynthSound::DeclareFields(FieldList<SynthSound>& f) {
  f.Add("name", &SynthSound::name)
      .Add("volume", &SynthSound::volume)
      .Add("seed", &SynthSound::seed)
      .Inherit<SynthTone>()
      .Add("layers", &SynthSound::layers);
}

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Fails at member `key` of the current value.
bool FailAt(FieldReader& r, std::string_view key, const std::string& what) {
  JsonPath::Scope at(r.path(), key);
  return r.Fail(what);
}

// False for NaN as well, since both comparisons fail, so the checks below reject it.
bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Seconds into the clip at which the last note ends. Start 0.5, three notes 0.1 apart and duration
// 0.2 give 0.5 + 2 * 0.1 + 0.2 = 0.9.
float ToneSpan(const SynthTone& t) {
  const size_t n = t.notes.empty() ? 1 : t.notes.size();
  return t.start + static_cast<float>(n - 1) * t.noteInterval + t.duration;
}

// The order matters: duration is checked before the fades it bounds, and the notes before the
// frequency, whose limit depends on the highest of them.
bool CheckTone(const SynthTone& t, FieldReader& r) {
  if (!InRange(t.duration, 0.01f, AudioSynth::kMaxLength))
    return FailAt(r, "duration",
                  "a tone lasts 0.01 to " + Num(AudioSynth::kMaxLength) + " seconds, not " + Num(t.duration));
  if (!InRange(t.attack, 0, t.duration))
    return FailAt(r, "attack", "attack " + Num(t.attack) + " must be 0 to the duration (" + Num(t.duration) + ")");
  if (!InRange(t.decay, 0, t.duration))
    return FailAt(r, "decay", "decay " + Num(t.decay) + " must be 0 to the duration (" + Num(t.duration) + ")");
  if (!InRange(t.gain, 0, 4)) return FailAt(r, "gain", "gain must be 0 to 4, not " + Num(t.gain));
  if (!InRange(t.start, 0, AudioSynth::kMaxLength))
    return FailAt(r, "start", "start must be 0 to " + Num(AudioSynth::kMaxLength) + " seconds, not " + Num(t.start));
  // Starting at 0 means that notes which only go down do not loosen the frequency limit.
  float highest = 0;
  for (size_t i = 0; i < t.notes.size(); ++i)
    if (!InRange(t.notes[i], -48, 48)) {
      JsonPath::Scope at(r.path(), "notes");
      JsonPath::Scope at2(r.path(), i);
      return r.Fail("a note is -48 to 48 semitones, not " + Num(t.notes[i]));
    } else {
      highest = std::max(highest, t.notes[i]);
    }
  if (!t.notes.empty() && !InRange(t.noteInterval, 0.001f, AudioSynth::kMaxLength))
    return FailAt(r, "noteInterval", "noteInterval must be above 0 and at most " + Num(AudioSynth::kMaxLength) +
                                         " seconds, not " + Num(t.noteInterval));
  // Twelve semitones double the frequency, so with a highest note of 12 the tone itself may reach
  // only half of kMaxFrequency.
  const float transpose = std::exp2(highest / 12.0f);
  // Zero must be refused along with negatives and NaN: an exponential sweep divides by the start
  // frequency, and the harmonic loop ends only if the frequency is above 0.
  for (float f : {t.frequency.start, t.frequency.end})
    if (!(f > 0) || f * transpose > AudioSynth::kMaxFrequency)
      return FailAt(r, "frequency", "frequencies must be above 0 and at most " + Num(AudioSynth::kMaxFrequency) +
                                        " Hz (with the highest note), not " + Num(f * transpose));
  if (t.waveform == Waveform::Noise && !t.partials.empty())
    return FailAt(r, "partials", "noise has no partials");
  for (size_t i = 0; i < t.partials.size(); ++i) {
    JsonPath::Scope at(r.path(), "partials");
    JsonPath::Scope at2(r.path(), i);
    const SynthPartial& p = t.partials[i];
    if (!InRange(p.ratio, 0.01f, 32)) return FailAt(r, "ratio", "ratio must be 0.01 to 32, not " + Num(p.ratio));
    if (!InRange(p.gain, 0, 4)) return FailAt(r, "gain", "gain must be 0 to 4, not " + Num(p.gain));
  }
  // Start, interval and duration can each be in range while their sum is not, as with start 6 and
  // duration 6.
  if (ToneSpan(t) > AudioSynth::kMaxLength)
    return r.Fail("the tone ends " + Num(ToneSpan(t)) + " seconds into the clip, after the longest clip (" +
                  Num(AudioSynth::kMaxLength) + " s)");
  return true;
}

// Noise that repeats on every machine.
struct NoiseSource {
  // Must not be 0: the shifts and xors would then give 0 for ever. SeedOf sees to that.
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state onto -1 to 1; a state of 2147483648 gives 0.
    return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
  }
};

uint32_t SeedOf(const SynthSound& s) {
  if (s.seed != 0) return s.seed;
  uint32_t h = 2166136261u;  // FNV-1a of the name
  for (unsigned char c : s.name) h = (h ^ c) * 16777619u;
  return h ? h : 1;
}

// Fade-in then fade-out gain at t seconds of a tone lasting `d`; 0 at both ends.
float Envelope(double t, double d, double attack, double decay) {
  double g = 1;
  if (t < attack) {
    // A squared sine leaves 0 and reaches 1 with no corner; halfway through the attack the gain is
    // 0.5.
    const double s = std::sin(0.5 * std::numbers::pi * (t / attack));
    g *= s * s;
  }
  const double fadeFrom = d - decay;
  if (t > fadeFrom) {
    // Falls like a plucked string (exponentially) but reaches silence exactly at the end.
    const double x = std::min(1.0, (t - fadeFrom) / decay);
    constexpr double k = 4.0;
    // Subtracting exp(-k) and dividing by the rest makes the curve run from exactly 1 to exactly
    // 0. Halfway through the decay it is already down to about 0.12.
    g *= (std::exp(-k * x) - std::exp(-k)) / (1 - std::exp(-k));
  }
  return static_cast<float>(g);
}

// Band-limited square or triangle at phase `phase` of fundamental `freq`, from odd
// harmonics that fade out towards `limit` hertz (no aliasing, no harsh top).
double Harmonics(Waveform w, double phase, double freq, double limit) {
  const double c1 = std::cos(phase), s1 = std::sin(phase);
  const double c2 = c1 * c1 - s1 * s1, s2 = 2 * s1 * c1;  // rotation by two harmonics
  double c = c1, s = s1, sum = 0;
  const double softFrom = 0.6 * limit;
  // Visits k = 1, 3, 5 and so on. A fundamental at or above the limit adds nothing, so the result
  // is 0.
  for (int k = 1;; k += 2) {
    const double f = k * freq;
    if (f >= limit) break;
    // With a limit of 12000 the fade starts at 7200, and a harmonic at 9600 counts half. A
    // harmonic that a sweep carries past the limit thus fades instead of dropping out.
    const double soft = f <= softFrom ? 1.0 : (limit - f) / (limit - softFrom);
    // A square takes its harmonics at 1/k. A triangle takes them at 1/k² with alternating signs:
    // the bit test is set for k = 3 and 7 and clear for 1 and 5.
    if (w == Waveform::Square) sum += soft * s / k;
    else sum += soft * ((k & 2) ? -s : s) / (static_cast<double>(k) * k);
    // Turns (c, s) on to the next odd harmonic without calling sin and cos again. The new cosine
    // waits in nc because the sine still needs the old one.
    const double nc = c * c2 - s * s2;
    s = s * c2 + c * s2;
    c = nc;
  }
  return w == Waveform::Square ? sum * (4 / std::numbers::pi) : sum * (8 / (std::numbers::pi * std::numbers::pi));
}

double Wave(Waveform w, double phase, double freq, double limit) {
  // A sine has no overtones to limit, so freq and limit are ignored.
  if (w == Waveform::Sine) return std::sin(phase);
  return Harmonics(w, phase, freq, limit);
}

// Low-pass filtered noise under a (sweeping) cut-off, scaled to the loudness (RMS)
// of a sine of the same gain so that layers mix as their gains say.
void FilteredNoise(double f0, double f1, SweepCurve sweep, size_t n, double sr, NoiseSource& noise,
                   std::vector<double>& out) {
  out.resize(n);
  double low1 = 0, low2 = 0, power = 0;  // two one-pole stages: a gentler slope than one
  for (size_t i = 0; i < n; ++i) {
    const double x = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
    // From 200 to 800 Hz, the midpoint is 500 linearly but 400 exponentially, one octave from
    // either end.
    const double f = sweep == SweepCurve::Linear ? f0 + (f1 - f0) * x : f0 * std::pow(f1 / f0, x);
    // The cut-off is held just below half the sample rate, which matters for high cut-offs at low
    // rates.
    const double a = 1 - std::exp(-kTwoPi * std::min(f, 0.49 * sr) / sr);
    low1 += a * (noise.Next() - low1);
    low2 += a * (low1 - low2);
    out[i] = low2;
    power += low2 * low2;
  }
  // Measured over the whole note before the envelope, so a low cut-off, which removes most of the
  // power, does not make the layer quieter.
  const double rms = std::sqrt(power / static_cast<double>(std::max<size_t>(n, 1)));
  if (rms > 0)
    for (double& v : out) v *= std::numbers::sqrt2 / 2 / rms;
}

// Adds one note of tone `t`, transposed by `ratio`, from frame `first`.
void AddNote(const SynthTone& t, double ratio, size_t first, int sampleRate, NoiseSource& noise,
             std::vector<float>& out) {
  const double sr = sampleRate;
  const size_t n = static_cast<size_t>(std::lround(t.duration * sr));
  // At least two frames keep d above 0 for the divisions below.
  if (n < 2 || first >= out.size()) return;
  const double d = static_cast<double>(n - 1) / sr;  // the last frame is the envelope's end
  const double attack = std::max<double>(t.attack, AudioSynth::kEdgeFade);
  const double decay = std::max<double>(t.decay, AudioSynth::kEdgeFade);
  const double f0 = t.frequency.start * ratio, f1 = t.frequency.end * ratio;
  const double limit = std::min(0.45 * sr, 12000.0);
  std::vector<double> noiseValues;
  if (t.waveform == Waveform::Noise) FilteredNoise(f0, f1, t.sweep, n, sr, noise, noiseValues);
  // Phase is summed frame by frame so that a sweep stays continuous; computing it as frequency
  // times time would bend the pitch. It is not wrapped, because a partial with a fractional ratio
  // would jump at each wrap.
  double phase = 0;
  for (size_t i = 0; i < n && first + i < out.size(); ++i) {
    const double time = static_cast<double>(i) / sr;
    double v;
    if (t.waveform == Waveform::Noise) {
      v = noiseValues[i];
    } else {
      const double x = d > 0 ? time / d : 0;
      const double f = t.sweep == SweepCurve::Linear ? f0 + (f1 - f0) * x : f0 * std::pow(f1 / f0, x);
      v = Wave(t.waveform, phase, f, limit);
      for (const SynthPartial& p : t.partials) v += p.gain * Wave(t.waveform, p.ratio * phase, p.ratio * f, limit);
      phase += kTwoPi * f / sr;  // a double keeps full precision over the longest clip
    }
    // Added, not assigned: overlapping notes and layers mix here and may pass 1 until Render
    // scales them.
    out[first + i] += static_cast<float>(t.gain * v * Envelope(time, d, attack, decay));
  }
}
}  // namespace

bool AudioSynth::Check(const SynthSound& s, const Json& j, FieldReader& r) {
  if (s.name.empty()) return FailAt(r, "name", "a sound needs a name");
  if (!(s.volume > 0 && s.volume <= 1))
    return FailAt(r, "volume", "volume must be above 0 and at most 1, not " + Num(s.volume));
  if (s.layers.empty()) return CheckTone(s, r);
  // The raw JSON is searched because the parsed struct cannot tell a tone field that was written
  // from one left at its default.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key != "name" && key != "volume" && key != "seed" && key != "layers")
      return FailAt(r, key, "a sound with layers describes its tones in the layers; move \"" + key + "\" into one");
  }
  JsonPath::Scope at(r.path(), "layers");
  for (size_t i = 0; i < s.layers.size(); ++i) {
    JsonPath::Scope at2(r.path(), i);
    if (!CheckTone(s.layers[i], r)) return false;
  }
  return true;
}

std::vector<SynthTone> AudioSynth::Layers(const SynthSound& s) {
  if (!s.layers.empty()) return s.layers;
  // Copies just the tone part of the sound, dropping its name, volume and seed.
  return {static_cast<const SynthTone&>(s)};
}

float AudioSynth::Length(const SynthSound& s) {
  float len = 0;
  for (const SynthTone& t : Layers(s)) len = std::max(len, ToneSpan(t));
  return len;
}

size_t AudioSynth::FrameCount(const SynthSound& s, int sampleRate) {
  return static_cast<size_t>(std::lround(Length(s) * sampleRate));
}

std::vector<float> AudioSynth::Render(const SynthSound& s, int sampleRate) {
  std::vector<float> out(FrameCount(s, sampleRate), 0.0f);
  NoiseSource noise{SeedOf(s)};
  for (const SynthTone& t : Layers(s)) {
    if (t.notes.empty()) {
      AddNote(t, 1, static_cast<size_t>(std::lround(t.start * sampleRate)), sampleRate, noise, out);
      continue;
    }
    for (size_t i = 0; i < t.notes.size(); ++i) {
      // Computed from the index, so rounding to frames does not build up along a long arpeggio.
      const double at = t.start + static_cast<double>(i) * t.noteInterval;
      AddNote(t, std::exp2(t.notes[i] / 12.0), static_cast<size_t>(std::lround(at * sampleRate)), sampleRate, noise,
              out);
    }
  }
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  // A silent mix is left alone, as there is no peak to divide by. Otherwise quiet mixes are raised
  // as well as loud ones lowered: peak 2.5 at volume 0.8 scales by 0.32.
  if (peak > 0) {
    const float scale = s.volume / peak;
    for (float& v : out) v *= scale;
    // Rounding must not lift the peak above the volume.
    for (float& v : out) v = std::clamp(v, -s.volume, s.volume);
  }
  return out;
}

}  // namespace rs
