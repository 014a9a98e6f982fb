/*
 * Tests Prefs, a static front over whichever store is current, with a MemoryStore set by the
 * fixture. Values and JSON records are written through Prefs and read back, either through it or
 * straight from the store. A log sink gathers error lines, so the tests can tell a damaged record,
 * which is reported, from an absent one, which is not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"

using namespace rs;

namespace {

// The shapes of the game's stored records.
struct WeaponSelection {
  std::vector<int> weaponFlags;
  std::vector<int> isSkinUnlockedFlags;
};
// The order listed here is the order of the keys in the stored text.
RUNSHOT_JSON_RECORD(WeaponSelection, weaponFlags, isSkinUnlockedFlags)

struct Xyz {
  float x = 0, y = 0, z = 0;
};
RUNSHOT_JSON_RECORD(Xyz, x, y, z)

struct Camera {
  Xyz cameraPositions;
  Xyz cameraRotations;
  float cameraFov = 0;
};
RUNSHOT_JSON_RECORD(Camera, cameraPositions, cameraRotations, cameraFov)

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::SetStore(&store);
    sink = Log::AddSink([this](LogLevel level, std::string_view line) {
      // Lower levels are ignored, so the counts in the tests are of errors alone.
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::RemoveSink(sink);
    // Prefs outlives the fixture, so it must not keep pointing at the store that dies with it.
    Prefs::SetStore(nullptr);
  }

  MemoryStore store;
  std::vector<std::string> errors;
  int sink = 0;
};

TEST_F(PrefsTest, ActsOnTheCurrentStoreAndFallsBackToItsOwn) {
  Prefs::SetInt("CurrencyCount", 120);
  EXPECT_EQ(store.GetInt("CurrencyCount"), 120);
  EXPECT_TRUE(Prefs::HasPendingWrites());
  EXPECT_TRUE(Prefs::Commit());
  EXPECT_EQ(store.CommitCount(), 1);

  Prefs::SetStore(nullptr);
  // The fallback store is separate: it does not see the 120 written above and returns the given
  // default.
  EXPECT_EQ(Prefs::GetInt("CurrencyCount", -1), -1);
  Prefs::SetInt("CurrencyCount", 5);  // no store set: still works, in memory
  EXPECT_EQ(Prefs::GetInt("CurrencyCount"), 5);
  // Clears the fallback store, which would otherwise keep the 5 for later tests, and leaves the
  // fixture's store alone.
  Prefs::DeleteAll();
  EXPECT_EQ(store.GetInt("CurrencyCount"), 120);
}

TEST_F(PrefsTest, RecordsAreCompactJsonInMemberOrder) {
  const WeaponSelection weapons{{0, 1, 0}, {0, 1, 0}};
  Prefs::SetRecord("WeaponSelectionData", weapons);
  EXPECT_EQ(Prefs::GetString("WeaponSelectionData"), R"({"weaponFlags":[0,1,0],"isSkinUnlockedFlags":[0,1,0]})");
  const WeaponSelection back = Prefs::GetRecord("WeaponSelectionData", WeaponSelection{});
  EXPECT_EQ(back.weaponFlags, weapons.weaponFlags);
  EXPECT_EQ(back.isSkinUnlockedFlags, weapons.isSkinUnlockedFlags);

  const Camera camera{{0.1f, 12.5f, -7.3f}, {35.0f, 0.0f, 0.0f}, 60.0f};
  Prefs::SetRecord("GameCameraData", camera);
  // Floats are written in short form, 0.1 rather than a long expansion, and whole ones keep a
  // decimal, as in 35.0.
  EXPECT_EQ(Prefs::GetString("GameCameraData"),
            R"({"cameraPositions":{"x":0.1,"y":12.5,"z":-7.3},"cameraRotations":{"x":35.0,"y":0.0,"z":0.0},)"
            R"("cameraFov":60.0})");
  const Camera got = Prefs::GetRecord("GameCameraData", Camera{});
  // Compared exactly: the short text must read back as the very same float.
  EXPECT_EQ(got.cameraPositions.x, 0.1f);
  EXPECT_EQ(got.cameraPositions.z, -7.3f);
  EXPECT_EQ(got.cameraFov, 60.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsTest, BadStoredRecordGivesTheDefaultWithOneErrorLine) {
  // In order: not valid JSON, empty, cut off, a member of the wrong type, a member missing, and an
  // array in place of an object.
  const char* texts[] = {"Null", "", "{\"weaponFlags\":[0,1]", R"({"weaponFlags":"x","isSkinUnlockedFlags":[]})",
                         R"({"weaponFlags":[0]})", "[1,2]"};
  const WeaponSelection def{{9}, {9}};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Emptied for each text, so the count below belongs to that text alone.
    errors.clear();
    Prefs::SetString("WeaponSelectionData", text);
    EXPECT_EQ(Prefs::GetRecord("WeaponSelectionData", def).weaponFlags, def.weaponFlags);
    ASSERT_EQ(errors.size(), 1u);
    // The line has to name the key, so that the damaged record can be found from the log.
    EXPECT_NE(errors[0].find("WeaponSelectionData"), std::string::npos);
  }
  errors.clear();
  Prefs::SetInt("WeaponSelectionData", 3);  // not text at all
  EXPECT_EQ(Prefs::GetRecord("WeaponSelectionData", def).weaponFlags, def.weaponFlags);
  EXPECT_EQ(errors.size(), 1u);

  errors.clear();
  Prefs::DeleteKey("WeaponSelectionData");  // absent is normal: no error
  EXPECT_EQ(Prefs::GetRecord("WeaponSelectionData", def).weaponFlags, def.weaponFlags);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
