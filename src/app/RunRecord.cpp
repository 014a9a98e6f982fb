/*
 * Keeps one run of the game as text, one item per line, and plays it again. RunRecorder copies the
 * options, the save and the remote config in Begin, lets the world fill the input tape after
 * Attach, and writes everything in Finish. RunReplayer goes the other way: Open parses the record
 * and rebuilds the save in an empty directory, Attach connects the world, and PlayFrame feeds it
 * one recorded frame per call. Commands and load reads are tied to frames by their index in the
 * tape, so ToText and Parse must agree on where their lines stand among the frame lines.
 */
#include "app/RunRecord.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/assets/SceneManager.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/core/FloatText.h"
#include "platform/core/Paths.h"
#include "platform/core/TextFile.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Services.h"
#include "platform/store/StoreFactory.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"
#include "track/Breakable.h"

namespace rs {
namespace {

constexpr std::string_view kMagic = "runshot-record";
// Ten minutes at 60 frames a second before a recorded tape first grows.
constexpr size_t kReservedFrames = 36000;
constexpr size_t kReservedEvents = 8192;

// Strings are quoted; inside, \\ \" \n \r \t and \xHH stand for their bytes, every
// other byte is itself, so any bytes come back exactly.
void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    // Plain char may be signed: a byte from 0x80 up would then be negative, count as below 0x20
    // and give a negative index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Byte 0x1b gives 1 from the high half and 11 from the low half, written \x1b. Line ends
        // must be escaped in any case, because Parse cuts the record at each newline before it
        // looks at quotes.
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// The text must read back as the same float: a rounded frame time or position would let the replay
// drift from the run.
void AppendFloat(std::string& out, float v) { out += ShortestText(v); }

// Reads the words of one line of a record.
class LineReader {
 public:
  // Only a view is kept, and Word and Rest return views into it, so the line's text must outlive
  // the reader and the words taken from it.
  explicit LineReader(std::string_view line) : line_(line) {}
  // Skips spaces first, so blanks at the end of a line do not count as something left over.
  bool AtEnd() {
    SkipSpaces();
    return at_ >= line_.size();
  }
  /// The next word (up to a space); empty at the end.
  std::string_view Word() {
    SkipSpaces();
    const size_t start = at_;
    while (at_ < line_.size() && line_[at_] != ' ') ++at_;
    return line_.substr(start, at_ - start);
  }
  /// The rest of the line, from the next word on.
  std::string_view Rest() {
    SkipSpaces();
    std::string_view rest = line_.substr(at_);
    at_ = line_.size();
    return rest;
  }
  // Reads one quoted text and undoes AppendQuoted. On success the position is just past the
  // closing quote; on failure `out` may hold the part read so far.
  bool Quoted(std::string& out, std::string& why) {
    SkipSpaces();
    out.clear();
    if (at_ >= line_.size() || line_[at_] != '"') return Fail(why, "expected a quoted text");
    for (++at_; at_ < line_.size(); ++at_) {
      char c = line_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves the loop and is reported as a text that is not
      // closed.
      if (++at_ >= line_.size()) break;
      switch (line_[at_]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
          int v = 0;
          // The position is on the 'x', so the digits are at +1 and +2, and both must be used up
          // by the parse. For \x1b the value is 27; adding 2 moves to the 'b', and the loop's own
          // step goes past it.
          if (at_ + 2 >= line_.size() ||
              std::from_chars(line_.data() + at_ + 1, line_.data() + at_ + 3, v, 16).ptr != line_.data() + at_ + 3)
            return Fail(why, "a \\x escape needs two hexadecimal digits");
          out += static_cast<char>(v);
          at_ += 2;
          break;
        }
        default: return Fail(why, std::string("unknown escape \\") + line_[at_]);
      }
    }
    return Fail(why, "a quoted text is not closed");
  }
  template <class T>
  bool Int(T& out, std::string& why, const char* what) {
    // The whole word has to be used and has to fit T: "12a" is refused, and so is a number too
    // large for the variable the caller passes.
    const std::string_view w = Word();
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size())
      return Fail(why, std::string(what) + " must be a whole number, got '" + std::string(w) + "'");
    return true;
  }
  bool Float(float& out, std::string& why, const char* what) {
    const std::string_view w = Word();
    auto [end, ec] = FromChars(w.data(), w.data() + w.size(), out);
    // Infinities and NaN are refused as well, so they cannot reach frame times, positions or saved
    // floats.
    if (w.empty() || ec != std::errc() || end != w.data() + w.size() || !std::isfinite(out))
      return Fail(why, std::string(what) + " must be a number, got '" + std::string(w) + "'");
    return true;
  }

