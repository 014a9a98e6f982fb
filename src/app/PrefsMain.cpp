// runshot-prefs: looks into and edits the game's save file.
//   runshot-prefs [--data-dir DIR] dump
//   runshot-prefs [--data-dir DIR] get KEY
//   runshot-prefs [--data-dir DIR] set KEY VALUE --int|--float|--string
//   runshot-prefs [--data-dir DIR] delete KEY
//   runshot-prefs [--data-dir DIR] analytics [--kind K]
// Exit status: 0 done, 1 key absent or the save cannot be used, 2 bad usage or value.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FloatText.h"
#include "platform/core/Paths.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Store.h"
#include "platform/store/StoreFactory.h"

using namespace rs;

namespace {

constexpr const char* kUsage =
    "usage: runshot-prefs [--data-dir DIR] COMMAND\n"
    "commands:\n"
    "  dump                                    print every key as one JSON object\n"
    "  get KEY                                 print the value of KEY\n"
    "  set KEY VALUE --int|--float|--string    store VALUE under KEY with that type\n"
    "  delete KEY                              remove KEY\n"
    "  analytics [--kind K]                    print the analytics records (DIR/analytics.jsonl) as a table;\n"
    "                                          K: level_started, level_completed, level_failed, custom, transaction\n"
    "DIR defaults to the game's data directory; the save is DIR/save.db.\n";

// Returns the exit status as well as printing, so a caller can write `return Usage(...)`. Both
// texts go to stderr, which keeps stdout for a command's own result.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "runshot-prefs: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// The status is 1 unless the caller says otherwise; main passes 2 when the VALUE given to set does
// not parse.
int Fail(const std::string& problem, int status = 1) {
  std::fprintf(stderr, "runshot-prefs: %s\n", problem.c_str());
  return status;
}

// Shortest text that reads back as the same float; "3.0" rather than "3" so it
// still reads as a float.
std::string FormatFloat(float value) {
  std::string text = rs::ShortestText(value);
  // 3 becomes "3.0", while "0.5" and exponent forms such as "1e+20" already read as floats and
  // stay as they are. Infinities and NaN are left out, or they would turn into text like "inf.0".
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Quotes and escapes through the JSON library. With the replace handler, bytes that are not valid
// UTF-8 become U+FFFD; the default handler would throw and end the whole dump on one odd key or
// value.
std::string JsonString(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The value as JSON (dump) or as plain text (get).
std::string Format(const StoreValue& value, bool json) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  // JSON has no infinity or NaN, so dump prints null for them, while get still shows the float's
  // text.
  if (const float* f = std::get_if<float>(&value)) return json && !std::isfinite(*f) ? "null" : FormatFloat(*f);
  const std::string& s = std::get<std::string>(value);
  return json ? JsonString(s) : s;
}

// Turns the VALUE word into the type chosen by the flag. Returns nothing and fills `problem` when
// the text does not fit; a string is taken as it is, even when empty.
std::optional<StoreValue> ParseValue(ValueType type, const std::string& text, std::string& problem) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (type == ValueType::String) return StoreValue(text);
  if (type == ValueType::Int) {
    int32_t i = 0;
    // from_chars stops at the first character it cannot use, so `end` must reach `last`: "12abc"
    // parses 12 but stops at the 'a' and is refused. Leading spaces and a plus sign are refused
    // too.
    auto [end, ec] = std::from_chars(first, last, i);
    if (ec == std::errc::result_out_of_range) problem = "\"" + text + "\" is outside the 32-bit integer range";
    else if (ec != std::errc() || end != last || text.empty()) problem = "\"" + text + "\" is not an integer";
    else return StoreValue(i);
    return std::nullopt;
  }
  float f = 0;
  // The finite test comes last in the chain below, so text that parses to an infinity or NaN is
  // still refused and set does not store one.
  auto [end, ec] = rs::FromChars(first, last, f);
  if (ec == std::errc::result_out_of_range) problem = "\"" + text + "\" is outside the float range";
  else if (ec != std::errc() || end != last || text.empty()) problem = "\"" + text + "\" is not a number";
  else if (!std::isfinite(f)) problem = "\"" + text + "\" is not a finite number";
  else return StoreValue(f);
  return std::nullopt;
}

// Limits only what --kind accepts; without a filter, records of other kinds are printed too. The
// same names stand in the usage text and in the --kind error message, so the three must change
// together.
constexpr const char* kRecordKinds[] = {"level_started", "level_completed", "level_failed", "custom", "transaction"};

// A JSON value as a table cell: strings bare, numbers and the rest as JSON.
std::string Cell(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The analytics records of a data directory, one row each, in columns.
int PrintAnalytics(const std::string& dataDir, const std::string& kind) {
  const std::string path = dataDir + "/analytics.jsonl";
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("no analytics records: cannot read " + path);
  // The headings are row 0, so they are measured and padded like the data, and the count at the
  // end has to leave them out.
  std::vector<std::vector<std::string>> rows{{"#", "kind", "level", "name", "details"}};
  int lineNo = 0;
  int bad = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and unreadable lines are counted as well, so the # column gives the record's real line
    // in the file.
    ++lineNo;
    if (line.empty()) continue;
    // With exceptions off, a malformed line yields a discarded value, which is not an object, so
    // the test below counts it as bad and the reading goes on.
    const nlohmann::ordered_json r = nlohmann::ordered_json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!r.is_object() || !r.contains("kind")) {
      ++bad;
      continue;
    }
    const std::string k = Cell(r["kind"]);
    if (!kind.empty() && k != kind) continue;
    std::string name;
    std::string details;
    auto add = [&details](const std::string& key, const nlohmann::ordered_json& value) {
      details += (details.empty() ? "" : "  ") + key + "=" + Cell(value);
    };
    if (k == "transaction") {
      name = r.contains("source") ? Cell(r["source"]) : "";
      // Transaction fields come in this fixed order and absent ones are left out; the params of
      // other kinds keep the order they have in the file, because the JSON type is the ordered
      // one.
      for (const char* key : {"amount", "balance", "type"})
        if (r.contains(key)) add(key, r[key]);
    } else {
      name = r.contains("name") ? Cell(r["name"]) : "";
      if (r.contains("params") && r["params"].is_object())
        for (const auto& [key, value] : r["params"].items()) add(key, value);
    }
    rows.push_back({std::to_string(lineNo), k, r.contains("level") ? Cell(r["level"]) : "", name, details});
  }
  // Each column is as wide as its longest cell, heading included. If the longest line number is
  // 12, column 0 is 2 wide and "#" gets one space before it.
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      // Numbers to the right, words to the left; the last column unpadded.
      const bool right = c == 0 || c == 2;
      const std::string pad(widths[c] - row[c].size(), ' ');
      if (c + 1 == row.size()) line += row[c];
      else line += (right ? pad + row[c] : row[c] + pad) + "  ";
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  // The heading row is not a record: two rows print "1 record", and one row prints "0 records".
  out += std::to_string(rows.size() - 1) + (rows.size() == 2 ? " record" : " records") +
         (kind.empty() ? "" : " of kind " + kind) + "\n";
  std::fputs(out.c_str(), stdout);
  // Bad lines are reported on stderr only; the table stands and the status stays 0.
  if (bad > 0) std::fprintf(stderr, "runshot-prefs: %d line(s) of %s are not records; skipped\n", bad, path.c_str());
  return 0;
}

}  // namespace

