#pragma once
// The record of a run: where it started (the game options, the display quality, the
// screen, the save and the remote values file as they were) and what reached the
// world's input in each frame (the frame's real time, pointer events, text, keys),
// plus the script commands that acted on the game directly and the frames in which
// background scene loads were read. Played again from the same start, the same
// frames give the same run and the same summary line. The text format is in
// docs/PLAYING.md ("Record and replay").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppSession.h"
#include "app/SimScript.h"
#include "platform/input/InputTape.h"
#include "platform/scene/BackgroundLoadPacer.h"
#include "platform/store/Store.h"

namespace rs {

class HeadlessDriver;
class World;

struct RunRecord {
  static constexpr int kVersion = 1;

  /// A script command that acted on the game between two frames (`call`, `say`).
  struct Command {
    size_t frame = 0;     // it ran before this frame (0-based)
    std::string text;     // the command as the script spelled it
    SimScript script;     // the command, parsed (when read from a file)
  };
  /// A background scene load read in a frame.
  struct LoadRead {
    int serial = 0;
    size_t frame = 0;
  };

  std::string program;                      // the program that recorded it
  AppOptions options;                       // scene, seed, remote, level, bonus, ads, ad-seconds
  int quality = 0;                          // the display quality when the run began
  int screenWidth = 0, screenHeight = 0;    // the screen when the run began
  std::optional<std::string> remoteConfig;  // <data>/remote_config.json as it was (none: no file)
  std::vector<std::pair<std::string, StoreValue>> save;  // the save when the run began, by key
  InputTape tape;
  std::vector<Command> commands;
  std::vector<LoadRead> loads;
  std::string summary;                      // the summary line the run printed (empty: none)

  /// The record as text.
  std::string ToText() const;
  /// Reads a record written by ToText. False with `error` ("LINE: what was wrong").
  bool Parse(std::string_view text, std::string& error);
  /// Writes / reads a record file; errors name the file.
  bool WriteFile(const std::string& file, std::string& error) const;
  bool ReadFile(const std::string& file, std::string& error);
};

/// Records a run: Begin once the save is open (before anything changes it), Attach
/// before the first frame, NoteCommand for the script's direct commands, Finish at the end.
class RunRecorder : public BackgroundLoadPacer {
 public:
  /// Notes the start: the options, the save's contents, the remote values file in
  /// the data directory and the display quality.
  void Begin(std::string_view program, const AppOptions& options, const KeyValueStore& save, int quality);
  /// From now on every frame of the world is noted (and its background loads).
  void Attach(World& world);
  /// A script command that acted on the game directly, before the next frame.
  void NoteCommand(std::string_view text);
  bool LoadRead(int serial, bool read) override;
  /// Stops noting and writes the record with the run's summary line.
  bool Finish(const std::string& file, const std::string& summary, std::string& error);

 private:
  RunRecord record_;
  World* world_ = nullptr;
};

/// With --record in `options`, makes `recorder` and notes the start of the run on it
/// (the save, the remote values file, the display quality as they are now); without,
/// leaves it empty. Call once the session is open, before --level and --bonus write
/// their start into the save.
void StartRecording(std::optional<RunRecorder>& recorder, std::string_view program, const AppOptions& options,
                    const KeyValueStore& save);

/// Plays a record again: Open, open the session on the options it gives, Attach,
/// load the scene, then PlayAll (or PlayFrame frame by frame), and at the end ask
/// whether the run's summary Differs from the recorded one.
class RunReplayer : public BackgroundLoadPacer {
 public:
  RunReplayer() : input_(record_.tape) {}
  ~RunReplayer() override;
  RunReplayer(const RunReplayer&) = delete;
  RunReplayer& operator=(const RunReplayer&) = delete;

  /// Reads the record `file` and makes `dataDir` (which must be new or empty) hold
  /// the save and the remote values file the run began with; with an empty
  /// `dataDir`, a new temporary directory that the replayer removes when it goes.
  /// `out` becomes the record's options on that directory, with the recorded screen
  /// size (`out` may be the options `file` and `dataDir` came from). False with `error` set.
  bool Open(const std::string& file, const std::string& dataDir, AppOptions& out, std::string& error);
  /// Empties the data directory Open filled, for a program that stops before the
  /// replay began (so that another program can replay there).
  void ClearDataDir();
  /// The data directory the replay runs in.
  const std::string& dataDir() const { return dataDir_; }
  /// Puts the recorded display quality on, and the recorded screen, input and load
  /// frames on the world (before the scene loads).
  void Attach(World& world, HeadlessDriver& driver);
  /// Plays the next frame, the commands before it first; past the last frame, runs
  /// the commands that followed it and returns false.
  bool PlayFrame();
  void PlayAll();
  /// True once every frame and command of the record has been played.
  bool finished() const { return next_ >= record_.tape.size() && nextCommand_ >= record_.commands.size(); }
  /// True when the record holds the summary line of the recorded run and
  /// `summaryLine` is another.
  bool Differs(const std::string& summaryLine) const;
  /// The summary line of the recorded run (empty: the record holds none).
  const std::string& recordedSummary() const { return record_.summary; }
  /// Commands of the record that failed when played again ("before frame N: ..."), one a line.
  const std::string& problems() const { return problems_; }
  bool LoadRead(int serial, bool read) override;

 private:
  bool PrepareDataDir(const std::string& dir, std::string& error);
  /// Runs the record's commands that have not run yet and came before frame `upTo`
  /// (with `upTo` the frame count: also those after the last frame); a failure goes
  /// into problems() with where it happened.
  void RunCommands(size_t upTo);

  RunRecord record_;
  TapeInput input_;
  World* world_ = nullptr;
  HeadlessDriver* driver_ = nullptr;
  size_t next_ = 0, nextCommand_ = 0;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  std::string problems_;
};

/// The summary line a run prints at its end (one JSON object): the scene, the game's
/// members (SimScript::GameSummary), frames, seconds, objects, analytics records and
/// targets broken.
std::string RunSummaryLine(World& world);

}  // namespace rs