 private:
  void SkipSpaces() {
    while (at_ < line_.size() && line_[at_] == ' ') ++at_;
  }
  // Returns false so that a caller can set the reason and leave in one statement.
  static bool Fail(std::string& why, std::string what) {
    why = std::move(what);
    return false;
  }
  std::string_view line_;
  size_t at_ = 0;
};

// These words are the file format: EventKind must accept each of them, or records written here no
// longer parse.
const char* EventWord(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::Down: return "down";
    case PointerEvent::Kind::Move: return "move";
    case PointerEvent::Kind::Up: return "up";
    case PointerEvent::Kind::Cancel: return "cancel";
  }
  return "?";
}

// Also serves Parse as the test whether a word begins a pointer event; `out` is left alone when it
// returns false.
bool EventKind(std::string_view word, PointerEvent::Kind& out) {
  if (word == "down") out = PointerEvent::Kind::Down;
  else if (word == "move") out = PointerEvent::Kind::Move;
  else if (word == "up") out = PointerEvent::Kind::Up;
  else if (word == "cancel") out = PointerEvent::Kind::Cancel;
  else return false;
  return true;
}

// A width of 0 means that the frame notes no change of size. A frame with a new size is therefore
// not empty, and a repeat cannot swallow it.
bool Empty(const InputTape::Frame& f) { return f.eventCount == 0 && f.textLength == 0 && f.keyCount == 0 && f.width == 0; }

}  // namespace

// Writes the header, the settings and the save first, then the frames with commands and load reads
// between them, and last the summary and the frame count.
std::string RunRecord::ToText() const {
  std::string out;
  out.reserve(64 * 1024);
  auto line = [&out](std::string_view word) {
    out += word;
    out += ' ';
  };
  // Overwrites the space that `line` has just added. After AppendQuoted or AppendFloat there is no
  // such space, so those lines add their own newline.
  auto end = [&out] { out.back() = '\n'; };
  out += std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
  line("program"), AppendQuoted(out, program), out += '\n';
  line("scene"), AppendQuoted(out, options.scene), out += '\n';
  line("seed"), line(std::to_string(options.seed)), end();
  for (const std::string& r : options.remote) line("remote"), AppendQuoted(out, r), out += '\n';
  line("level"), line(std::to_string(options.level)), end();
  line("bonus"), line(std::to_string(options.bonus)), end();
  line("ads"), line(options.ads), end();
  line("ad-seconds"), AppendFloat(out, float(options.adSeconds)), out += '\n';
  line("quality"), line(std::to_string(quality)), end();
  line("screen"), line(std::to_string(screenWidth)), line(std::to_string(screenHeight)), end();
  // Written whenever a config was present, even an empty one, so that a replay can tell an empty
  // file from none.
  if (remoteConfig) line("remote-config"), AppendQuoted(out, *remoteConfig), out += '\n';
  for (const auto& [key, value] : save) {
    line("save");
    line(ValueTypeName(TypeOf(value)));
    AppendQuoted(out, key);
    out += ' ';
    switch (TypeOf(value)) {
      case ValueType::Int: out += std::to_string(std::get<int32_t>(value)); break;
      case ValueType::Float: AppendFloat(out, std::get<float>(value)); break;
      case ValueType::String: AppendQuoted(out, std::get<std::string>(value)); break;
    }
    out += '\n';
  }

  // Next entries still to be written. One pass is enough because both lists are in frame order:
  // the recorder appends to them while the tape grows.
  size_t command = 0, load = 0;
  for (size_t i = 0; i < tape.size();) {
    // A command belongs before the frame with its index. One noted when the tape held 5 frames is
    // written after the fifth frame line, and Parse gets 5 back from the tape's size at that
    // point.
    for (; command < commands.size() && commands[command].frame <= i; ++command)
      line("command"), out += commands[command].text, out += '\n';
    const InputTape::Frame& f = tape.frame(i);
    line("f");
    AppendFloat(out, f.seconds);
    if (f.width != 0) out += " screen " + std::to_string(f.width) + " " + std::to_string(f.height);
    const PointerEvent* e = tape.events(f);
    for (uint32_t k = 0; k < f.eventCount; ++k) {
      out += ' ';
      out += EventWord(e[k].kind);
      out += ' ' + std::to_string(e[k].fingerId) + ' ';
      AppendFloat(out, e[k].position.x);
      out += ' ';
      AppendFloat(out, e[k].position.y);
    }
    const Key* keys = tape.keys(f);
    for (uint32_t k = 0; k < f.keyCount; ++k) out += " key " + std::string(KeyName(keys[k]));
    if (f.textLength > 0) out += " text ", AppendQuoted(out, tape.text(f));
    out += '\n';
    ++i;
    // A load read belongs after its frame, unlike a command. `i` is already one further: a read in
    // frame 4 is written when i is 5, and Parse takes the size 5 minus 1.
    for (; load < loads.size() && loads[load].frame < i; ++load)
      line("load-read"), line(std::to_string(loads[load].serial)), end();
    // Quiet frames of the same length as this one are counted, not spelled out.
    if (!Empty(f)) continue;
    size_t same = 0;
    // The run also stops where a command or a load read has to stand, since its line gives its
    // frame by position alone. Three quiet frames of 0.5 s become "f 0.5" and "repeat 2"; with a
    // command before the third, they become "f 0.5", "repeat 1", the command and a new "f 0.5".
    while (i + same < tape.size() && Empty(tape.frame(i + same)) && tape.frame(i + same).seconds == f.seconds &&
           (command >= commands.size() || commands[command].frame > i + same) &&
           (load >= loads.size() || loads[load].frame > i + same))
      ++same;
    if (same > 0) {
      line("repeat"), line(std::to_string(same)), end();
      i += same;
    }
  }
  // Commands noted after the last frame have no frame line to stand before, so they are written
  // here.
  for (; command < commands.size(); ++command) line("command"), out += commands[command].text, out += '\n';
  if (!summary.empty()) line("summary"), out += summary, out += '\n';
  // The count lets Parse notice a record that was cut short or lost frames.
  line("end"), line(std::to_string(tape.size())), end();
  return out;
}

