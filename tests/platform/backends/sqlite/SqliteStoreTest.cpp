// The SQLite save: what survives the process, a kill in the middle of a commit,
// and damaged or foreign files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/StoreFactory.h"
#include "support/ScratchDir.h"

using namespace rs;
using rs::test::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Reads byte for byte. A missing file gives an empty string, which lets callers poll for a file
// that may not exist yet.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A negative offset creates or truncates the file. Otherwise the bytes are overwritten in place
// and the rest is kept; that mode does not create a file, so it must already exist.
void WriteFile(const std::string& path, const std::string& bytes, std::streamoff offset = -1) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out | (offset < 0 ? std::ios::trunc : std::ios::openmode()));
  if (offset >= 0) out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Directory iteration has no fixed order, so the names are sorted to let tests compare them by
// index.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// For paths that must open without complaint. The caller owns the store, and destroying it saves
// pending changes, so even a temporary store writes its values.
std::unique_ptr<KeyValueStore> OpenClean(const std::string& path) {
  std::string error;
  auto store = OpenSqliteStore(path, &error);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(store->IsPersistent());
  return store;
}

// Collects the error lines logged while it lives.
class ErrorLines {
 public:
  // The sink holds this, so the collector must not be copied or moved while it is registered.
  ErrorLines() {
    token_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLines() { Log::RemoveSink(token_); }
  std::vector<std::string> lines;

 private:
  int token_;
};

// path is initialised from dir, so dir has to be declared first. gtest builds a new fixture for
// each test, so each starts without a save.
class SqliteStoreTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::string path = dir.In(kSaveFileName);
};

TEST_F(SqliteStoreTest, ValuesSurviveTheProcess) {
  // The writes happen in a child process, so whatever the parent reads afterwards can only have
  // come from the file.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    {
      std::string error;
      auto store = OpenSqliteStore(path, &error);
      store->SetInt("LevelNo", 12);
      store->SetFloat("PreviousPlayTime", 93.25f);
      store->SetString("BonusLevelData", R"({"states":[1,0,0,0]})");
      // No Commit: closing the store saves what is pending.
    }
    // _exit runs no destructors and no exit handlers inherited from the test runner. That is why
    // the store lives in an inner block: it must be closed before this call.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto store = OpenClean(path);
  EXPECT_EQ(store->GetInt("LevelNo"), 12);
  EXPECT_EQ(store->GetFloat("PreviousPlayTime"), 93.25f);
  EXPECT_EQ(store->GetString("BonusLevelData"), R"({"states":[1,0,0,0]})");
}

// A child commits frame after frame, each frame writing many keys with its frame
// number, and is killed at a different moment each round. Every reopen must
// find one whole frame, at least as new as the last one the child saw committed.
TEST_F(SqliteStoreTest, KillDuringCommitsLeavesOneWholeFrame) {
  constexpr int kKeys = 40;
  const std::string padding(3000, 'p');  // makes a frame span several pages
  int lastCommitted = 0;
  for (int round = 0; round < 12; ++round) {
    // The kill comes a little after a reported commit, at a different point of
    // the next frame each round.
    const int reportsBeforeKill = 1 + round * 13;
    // Microseconds, kept below 3 ms by the remainder: round 1 waits 397, round 7 waits 2779, and
    // round 8 wraps from 3176 to 176.
    const auto delay = std::chrono::microseconds(round * 397 % 3000);
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto store = OpenSqliteStore(path, nullptr);
      // The exit codes 3, 4 and 5 tell a failed open, commit and report apart; the parent prints
      // the status when the child was not killed by a signal.
      if (!store->IsPersistent()) _exit(3);
      // Counting goes on from the frame saved in the earlier round, so frame numbers keep rising
      // over all rounds and lastCommitted stays a valid lower bound.
      for (int frame = store->GetInt("frame") + 1;; ++frame) {
        store->SetInt("frame", frame);
        for (int k = 0; k < kKeys; ++k) store->SetInt("key" + std::to_string(k), frame);
        store->SetFloat("frameFloat", static_cast<float>(frame));
        store->SetString("frameText", std::to_string(frame) + padding);
        if (!store->Commit()) _exit(4);
        // The report goes out only after Commit has succeeded, so a frame number read from the
        // pipe is known to be saved. A kill between the two leaves the save ahead of the reports.
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(5);
      }
    }
    // The parent has to drop its own copy of the write end. With it open, the loop that drains the
    // pipe after the kill would never see the end of file and would hang.
    close(fds[1]);
    int reported = 0;
    int frame = 0;
    // Stops early if the child dies and the pipe closes; the check on reported after the drain
    // then fails the round.
    while (reported < reportsBeforeKill && read(fds[0], &frame, sizeof frame) == sizeof frame) {
      ++reported;
      lastCommitted = frame;
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastCommitted = frame;
    close(fds[0]);
    ASSERT_EQ(reported, reportsBeforeKill);

    auto store = OpenClean(path);
    const int saved = store->GetInt("frame");
    // Not an equality: the child may have finished a commit and been killed before it could report
    // it.
    EXPECT_GE(saved, lastCommitted);
    // A key with another number would mean that a commit was applied in part. The float and the
    // long text below belong to the same frame and must agree too.
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store->GetInt("key" + std::to_string(k)), saved) << k;
    EXPECT_EQ(store->GetFloat("frameFloat"), static_cast<float>(saved));
    EXPECT_EQ(store->GetString("frameText"), std::to_string(saved) + padding);
  }
}

