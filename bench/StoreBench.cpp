// The save's cost inside a frame: a burst of writes committed at the frame's end,
// a typical frame with a few writes, and the usual frame with none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/StoreFactory.h"

namespace {

// A save file in a fresh temp directory, removed afterwards.
class BenchSave {
 public:
  BenchSave() {
    std::string pattern = (std::filesystem::temp_directory_path() / "runshot-bench-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) dir_ = made;
    store = rs::OpenSqliteStore(dir_ + "/" + rs::kSaveFileName, nullptr);
  }
  ~BenchSave() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::unique_ptr<rs::KeyValueStore> store;

 private:
  std::string dir_;
};

std::vector<std::string> MakeKeys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("BenchKey_" + std::to_string(i));
  return keys;
}

// range(0) writes of distinct keys, then the end-of-frame commit.
void BM_SqliteFrameWritesThenCommit(benchmark::State& state) {
  BenchSave save;
  const std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)));
  int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (const std::string& key : keys) save.store->SetInt(key, frame);
    if (!save.store->Commit()) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SqliteFrameWritesThenCommit)->Arg(1000)->Arg(3)->Unit(benchmark::kMicrosecond);

// A frame without changes: the frame loop only asks whether anything is pending.
void BM_SqliteIdleFrame(benchmark::State& state) {
  BenchSave save;
  for (const std::string& key : MakeKeys(40)) save.store->SetInt(key, 1);
  save.store->Commit();
  for (auto _ : state) {
    bool pending = save.store->HasPendingWrites();
    benchmark::DoNotOptimize(pending);
    if (pending) save.store->Commit();
  }
}
BENCHMARK(BM_SqliteIdleFrame);

}  // namespace