// Starts from an empty record and stops at the first bad line, with `error` beginning with that
// line's number. After a failure the record holds whatever was read up to there and should not be
// played.
bool RunRecord::Parse(std::string_view text, std::string& error) {
  *this = RunRecord();
  int lineNo = 0;
  bool ended = false, sawHeader = false;
  std::string why;
  std::vector<PointerEvent> events;
  std::vector<Key> keys;
  std::string typed, word;
  size_t lastFrameLine = 0;
  while (!text.empty() && !ended) {
    ++lineNo;
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack its newline; the remaining text is then empty and the loop ends. Text
    // after the "end" line is not looked at.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    LineReader r(line);
    const std::string_view kind = r.Word();
    auto fail = [&](const std::string& what) {
      error = std::to_string(lineNo) + ": " + what;
      return false;
    };
    // The first line that is not blank must be the header, so a file of another kind or version is
    // refused before any of it is taken in.
    if (!sawHeader) {
      int version = 0;
      if (kind != kMagic) return fail("not a run record (it must begin with \"runshot-record 1\")");
      if (!r.Int(version, why, "the version")) return fail(why);
      if (version != kVersion)
        return fail("a record of version " + std::to_string(version) + "; this game reads version " +
                    std::to_string(kVersion));
      sawHeader = true;
    } else if (kind == "program") {
      if (!r.Quoted(program, why)) return fail(why);
    } else if (kind == "scene") {
      if (!r.Quoted(options.scene, why)) return fail(why);
    } else if (kind == "seed") {
      if (!r.Int(options.seed, why, "the seed")) return fail(why);
    } else if (kind == "remote") {
      if (!r.Quoted(word, why)) return fail(why);
      options.remote.push_back(word);
    } else if (kind == "size" || kind == "screen") {
      // Older records also gave the --size option; the screen the run had is what counts.
      int w = 0, h = 0;
      if (!r.Int(w, why, "the width") || !r.Int(h, why, "the height")) return fail(why);
      if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return fail("the size must be 1 to 16384 pixels each way");
      // A "size" line is checked like "screen", but its numbers are then dropped.
      if (kind == "screen") screenWidth = w, screenHeight = h;
    } else if (kind == "level") {
      if (!r.Int(options.level, why, "the level")) return fail(why);
      if (options.level < 0 || options.level > 1000000) return fail("the level must be 0 to 1000000");
    } else if (kind == "bonus") {
      if (!r.Int(options.bonus, why, "the bonus level")) return fail(why);
      if (options.bonus < -1) return fail("the bonus level must be -1 (none) or an index");
    } else if (kind == "ads") {
      options.ads = std::string(r.Word());
      if (options.ads != "finish" && options.ads != "skip" && options.ads != "fail" && options.ads != "none")
        return fail("ads must be finish, skip, fail or none, got '" + options.ads + "'");
    } else if (kind == "ad-seconds") {
      float s = 0;
      if (!r.Float(s, why, "ad-seconds")) return fail(why);
      if (s < 0 || s > 3600) return fail("ad-seconds must be 0 to 3600");
      options.adSeconds = s;
    } else if (kind == "quality") {
      if (!r.Int(quality, why, "the quality")) return fail(why);
    } else if (kind == "remote-config") {
      // Made before the text is read, so an empty quoted text still counts as a config that was
      // there.
      remoteConfig.emplace();
      if (!r.Quoted(*remoteConfig, why)) return fail(why);
    } else if (kind == "save") {
      const std::string_view type = r.Word();
      std::string key;
      if (type != "int" && type != "float" && type != "string")
        return fail("a saved value is int, float or string, got '" + std::string(type) + "'");
      if (!r.Quoted(key, why)) return fail(why);
      if (type == "int") {
        int32_t v = 0;
        if (!r.Int(v, why, "the value")) return fail(why);
        save.emplace_back(key, v);
      } else if (type == "float") {
        float v = 0;
        if (!r.Float(v, why, "the value")) return fail(why);
        save.emplace_back(key, v);
      } else {
        if (!r.Quoted(word, why)) return fail(why);
        save.emplace_back(key, word);
      }
    } else if (kind == "f") {
      float seconds = 0;
      if (!r.Float(seconds, why, "the frame time")) return fail(why);
      if (seconds < 0) return fail("the frame time must not be negative");
      // The buffers are shared by all frame lines to reuse their memory; without clearing them, a
      // frame would repeat the input of the one before.
      events.clear();
      keys.clear();
      typed.clear();
      int w = 0, h = 0;
      while (!r.AtEnd()) {
        const std::string_view what = r.Word();
        PointerEvent::Kind k{};
        // An event word is followed by finger, x and y, as in "down 0 120.5 300". Events, keys,
        // texts and a size may follow each other in any order until the line ends.
        if (EventKind(what, k)) {
          PointerEvent e{k, 0, {}};
          if (!r.Int(e.fingerId, why, "the finger") || !r.Float(e.position.x, why, "x") ||
              !r.Float(e.position.y, why, "y"))
            return fail(why);
          events.push_back(e);
        } else if (what == "key") {
          Key key{};
          const std::string_view name = r.Word();
          if (!KeyFromName(name, key)) return fail("unknown key '" + std::string(name) + "'");
          keys.push_back(key);
        } else if (what == "text") {
          if (!r.Quoted(word, why)) return fail(why);
          typed += word;
        } else if (what == "screen") {
          if (!r.Int(w, why, "the width") || !r.Int(h, why, "the height")) return fail(why);
          if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return fail("the screen must be 1 to 16384 pixels each way");
        } else {
          return fail("unknown input '" + std::string(what) + "' (down, move, up, cancel, key, text, screen)");
        }
      }
      // The tape notes a size only when it changes; a frame without one keeps the last.
      if (w == 0) w = tape.lastWidth(), h = tape.lastHeight();
      // Still 0 here means that neither this line nor an earlier frame gave a size, so there is no
      // screen to place the input on.
      if (w == 0) return fail("the first frame must give the screen size");
      tape.Append(seconds, w, h, events, typed, keys);
      lastFrameLine = size_t(lineNo);
    } else if (kind == "repeat") {
      int n = 0;
      if (!r.Int(n, why, "the count")) return fail(why);
      // Mirrors what ToText writes: only a frame without input, typed text, keys or a new size can
      // be repeated.
      if (!tape.size() || !Empty(tape.frame(tape.size() - 1)) || n < 1)
        return fail("repeat needs a count from 1 after a frame without input");
      // Taken by value, so the frame time does not depend on the tape's storage while Append grows
      // it.
      const InputTape::Frame last = tape.frame(tape.size() - 1);
      for (int i = 0; i < n; ++i)
        tape.Append(last.seconds, tape.lastWidth(), tape.lastHeight(), {}, {}, {});
    } else if (kind == "command") {
      Command c;
      c.frame = tape.size();
      c.text = std::string(r.Rest());
      std::string scriptError;
      // One line holds exactly one command. Parsing it now refuses a bad one before the replay
      // starts, and RunCommands can run it without parsing again.
      if (!c.script.Parse(c.text, scriptError) || c.script.size() != 1)
        return fail("a bad command '" + c.text + "'" + (scriptError.empty() ? "" : ": " + scriptError));
      commands.push_back(std::move(c));
    } else if (kind == "load-read") {
      LoadRead l;
      if (!r.Int(l.serial, why, "the load")) return fail(why);
      // Without a frame, the subtraction below would wrap around to a huge index.
      if (!tape.size()) return fail("load-read before the first frame");
      l.frame = tape.size() - 1;
      loads.push_back(l);
    } else if (kind == "summary") {
      summary = std::string(r.Rest());
    } else if (kind == "end") {
      size_t frames = 0;
      if (!r.Int(frames, why, "the frame count")) return fail(why);
      if (frames != tape.size())
        return fail("the end says " + std::to_string(frames) + " frames, the record holds " +
                    std::to_string(tape.size()));
      ended = true;
    } else {
      return fail("unknown line '" + std::string(kind) + "'");
    }
    // Whatever a branch leaves unread is an error, so a stray word or an extra number is not
    // silently ignored.
    if (!r.AtEnd()) return fail("unexpected '" + std::string(r.Rest()) + "' at the end of the line");
  }
  if (!sawHeader) {
    error = "1: the record is empty";
    return false;
  }
  if (!ended) {
    error = std::to_string(lineNo) + ": the record ends without its \"end\" line (cut short";
    error += lastFrameLine ? " after the frame on line " + std::to_string(lastFrameLine) + ")" : ")";
    return false;
  }
  // A "screen" line always gives at least 1, so 0 can only mean that the line was missing.
  if (screenWidth == 0) {
    error = "the record has no \"screen\" line";
    return false;
  }
  return true;
}

