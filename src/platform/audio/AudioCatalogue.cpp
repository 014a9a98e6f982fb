#include "platform/audio/AudioCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "platform/assets/AssetChecker.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/WavReader.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace rs {
namespace {
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Catalogue {
  // Files are checked on the scene loader's worker thread too (clip fields): every
  // access to the catalogue holds this.
  std::mutex mutex;
  bool loaded = false;
  std::string loadedFrom;  // the asset directory it was loaded from
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>, NameHash, std::equal_to<>> clips;
  std::vector<std::string> errors;
};

Catalogue& State() {
  static Catalogue c;
  return c;
}

// The catalogue, loaded for the current asset directory. Call with the mutex held.
Catalogue& Loaded() {
  Catalogue& c = State();
  if (c.loaded && c.loadedFrom == Paths::AssetDir()) return c;
  c.loaded = true;
  c.loadedFrom = Paths::AssetDir();
  c.clips.clear();
  c.errors.clear();
  std::vector<std::shared_ptr<const AudioClip>> clips;
  AudioCatalogue::ReadSounds(Paths::InAssets(AudioCatalogue::kSoundsFile), clips, c.errors);
  const size_t synthesised = clips.size();
  AudioCatalogue::ReadWavs(Paths::InAssets(AudioCatalogue::kAudioDir), clips, c.errors);
  for (size_t i = 0; i < clips.size(); ++i) {
    auto& slot = c.clips[clips[i]->name()];
    if (slot && i >= synthesised) Log::Info("Audio: " + clips[i]->name() + ".wav replaces the synthesised sound");
    slot = clips[i];
  }
  for (const std::string& e : c.errors) Log::Error(e);
  return c;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioCatalogue::Find(std::string_view name) {
  std::lock_guard<std::mutex> lock(State().mutex);
  Catalogue& c = Loaded();
  auto it = c.clips.find(name);
  return it == c.clips.end() ? nullptr : it->second;
}

void AudioCatalogue::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  std::lock_guard<std::mutex> lock(State().mutex);
  Loaded().clips[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioCatalogue::Names() {
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    for (const auto& [name, clip] : Loaded().clips) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> AudioCatalogue::errors() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return Loaded().errors;
}

void AudioCatalogue::Reload() {
  Catalogue& c = State();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.loaded = false;
  c.clips.clear();
  c.errors.clear();
}

void AudioCatalogue::ReadSounds(const std::string& path, std::vector<std::shared_ptr<const AudioClip>>& out,
                                std::vector<std::string>& errors) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be opened");
    return;
  }
  Json doc;
  try {
    doc = Json::parse(in);
  } catch (const Json::exception& e) {
    errors.push_back(path + ": not valid JSON: " + e.what());
    return;
  }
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
    const bool good = FieldsOf<SynthSound>().Read(entry, sound, r) && AudioSynth::Check(sound, entry, r);
    std::string name;
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
      name = entry["name"].get<std::string>();
    const std::string which = name.empty() ? "" : " (sound " + Quoted(name) + ")";
    if (!good) {
      errors.push_back(r.error() + which);
      continue;
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      JsonPath::Scope s3(at, "name");
      r.Fail("a second sound named " + Quoted(name) + "; the first one is kept");
      errors.push_back(r.error());
      continue;
    }
    seen.push_back(name);
    out.push_back(std::make_shared<AudioClip>(name, AudioSynth::Render(sound, AudioClip::kDefaultSampleRate)));
  }
}

void AudioCatalogue::ReadWavs(const std::string& dir, std::vector<std::shared_ptr<const AudioClip>>& out,
                              std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".wav" && it->is_regular_file(ec)) files.push_back(it->path());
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