// Reads all arguments first, then checks that they fit together, and only then touches the data
// directory, so a usage error leaves the disk as it was. Options may stand before, between or
// after the command's words.
int main(int argc, char** argv) {
  std::string dataDir;
  std::optional<ValueType> type;
  std::optional<std::string> kind;
  bool options = true;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only two dashes mark an option, so `set KEY -5 --int` takes -5 as the value. After a bare
    // "--" everything is a word, which lets a key begin with dashes.
    if (!options || arg.size() < 2 || arg.substr(0, 2) != "--") {
      words.emplace_back(arg);
      continue;
    }
    std::optional<ValueType> flagType;
    if (arg == "--") {
      options = false;
    } else if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--data-dir") {
      if (i + 1 >= argc) return Usage("--data-dir needs a directory");
      // The next argument is taken whatever it looks like, even when it begins with dashes.
      dataDir = argv[++i];
      if (dataDir.empty()) return Usage("--data-dir needs a directory");
    } else if (arg.starts_with("--data-dir=")) {
      dataDir = arg.substr(11);
      if (dataDir.empty()) return Usage("--data-dir needs a directory");
    } else if (arg == "--kind") {
      if (i + 1 >= argc) return Usage("--kind needs a record kind");
      kind = argv[++i];
      if (std::find(std::begin(kRecordKinds), std::end(kRecordKinds), *kind) == std::end(kRecordKinds))
        return Usage("--kind must be level_started, level_completed, level_failed, custom or transaction");
    } else if (arg == "--int") {
      flagType = ValueType::Int;
    } else if (arg == "--float") {
      flagType = ValueType::Float;
    } else if (arg == "--string") {
      flagType = ValueType::String;
    } else {
      return Usage("unknown option " + std::string(arg));
    }
    // A second type flag is refused even when it repeats the first.
    if (flagType) {
      if (type) return Usage("give exactly one of --int, --float, --string");
      type = flagType;
    }
  }

  if (words.empty()) return Usage("no command given");
  const std::string& command = words[0];
  // Counts the command word itself: `set KEY VALUE` makes 3 words. 0 marks an unknown command.
  const size_t wanted = command == "dump" || command == "analytics" ? 1
                        : command == "set"                          ? 3
                        : command == "get" || command == "delete"   ? 2
                                                                    : 0;
  if (wanted == 0) return Usage("unknown command \"" + command + "\"");
  if (words.size() != wanted) return Usage("wrong number of arguments for " + command);
  if (command == "set" && !type) return Usage("set needs one of --int, --float, --string");
  if (command != "set" && type) return Usage("a type flag only goes with set");
  if (command != "analytics" && kind) return Usage("--kind only goes with analytics");
  // Handled before the store is opened, since the records are in their own file and the save is
  // not needed.
  if (command == "analytics") return PrintAnalytics(dataDir.empty() ? Paths::DataDir() : dataDir, kind.value_or(""));

  std::optional<StoreValue> newValue;
  if (command == "set") {
    std::string problem;
    // Parsed before the store is opened, so a bad value neither creates a save nor sets a damaged
    // one aside.
    newValue = ParseValue(*type, words[2], problem);
    if (!newValue) return Fail(problem, 2);
  }

  if (dataDir.empty()) dataDir = Paths::DataDir();
  const std::string path = dataDir + "/" + kSaveFileName;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  std::unique_ptr<KeyValueStore> store;
  if (!exists && command != "set") {
    // Looking must not create a save: an absent file reads as an empty one.
    store = std::make_unique<MemoryStore>();
  } else {
    // Only set gets here without a save. A failure to make the directory is not tested here; it
    // shows when the store is opened.
    if (!exists) std::filesystem::create_directories(dataDir, ec);
    // A damaged save is set aside (and a new one started) as the game would; the
    // command is not run on the new save, so nothing reads as if the old one was empty.
    std::string error;
    store = OpenSqliteStore(path, &error);  // the error is already logged to stderr
    if (!error.empty()) return 1;
  }

  if (command == "dump") {
    const std::vector<std::string> keys = store->Keys();
    if (keys.empty()) {
      std::puts("{}");
      return 0;
    }
    std::string out = "{\n";
    for (size_t i = 0; i < keys.size(); ++i) {
      // The entry is used without a test because its key has just come from Keys().
      out += "  " + JsonString(keys[i]) + ": " + Format(*store->GetEntry(keys[i]), true);
      out += i + 1 < keys.size() ? ",\n" : "\n";
    }
    out += "}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
  }

  const std::string& key = words[1];
  if (command == "get") {
    const std::optional<StoreValue> value = store->GetEntry(key);
    if (!value) return Fail("no key \"" + key + "\" in " + path);
    const std::string text = Format(*value, false);
    // Written by length, so a string with a zero byte inside comes out whole; fputs would stop at
    // that byte.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }

  if (command == "delete") {
    // Past this branch the command can only be set, so `newValue` holds a value below. Both
    // commands share the Commit after the chain, and its failure gives status 1.
    if (!store->DeleteKey(key)) return Fail("no key \"" + key + "\" in " + path);
  } else if (const int32_t* i = std::get_if<int32_t>(&*newValue)) {
    store->SetInt(key, *i);
  } else if (const float* f = std::get_if<float>(&*newValue)) {
    store->SetFloat(key, *f);
  } else {
    store->SetString(key, std::get<std::string>(*newValue));
  }
  if (!store->Commit()) return Fail("cannot write " + path);
  return 0;
}
