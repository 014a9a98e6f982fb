// The store contract, run against the in-memory store and the SQLite save alike.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"
#include "support/ScratchDir.h"

using namespace rs;
using rs::test::ScratchDir;

namespace {

// One store under test. `persistent` picks the branch in Reopen, and `name` becomes the suffix of
// the test's name.
struct StoreKind {
  const char* name;
  bool persistent;
};

// gtest finds this overload by argument-dependent lookup, so a failing parameter prints as its
// name instead of a dump of bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class StoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { Reopen(); }

  // The SQLite store is closed (committing) and opened again from its file;
  // the memory store stays as it is.
  void Reopen() {
    // The memory store is created on the first call and kept after that. Tests can therefore call
    // Reopen without asking which store they run against.
    if (!GetParam().persistent) {
      if (!store) store = std::make_unique<MemoryStore>();
      return;
    }
    // The old store has to be gone before the file is opened again. Otherwise the new one could
    // read the file before the last writes reach it.
    store.reset();
    std::string error;
    store = OpenSqliteStore(dir.In(kSaveFileName), &error);
    ASSERT_TRUE(store->IsPersistent()) << error;
    ASSERT_EQ(error, "");
  }

  // Members are destroyed in reverse order, so the store closes its file before the directory
  // goes. Keep `dir` declared first.
  ScratchDir dir;
  std::unique_ptr<KeyValueStore> store;
};

bool SameValue(const StoreValue& a, const StoreValue& b) {
  // Equal indexes mean both hold the same alternative, so the std::get<float>(b) below cannot
  // throw.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

TEST_P(StoreContract, AbsentKeysReadAsTheDefault) {
  EXPECT_EQ(store->GetInt("LevelNo", 7), 7);
  EXPECT_EQ(store->GetFloat("PreviousPlayTime", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("BonusLevelData", "Null"), "Null");
  EXPECT_FALSE(store->HasKey("LevelNo"));
  EXPECT_FALSE(store->GetEntry("LevelNo").has_value());
  EXPECT_TRUE(store->Keys().empty());
}

TEST_P(StoreContract, ValuesComeBackExactlyWithTheirType) {
  const std::pair<const char*, StoreValue> cases[] = {
      {"zero", int32_t{0}},
      {"intMin", std::numeric_limits<int32_t>::min()},
      {"intMax", std::numeric_limits<int32_t>::max()},
      {"tenth", 0.1f},
      {"negZero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::max()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"empty", std::string()},
      {"json", std::string(R"({"states":[1,0,0,0]})")},
      {"chinese", std::string("<b>关卡 <color=yellow>开始</color></b>")},
      {"nul", std::string("a\0b", 3)},
      {"", std::string("empty key")},
  };
  // Each value goes through the setter of the type it holds, so GetEntry must later report that
  // same alternative.
  for (const auto& [key, value] : cases) {
    if (auto* i = std::get_if<int32_t>(&value)) store->SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
    else store->SetString(key, std::get<std::string>(value));
  }
  ASSERT_TRUE(store->Commit());
  Reopen();
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    const std::optional<StoreValue> got = store->GetEntry(key);
    // Must be an ASSERT: `*got` is dereferenced next.
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(SameValue(*got, value));
  }
}

TEST_P(StoreContract, OtherTypeReadsTheDefaultAndSetReplacesTheType) {
  // The stored int 1 is not converted: read as a float it yields the caller's 2.5, not 1.0.
  store->SetInt("Audio", 1);
  EXPECT_EQ(store->GetFloat("Audio", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("Audio", "d"), "d");
  store->SetString("Audio", "on");
  store->SetFloat("Creative_Light", 0.75f);
  store->SetInt("Creative_Light", 3);
  // No Commit comes first here, so the SQLite run depends on closing to write the changes.
  Reopen();
  EXPECT_EQ(store->GetInt("Audio", 9), 9);
  EXPECT_EQ(store->GetString("Audio"), "on");
  EXPECT_EQ(store->GetFloat("Creative_Light", -1.0f), -1.0f);
  EXPECT_EQ(store->GetInt("Creative_Light"), 3);
}

TEST_P(StoreContract, DeletesStickAndASetAfterADeleteWins) {
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetInt("c", 3);
  ASSERT_TRUE(store->Commit());
  // DeleteKey tells whether the key was there, so a second delete returns false.
  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->DeleteKey("a"));
  EXPECT_FALSE(store->DeleteKey("never"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->DeleteKey("b"));
  // "b" is already committed as the int 2. If the delete were written after this set, the key
  // would be missing once the store is reopened.
  store->SetString("b", "again");  // deleted and set in the same frame
  Reopen();
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(store->GetString("b"), "again");

  store->DeleteAll();
  store->SetInt("after", 4);  // set in the frame that wiped everything
  // Checked on both sides of Reopen: first the view with changes still pending, then what was
  // saved.
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
  Reopen();
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
}

TEST_P(StoreContract, KeysAreSortedBytewise) {
  // By byte value 'C' (0x43) < '_' (0x5F) < 'a' (0x61), and a prefix such as "a" sorts before
  // "aa".
  for (const char* key : {"b", "a", "C", "aa", "_"}) store->SetInt(key, 1);
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"C", "_", "a", "aa", "b"}));
}

TEST_P(StoreContract, OnlyRealChangesArePending) {
  EXPECT_FALSE(store->HasPendingWrites());
  store->SetInt("CurrencyCount", 10);
  EXPECT_TRUE(store->HasPendingWrites());
  EXPECT_TRUE(store->Commit());
  EXPECT_FALSE(store->HasPendingWrites());

  // The same values again (as game code writing every frame would) change nothing.
  store->SetInt("CurrencyCount", 10);
  EXPECT_FALSE(store->HasPendingWrites());
  store->SetFloat("f", 1.0f);
  store->SetString("s", "x");
  ASSERT_TRUE(store->Commit());
  store->SetFloat("f", 1.0f);
  store->SetString("s", "x");
  EXPECT_FALSE(store->HasPendingWrites());

  // Only the value differs from the committed 1.0; key and type stay the same, and that must still
  // count as a change.
  store->SetFloat("f", -1.0f);
  EXPECT_TRUE(store->HasPendingWrites());
  ASSERT_TRUE(store->Commit());
  store->DeleteKey("f");
  EXPECT_TRUE(store->HasPendingWrites());
}

// The lambda supplies the last part of each test's name, as in
// Stores/StoreContract.KeysAreSortedBytewise/Sqlite. gtest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract,
                         ::testing::Values(StoreKind{"Memory", false}, StoreKind{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