bool RunRecord::WriteFile(const std::string& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string text = ToText();
  if (out) out.write(text.data(), std::streamsize(text.size()));
  // The stream holds back data until it is closed, so the result is tested after that; a full disk
  // may only show at this point.
  if (out) out.close();
  if (!out) {
    error = "cannot write the record '" + file + "'";
    return false;
  }
  return true;
}

bool RunRecord::ReadFile(const std::string& file, std::string& error) {
  std::string text;
  if (!ReadTextFile(file, text)) {
    error = "cannot read the record '" + file + "'";
    return false;
  }
  if (!Parse(text, error)) {
    // Parse's message begins with the line number, which makes the whole read as file:line:
    // reason.
    error = file + ":" + error;
    return false;
  }
  return true;
}

// Copies the save as it stands at the call, so it has to come before the run changes any key; the
// replay starts from exactly these values.
void RunRecorder::Begin(std::string_view program, const AppOptions& options, const KeyValueStore& save, int quality) {
  record_.program = std::string(program);
  record_.options = options;
  record_.quality = quality;
  for (const std::string& key : save.Keys())
    if (std::optional<StoreValue> v = save.GetEntry(key)) record_.save.emplace_back(key, std::move(*v));
  std::string text;
  // When the file cannot be read the config stays unset, and the replay then writes none.
  if (ReadTextFile(Paths::InData(LocalAnalytics::kRemoteConfigFile), text)) record_.remoteConfig = std::move(text);
}

