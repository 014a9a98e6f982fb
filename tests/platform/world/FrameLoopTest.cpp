#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "support/TestWorld.h"

using namespace rs;
using rs::test::TestWorld;

namespace {

// Outlives a single test, and later tests append to it too, so a test that compares it must clear
// it first.
std::vector<std::string> order;

class CountingPhysics : public PhysicsSystem {
 public:
  int steps = 0;
  float lastStep = 0;
  void Step(SceneGraph&, float fixedSeconds) override {
    ++steps;
    lastStep = fixedSeconds;
    order.push_back("physics");
  }
};

class Stepper : public Component {
 public:
  Coroutine Sequence() {
    for (;;) {
      // Suspends before the first push, so starting the coroutine logs nothing by itself.
      co_await NextFrame();
      order.push_back("sequence");
    }
  }
  void Start() override {
    order.push_back("Start");
    StartCoroutine(Sequence());
  }
  void Update() override { order.push_back("Update"); }
  void LateUpdate() override { order.push_back("LateUpdate"); }
  void OnDestroy() override { order.push_back("OnDestroy"); }
  // Runs on quit; the stored time lets a test prove both that the hook ran and when.
  void OnApplicationQuit() override { Prefs::SetFloat("QuitAt", Time::time()); }
};

TEST(FrameLoop, RunsThePhasesInOrder) {
  TestWorld tw;
  CountingPhysics physics;
  tw.world().SetPhysics(&physics);
  tw.world().AddFrameBeginHook([] { order.push_back("begin"); });
  auto* s = tw.Spawn<Stepper>("s");
  order.clear();
  tw.Frames(1);
  // Destruction is deferred: the object still gets Update, its coroutine and LateUpdate in the
  // next frame, and OnDestroy comes after them.
  tw.world().Destroy(&s->gameObject());
  tw.world().RunAtEndOfFrame([] { order.push_back("end of frame"); });
  Tweens::FloatValue(0, 1, 10, [](float) { order.push_back("tween"); });
  // Drops what the first frame logged, Start included, leaving one ordinary frame to compare.
  order.clear();
  tw.Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "Update", "physics", "tween", "sequence", "LateUpdate",
                                             "OnDestroy", "end of frame"}));
  tw.world().SetPhysics(nullptr);
}

TEST(FrameLoop, ClockFollowsTheTimeScaleAndFixedStep) {
  const struct {
    float timeScale, fixedStep;
    int frames, expectedSteps;
  } cases[] = {
      {1.0f, 1.0f / 60, 60, 60},
      {1.0f, 1.0f / 120, 30, 60},
      {0.5f, 1.0f / 60, 60, 30},
      {0.2f, 0.2f / 60, 10, 10},  // slow motion scales the step with it
      {0.0f, 1.0f / 60, 10, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.timeScale << " " << c.fixedStep);
    TestWorld tw;
    CountingPhysics physics;
    tw.world().SetPhysics(&physics);
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedStep);
    tw.Frames(c.frames);
    // Steps are scaled time divided by the fixed step: 60 frames at half speed give 0.5 s, which
    // holds 30 steps of 1/60 s.
    EXPECT_EQ(physics.steps, c.expectedSteps);
    EXPECT_NEAR(Time::time(), c.frames / 60.0f * c.timeScale, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), c.frames / 60.0f, 1e-4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.timeScale / 60.0f);
    tw.world().SetPhysics(nullptr);
  }
}

TEST(FrameLoop, LongFramesAreCut) {
  TestWorld tw;
  tw.world().Frame(5.0f);
  // The cap applies to the scaled delta, while the unscaled one still reports the full 5 seconds.
  EXPECT_FLOAT_EQ(Time::deltaTime(), tw.world().clock().maximumDeltaTime);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
}

TEST(FrameLoop, QuitRunsQuitHooksAndCommits) {
  TestWorld tw;
  tw.Spawn<Stepper>("s");
  tw.Frames(30);
  tw.world().Quit();
  // 30 frames of 1/60 s make 0.5; the default of -1 shows up if the hook never wrote.
  EXPECT_NEAR(tw.store().GetFloat("QuitAt", -1), 0.5f, 1e-4);
  EXPECT_FALSE(tw.store().HasPendingWrites());
}

}  // namespace

// The world hands its systems to the code below it through the scene graph.
TEST(WorldSystems, TheGraphOfAWorldReachesItsInputTweensAndPhysics) {
  TestWorld tw;
  SceneGraph& graph = tw.world();
  EXPECT_EQ(graph.system<InputState>(), &tw.world().input());
  EXPECT_EQ(graph.system<TweenManager>(), &tw.world().tweens());
  EXPECT_EQ(graph.system<PhysicsSystem>(), tw.world().physics());

  CountingPhysics physics;
  tw.world().SetPhysics(&physics);
  // The lookup follows SetPhysics at once, with no frame in between.
  EXPECT_EQ(graph.system<PhysicsSystem>(), &physics);
  tw.world().SetPhysics(nullptr);
  EXPECT_EQ(graph.system<PhysicsSystem>(), nullptr);
}

// The asset checker builds files in a bare graph: nothing there has systems, and the
// game's world stays the world that game code reaches.
TEST(WorldSystems, ABareGraphHasNoSystemsAndLeavesTheWorldCurrent) {
  TestWorld tw;
  tw.world().input().SetScreenSize(540, 960);
  {
    SceneGraph scratch;
    // Constructing a graph makes it the current graph but leaves the current world alone.
    EXPECT_EQ(&SceneGraph::Current(), &scratch);
    EXPECT_EQ(&World::Current(), &tw.world());
    EXPECT_EQ(scratch.system<TweenManager>(), nullptr);
    EXPECT_EQ(scratch.system<InputState>(), nullptr);
    // Without an input system, Of still yields a state that can be read, with no touches in it.
    EXPECT_TRUE(InputState::Of(scratch).touches().empty());
    EXPECT_EQ(Input::touchCount(), 0);
    GameObject* go = scratch.CreateObject("built");
    EXPECT_EQ(&go->world(), &scratch);
  }
  // Leaving the scope destroys the scratch graph and makes the world's graph current again.
  EXPECT_EQ(&SceneGraph::Current(), &tw.world());
  EXPECT_EQ(InputState::Of(tw.world()).screenWidth(), 540);
}
