/*
 * Drives coroutines through a TestWorld and checks when they run, wait and end. Runner's
 * coroutines append to its log, and the tests step the world by frames, then compare the log and
 * the state of the returned handle. A coroutine runs up to its first wait inside StartCoroutine,
 * and later steps come from the world's frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Coroutine.h"
#include "platform/scene/CoroutineScheduler.h"
#include "platform/scene/Time.h"
#include "support/TestWorld.h"

using namespace rs;
using rs::test::TestWorld;

namespace {

// Lives as a local of a coroutine, so its destructor shows that a suspended sequence was really
// freed. The bool must outlive it.
struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

class Runner : public Component {
 public:
  std::vector<std::string> log;
  uint64_t resumedFrame = 0;
  double resumedAt = 0;
  // Must be set before Guarded starts, because Guard copies the pointer and writes through it.
  bool* guardDestroyed = nullptr;
  bool flag = false;

  Coroutine Wait(float seconds) {
    log.push_back("begin");
    co_await Seconds(seconds);
    resumedFrame = Time::frameCount();
    resumedAt = Time::timeAsDouble();
    log.push_back("end");
  }
  Coroutine Guarded() {
    Guard g{guardDestroyed};
    // Far longer than the two frames the test runs, so the wait cannot end by itself.
    co_await Seconds(100);
    log.push_back("never");
  }
  Coroutine Inner() {
    log.push_back("inner");
    co_await NextFrame();
    log.push_back("inner done");
  }
  Coroutine Outer() {
    co_await Inner();
    log.push_back("outer after inner");
    co_await Until([this] { return flag; });
    log.push_back("flag");
  }
};

TEST(Coroutine, RunsAtOnceThenWaitsGameTime) {
  TestWorld tw;
  auto* r = tw.Spawn<Runner>("r");
  tw.world().clock().timeScale = 0.5f;
  r->StartCoroutine(r->Wait(1.0f));
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  // 120 frames are two real seconds, so after 119 the game clock is still just short of one
  // second.
  tw.Frames(119);
  EXPECT_EQ(r->log.size(), 1u) << "one game second is two real seconds at half speed";
  tw.Frames(1);
  EXPECT_EQ(r->log.size(), 2u);
  EXPECT_EQ(r->resumedFrame, 120u);
}

TEST(Coroutine, StopsWithItsOwner) {
  const struct {
    const char* how;
  } cases[] = {{"destroy object"}, {"destroy component"}, {"deactivate"}, {"stop all"}, {"stop handle"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    TestWorld tw;
    auto* r = tw.Spawn<Runner>("r");
    bool destroyed = false;
    r->guardDestroyed = &destroyed;
    CoroutineHandle h = r->StartCoroutine(r->Guarded());
    std::string how = c.how;
    if (how == "destroy object") tw.world().Destroy(&r->gameObject());
    if (how == "destroy component") tw.world().Destroy(r);
    if (how == "deactivate") r->gameObject().SetActive(false);
    if (how == "stop all") r->StopAllCoroutines();
    if (how == "stop handle") r->StopCoroutine(h);
    tw.Frames(2);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(destroyed) << "locals are destroyed when the sequence stops";
    EXPECT_EQ(tw.world().coroutines().runningCount(), 0u);
  }
}

TEST(Coroutine, NestedSequencesAndPredicates) {
  TestWorld tw;
  auto* r = tw.Spawn<Runner>("r");
  CoroutineHandle h = r->StartCoroutine(r->Outer());
  EXPECT_EQ(r->log, (std::vector<std::string>{"inner"}));
  // One frame finishes Inner and carries straight on into Outer, which then stops at the predicate
  // while flag is false.
  tw.Frames(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"inner", "inner done", "outer after inner"}));
  tw.Frames(3);
  EXPECT_TRUE(h.running());
  r->flag = true;
  tw.Frames(1);
  EXPECT_EQ(r->log.back(), "flag");
  EXPECT_FALSE(h.running());
}

}  // namespace