void RunRecorder::Attach(World& world) {
  world_ = &world;
  record_.screenWidth = world.input().screenWidth();
  record_.screenHeight = world.input().screenHeight();
  record_.tape.Reserve(kReservedFrames, kReservedEvents);
  // The world gets a pointer into this object, as the scenes do below, so the recorder must stay
  // in place until Finish takes both back.
  world.SetInputTape(&record_.tape);
  world.scenes().loadPacer = this;
}

void RunRecorder::NoteCommand(std::string_view text) {
  // Tied to the tape's current size, which is the index of the next frame. Commands noted before
  // Attach or after Finish are dropped.
  if (world_) record_.commands.push_back({record_.tape.size(), std::string(text), {}});
}

// Gives the caller's answer back unchanged, so recording does not alter when loads are read; it
// only notes the frame in which the answer was yes.
bool RunRecorder::LoadRead(int serial, bool read) {
  // Asked inside a frame, after its input was noted: the frame is the tape's last.
  if (read && record_.tape.size()) record_.loads.push_back({serial, record_.tape.size() - 1});
  return read;
}

bool RunRecorder::Finish(const std::string& file, const std::string& summary, std::string& error) {
  // Lets go of the world before writing. The pacer is cleared only if it is still this recorder,
  // so one set later by someone else stays.
  if (world_) {
    world_->SetInputTape(nullptr);
    if (world_->scenes().loadPacer == this) world_->scenes().loadPacer = nullptr;
    world_ = nullptr;
  }
  record_.summary = summary;
  return record_.WriteFile(file, error);
}