TEST_F(SqliteStoreTest, DamagedFileIsKeptAsideAndANewSaveStarts) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& p) {
         std::string junk;
         // 300 lines of 24 bytes make 7200 bytes, so the file is rejected for its content and not
         // for being too short.
         for (int i = 0; i < 300; ++i) junk += "this is not a save file\n";
         WriteFile(p, junk);
       }},
      {"scribbled page",
       [](const std::string& p) {
         {
           // The values alone take 60000 bytes, so the file reaches well past the region
           // overwritten next.
           auto store = OpenSqliteStore(p, nullptr);
           for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
         }  // closing folds the WAL into the file
         // Overwrites bytes 8192 to 12287. The database header at the start stays intact, so the
         // damage does not show in the header.
         WriteFile(p, std::string(4096, '\xAB'), 4096 * 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir here;
    const std::string file = here.In(kSaveFileName);
    c.damage(file);
    // Taken before the store opens the file, to prove later that the copy set aside is unchanged
    // byte for byte.
    const std::string damaged = ReadFile(file);

    ErrorLines errors;
    std::string error;
    {
      auto store = OpenSqliteStore(file, &error);
      EXPECT_TRUE(store->IsPersistent());
      EXPECT_TRUE(store->Keys().empty());
      // Left pending on purpose: closing the store at the end of the block saves it, and the last
      // check of the loop reads it back.
      store->SetInt("LevelNo", 2);
    }
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(errors.lines.size(), 1u);

    const std::vector<std::string> files = FilesIn(here.Path());
    // Exactly two files, the new save and the damaged one, so no journal files are left behind.
    // The plain name sorts first because it is the shorter prefix.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], kSaveFileName);
    EXPECT_TRUE(files[1].starts_with("save.db.corrupt-")) << files[1];
    EXPECT_EQ(ReadFile(here.In(files[1])), damaged);
    EXPECT_NE(error.find(files[1]), std::string::npos) << error;
    EXPECT_EQ(OpenClean(file)->GetInt("LevelNo"), 2);
  }
}

TEST_F(SqliteStoreTest, SaveOfANewerGameIsLeftAlone) {
  // The temporary store is destroyed at the end of this statement, so the save is complete on disk
  // before its bytes are patched.
  OpenClean(path)->SetInt("LevelNo", 40);
  // The length 4 must be given, since a string built from the literal alone would end at its first
  // zero byte. The field is big-endian, so 00 00 00 63 reads as 99.
  WriteFile(path, std::string("\0\0\0\x63", 4), 60);  // the header's user_version := 99
  const std::string before = ReadFile(path);

  std::string error;
  auto store = OpenSqliteStore(path, &error);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_NE(error.find("newer version"), std::string::npos) << error;
  store->SetInt("LevelNo", 1);
  store->Commit();
  // Closing is the last moment at which a store could write, so it must happen before the file is
  // compared.
  store.reset();
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{kSaveFileName});
}

TEST_F(SqliteStoreTest, UnopenablePathFallsBackToMemory) {
  std::string error;
  // The parent directory does not exist. The store must neither create it nor fail outright: it
  // keeps values in memory and says that it is not persistent.
  auto store = OpenSqliteStore(dir.In("missing/save.db"), &error);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  store->SetInt("LevelNo", 3);
  EXPECT_EQ(store->GetInt("LevelNo"), 3);
  EXPECT_FALSE(fs::exists(dir.In("missing")));
}

// Another program (here the sqlite3 shell) holds the write lock: commits fail,
// keep their changes, log once, and succeed once the lock is gone.
TEST_F(SqliteStoreTest, BlockedCommitKeepsChangesAndRetries) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell";
  auto store = OpenClean(path);
  store->SetInt("CurrencyCount", 1);
  ASSERT_TRUE(store->Commit());

  const std::string marker = dir.In("locked");
  // The pipe feeds the shell's input while its output goes to the marker file, which is how the
  // test learns what the shell has done.
  FILE* shell = popen(("sqlite3 '" + path + "' > '" + marker + "'").c_str(), "w");
  ASSERT_NE(shell, nullptr);
  // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The SELECT runs
  // after it, so "locked" in the marker file means that the lock is held.
  std::fputs("BEGIN IMMEDIATE;\nSELECT 'locked';\n", shell);
  // Without the flush the commands would stay in this process's buffer and the shell would never
  // take the lock.
  std::fflush(shell);
  // Polls for at most 500 times 10 ms, about five seconds; the assertion after the loop reports a
  // shell that never got the lock.
  for (int i = 0; i < 500 && ReadFile(marker).find("locked") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(ReadFile(marker).find("locked"), std::string::npos);

  ErrorLines errors;
  store->SetInt("CurrencyCount", 2);
  store->SetString("WeaponSelectionData", "{}");
  EXPECT_FALSE(store->Commit());
  // A change made after a failed commit joins those still waiting, and the later successful commit
  // must save all three keys.
  store->SetInt("LevelNo", 5);
  EXPECT_FALSE(store->Commit());
  EXPECT_TRUE(store->HasPendingWrites());
  // Two commits failed but only one line was logged, so a lock held for many frames does not flood
  // the log.
  EXPECT_EQ(errors.lines.size(), 1u);

  std::fputs("ROLLBACK;\n", shell);
  // pclose waits for the shell to exit, so the lock is certainly released before the next commit.
  pclose(shell);
  EXPECT_TRUE(store->Commit());
  EXPECT_FALSE(store->HasPendingWrites());
  // Reset first: a plain assignment would open the new store while the old one still had the file
  // open.
  store.reset();
  store = OpenClean(path);
  EXPECT_EQ(store->GetInt("CurrencyCount"), 2);
  EXPECT_EQ(store->GetString("WeaponSelectionData"), "{}");
  EXPECT_EQ(store->GetInt("LevelNo"), 5);
}

}  // namespace
