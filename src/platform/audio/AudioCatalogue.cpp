/*
 * Builds a table of clips from a JSON list of synthesised sounds and a directory of WAV files, and
 * answers lookups by name from it. The table is given ReadCatalogue, which runs both readers into
 * one list and passes the clips on as pairs of name and clip. Both readers append to the caller's
 * lists and report problems as text lines, so one bad entry does not stop the rest. The asset
 * check runs the same readers on the directory it is given and keeps just the errors.
 */
#include "platform/audio/AudioCatalogue.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/AssetChecker.h"
#include "platform/assets/AssetTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/WavReader.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace rs {
namespace {
using ClipTable = AssetTable<std::shared_ptr<const AudioClip>>;

// The synthesised sounds, then the .wav files (a file replaces a synthesised sound).
void ReadCatalogue(ClipTable::Entries& entries, std::vector<std::string>& errors) {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  AudioCatalogue::ReadSounds(Paths::InAssets(AudioCatalogue::kSoundsFile), clips, errors);
  // Marks where the WAV clips begin. With 3 sounds and 2 files, indices 3 and 4 are compared with
  // 0 to 2.
  const size_t synthesised = clips.size();
  AudioCatalogue::ReadWavs(Paths::InAssets(AudioCatalogue::kAudioDir), clips, errors);
  for (size_t i = 0; i < clips.size(); ++i) {
    if (i >= synthesised &&
        std::any_of(clips.begin(), clips.begin() + synthesised, [&](auto& c) { return c->name() == clips[i]->name(); }))
      Log::Info("Audio: " + clips[i]->name() + ".wav replaces the synthesised sound");
    // Both clips of a shared name are added, the WAV one later, so the replacement depends on this
    // order.
    entries.emplace_back(clips[i]->name(), clips[i]);
  }
}

ClipTable& Table() {
  static ClipTable table(ReadCatalogue);
  return table;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioCatalogue::Find(std::string_view name) { return Table().Find(name).value_or(nullptr); }

void AudioCatalogue::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  // Copied out before the call, because the order in which arguments are evaluated is not fixed
  // and clip could be moved from first.
  std::string name = clip->name();
  Table().Add(std::move(name), std::move(clip));
}

std::vector<std::string> AudioCatalogue::Names() { return Table().Names(); }
std::vector<std::string> AudioCatalogue::errors() { return Table().errors(); }
void AudioCatalogue::Reload() { Table().Reload(); }

void AudioCatalogue::ReadSounds(const std::string& path, std::vector<std::shared_ptr<const AudioClip>>& out,
                                std::vector<std::string>& errors) {
  Json doc;
  if (!ReadTableFile(path, doc, errors)) return;
  if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
    errors.push_back(path + ": expected an object with a \"sounds\" array");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "sounds") errors.push_back(path + ": /" + it.key() + ": unknown member; only \"sounds\" is read");

  const Json& sounds = doc["sounds"];
  std::vector<std::string> seen;
  for (size_t i = 0; i < sounds.size(); ++i) {
    const Json& entry = sounds[i];
    JsonPath at;
    JsonPath::Scope s1(at, "sounds");
    JsonPath::Scope s2(at, i);
    FieldReader r(path, at, nullptr, false);
    SynthSound sound;
    // Check runs only after Read succeeded, so it does not see a half-read sound.
    const bool good = FieldsOf<SynthSound>().Read(entry, sound, r) && AudioSynth::Check(sound, entry, r);
    // Taken from the raw JSON rather than from the sound, so an entry that failed to read can
    // still be named in its error.
    std::string name;
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
      name = entry["name"].get<std::string>();
    const std::string which = name.empty() ? "" : " (sound " + Quoted(name) + ")";
    if (!good) {
      errors.push_back(r.error() + which);
      continue;
    }
    // Only good entries reach seen, so a bad one does not reserve its name: if the first "Pop"
    // fails and the second is good, the second is kept.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      JsonPath::Scope s3(at, "name");
      r.Fail("a second sound named " + Quoted(name) + "; the first one is kept");
      errors.push_back(r.error());
      continue;
    }
    seen.push_back(name);
    // Synthesised when a device first reads the samples: a program without sound output
    // (the headless game, the asset checker) never pays for it.
    const int rate = AudioClip::kDefaultSampleRate;
    // The frame count is passed now, so the clip's length is known without rendering. The lambda
    // holds copies of sound and rate because it can run long after this loop has ended.
    out.push_back(std::make_shared<AudioClip>(name, AudioSynth::FrameCount(sound, rate),
                                              [sound, rate] { return AudioSynth::Render(sound, rate); }, rate));
  }
}

void AudioCatalogue::ReadWavs(const std::string& dir, std::vector<std::shared_ptr<const AudioClip>>& out,
                              std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  // With the error code overloads, a directory that is missing or cannot be opened gives an empty
  // scan instead of an exception.
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".wav" && it->is_regular_file(ec)) files.push_back(it->path());
  // Directory iteration has no fixed order; sorting keeps clips and error lines in the same order
  // on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string error;
    if (auto clip = WavReader::ReadFile(file.string(), file.stem().string(), error)) out.push_back(std::move(clip));
    else errors.push_back(error);
  }
}

// The asset checker reads the sound descriptions and WAV files as the game would.
const AssetFileCheckRegistrar kSoundsCheck{AudioCatalogue::kSoundsFile, [](const std::string& assetDir,
                                                                         std::vector<std::string>& errors) {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  AudioCatalogue::ReadSounds(assetDir + "/" + AudioCatalogue::kSoundsFile, clips, errors);
  AudioCatalogue::ReadWavs(assetDir + "/" + AudioCatalogue::kAudioDir, clips, errors);
}};

}  // namespace rs