void StartRecording(std::optional<RunRecorder>& recorder, std::string_view program, const AppOptions& options,
                    const KeyValueStore& save) {
  // Without a record file the optional stays empty, which is how the caller can tell that nothing
  // is recorded.
  if (options.record.empty()) return;
  recorder.emplace().Begin(program, options, save, QualitySettings::GetQualityLevel());
}

RunReplayer::~RunReplayer() {
  // Only a temporary directory made by PrepareDataDir is removed; one named by the user stays with
  // its files. The error code keeps remove_all from throwing out of a destructor.
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

bool RunReplayer::Open(const std::string& file, const std::string& dataDir, AppOptions& out, std::string& error) {
  // The record is read first, so a bad one leaves no directory behind. The recorded options then
  // replace all of `out`, and the data directory and screen size are filled in after that.
  if (!record_.ReadFile(file, error) || !PrepareDataDir(dataDir, error)) return false;
  out = record_.options;
  out.dataDir = dataDir_;
  // The scene loads on the screen the run had (the window opens at its size).
  out.width = record_.screenWidth;
  out.height = record_.screenHeight;
  return true;
}

void RunReplayer::ClearDataDir() {
  std::error_code ec;
  // Collected first and removed afterwards, because deleting entries while the iterator is walking
  // may or may not change what it still finds. The directory itself stays.
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_, ec)) entries.push_back(entry.path());
  for (const auto& path : entries) std::filesystem::remove_all(path, ec);
}

bool RunReplayer::PrepareDataDir(const std::string& dir, std::string& error) {
  std::error_code ec;
  if (dir.empty()) {
    // mkdtemp replaces the six X characters in place and creates the directory, so the text must
    // be a writable string; afterwards it holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "runshot-replay-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      error = "cannot make a temporary directory for the replay";
      return false;
    }
    dataDir_ = pattern;
    ownsDataDir_ = true;
  } else {
    // A replay starts from the recorded save alone: it never writes over a save.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
      error = "--data-dir " + dir + " is not empty: a replay needs a new or empty directory";
      return false;
    }
    // An empty directory that already exists is no error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      error = "cannot make the data directory " + dir + ": " + ec.message();
      return false;
    }
    dataDir_ = dir;
  }
  std::string openError;
  std::unique_ptr<KeyValueStore> store = OpenSqliteStore(dataDir_ + "/" + kSaveFileName, &openError);
  for (const auto& [key, value] : record_.save) {
    switch (TypeOf(value)) {
      case ValueType::Int: store->SetInt(key, std::get<int32_t>(value)); break;
      case ValueType::Float: store->SetFloat(key, std::get<float>(value)); break;
      case ValueType::String: store->SetString(key, std::get<std::string>(value)); break;
    }
  }
  // The replay has to start from a save that is really on disk: a store that only lives in memory
  // would lose the recorded values when it is destroyed at the end of this function.
  if (!openError.empty() || !store->IsPersistent() || !store->Commit()) {
    error = "cannot write the save into " + dataDir_ + (openError.empty() ? "" : ": " + openError);
    return false;
  }
  if (record_.remoteConfig) {
    std::ofstream out(dataDir_ + "/" + LocalAnalytics::kRemoteConfigFile, std::ios::binary);
    out << *record_.remoteConfig;
    if (!out) {
      error = "cannot write " + dataDir_ + "/" + LocalAnalytics::kRemoteConfigFile;
      return false;
    }
  }
  return true;
}

// Comes after Open and before the first PlayFrame. World and driver are kept as plain pointers and
// must outlive the replay; quality and screen size are set here so that the first frame already
// has the recorded ones.
void RunReplayer::Attach(World& world, HeadlessDriver& driver) {
  world_ = &world;
  driver_ = &driver;
  QualitySettings::SetQualityLevel(record_.quality);
  world.input().SetScreenSize(record_.screenWidth, record_.screenHeight);
  world.SetInputSource(&input_);
  world.scenes().loadPacer = this;
}

// Runs the commands due up to frame index `upTo`, each once and in order. One that fails is noted
// in problems_ and the replay goes on, so a single run can report several.
void RunReplayer::RunCommands(size_t upTo) {
  for (; nextCommand_ < record_.commands.size() && record_.commands[nextCommand_].frame <= upTo; ++nextCommand_) {
    const RunRecord::Command& c = record_.commands[nextCommand_];
    std::string why;
    if (c.script.Run(*driver_, why)) continue;
    // Frames are numbered from 1 in the message: index 4 reads "before frame 5". An index equal to
    // the tape's size means that all frames have been played.
    problems_ += upTo < record_.tape.size() ? "before frame " + std::to_string(upTo + 1) : "after the last frame";
    problems_ += ": '" + c.text + "' failed: " + why + "\n";
  }
}

// Plays one recorded frame: commands first, then a change of size, then the input, then the step
// itself. Returns false when nothing is attached or no frame is left.
bool RunReplayer::PlayFrame() {
  if (!world_) return false;
  // Past the last frame: the commands after it (the script ended on them).
  RunCommands(next_);
  if (finished()) return false;
  const InputTape::Frame& f = record_.tape.frame(next_);
  if (f.width != 0) world_->input().SetScreenSize(f.width, f.height);
  input_.Seek(next_);
  world_->Frame(f.seconds);
  // Raised only after the step, because LoadRead compares against next_ and must see the index of
  // the running frame.
  ++next_;
  return true;
}

void RunReplayer::PlayAll() {
  // The last call, the one that returns false, still runs the commands noted after the final
  // frame.
  while (PlayFrame()) {
  }
}

bool RunReplayer::Differs(const std::string& summaryLine) const {
  // A record without a summary has nothing to compare with, so it does not count as different.
  return !record_.summary.empty() && record_.summary != summaryLine;
}

bool RunReplayer::LoadRead(int serial, bool) {
  // True from the frame in which the recorded run read this load. For a load read in frame 7,
  // frame 5 asks 7 < 6 and waits, and frame 7 asks 7 < 8 and reads. The unnamed argument is
  // ignored, as only the record decides.
  for (const RunRecord::LoadRead& l : record_.loads)
    if (l.serial == serial) return l.frame < next_ + 1;
  return false;  // the recorded run ended before this load was read
}

std::string RunSummaryLine(World& world) {
  // The ordered type keeps keys as they are added, so equal runs give equal text; Differs compares
  // the whole line as a string.
  nlohmann::ordered_json summary;
  summary["scene"] = SceneManager::ActiveSceneName();
  const Json game = SimScript::GameSummary();
  // The game's keys come right after the scene; a field set below would overwrite a game key of
  // the same name.
  for (auto it = game.begin(); it != game.end(); ++it) summary[it.key()] = *it;
  summary["frames"] = world.clock().frameCount;
  // Frame times are floats: round away the drift of summing 1/60 s steps.
  summary["seconds"] = std::round(world.clock().time * 1e3) / 1e3;
  summary["objects"] = world.objectCount();
  // Another kind of analytics service makes the cast null, and the count is then given as 0.
  auto* analytics = dynamic_cast<LocalAnalytics*>(&Services::Analytics());
  summary["analyticsRecords"] = analytics ? analytics->RecordCount() : 0;
  summary["targetsBroken"] = Breakable::BrokenCount();
  return summary.dump();
}

}  // namespace rs
