// The animator: states by trigger, one-shots, fades, bones left alone when off, and
// poses that reach the bones only when the figure is drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/DrawDeferred.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/StickmanClips.h"
#include "platform/render/StickmanRig.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Each test gets its own world and builds its figures with Figure(). Frames step the animators,
// but poses reach the bones only through Draw() or UpdatePose(), so a test that reads bones after
// moving time must call one of them first.
class Animating : public ::testing::Test {
 protected:
  // Returns the animator, which sits on the model object, a child of the "Stickman" root. To
  // remove the whole figure a test therefore destroys the animator's parent. Each call overwrites
  // `bones`, so a test with two figures must copy the first set before making the second.
  Animator* Figure(AnimatorController controller = AnimatorController::Stickman) {
    GameObject* root = tw.world().CreateObject("Stickman");
    GameObject* model = StickmanRig::CreateModel(&root->transform(), Color::white(), controller);
    auto* animator = model->GetComponent<Animator>();
    bones = *model->GetComponent<SkinnedMeshRenderer>()->bones();
    return animator;
  }
  // What the renderer does before it reads the bones.
  void Draw() { DrawDeferred::PrepareForDraw(tw.world()); }
  // Height of the lower foot above the figure's root, in the model's units.
  float LowestFoot() const {
    float lowest = 1e9f;
    for (StickmanBone shin : {StickmanBone::LowerLegL, StickmanBone::LowerLegR}) {
      Transform* t = bones[size_t(shin)];
      // The point at the shin's lower end, taken through the bone's transform so that the
      // rotations of hip and knee count.
      float y = t->TransformPoint({0, -StickmanRig::kLowerLegLength, 0}).y;
      lowest = std::min(lowest, y);
    }
    return lowest;
  }
  test::TestWorld tw;
  // Bones of the figure made last. The pointers belong to objects in the world and dangle once
  // that figure is destroyed.
  StickmanRig::Bones bones{};
};

TEST_F(Animating, ControllersHaveTheirStates) {
  const struct {
    AnimatorController controller;
    std::vector<std::string> states;
  } cases[] = {
      {AnimatorController::Stickman, {"Idle", "Run", "Dance", "Hit", "Die"}},
      {AnimatorController::Giant, {"Idle", "Run", "Hit", "Die"}},
  };
  for (const auto& c : cases) {
    Animator* a = Figure(c.controller);
    for (const std::string& s : c.states) EXPECT_TRUE(a->HasState(s)) << s;
    EXPECT_FALSE(a->HasState("run")) << "names are exact";
  }
}

TEST_F(Animating, StartsInTheDefaultStateAndTriggersMoveOnAtTheNextStep) {
  Animator* a = Figure();
  tw.Frames(1);
  EXPECT_EQ(a->currentState(), "Idle");
  a->SetTrigger("Run");
  EXPECT_EQ(a->currentState(), "Idle") << "taken at the animator's next step";
  tw.Frames(1);
  EXPECT_EQ(a->currentState(), "Run");
  EXPECT_TRUE(a->isInTransition());
  // Long enough for the fade into Run to end, so the next trigger is tried from a settled state.
  tw.Seconds(0.3f);
  EXPECT_FALSE(a->isInTransition());
  a->SetTrigger("Dance");
  // A trigger withdrawn before the next step must have no effect, so the state stays Run.
  a->ResetTrigger("Dance");
  tw.Frames(1);
  EXPECT_EQ(a->currentState(), "Run");
}

TEST_F(Animating, UnknownStateIsLoggedAndIgnored) {
  Animator* a = Figure();
  tw.Frames(1);
  std::vector<std::string> errors;
  // The sink holds a reference to `errors`, so it has to be removed before that vector goes out of
  // scope. Removing it right after SetTrigger also proves that the error is logged by the call
  // itself and not by a later step.
  int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  a->SetTrigger("Fly");
  Log::RemoveSink(sink);
  tw.Frames(1);
  EXPECT_EQ(a->currentState(), "Idle");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Fly\""), std::string::npos) << errors[0];
}

TEST_F(Animating, HitReturnsToTheLoopBeforeItAndDieHolds) {
  Animator* a = Figure(AnimatorController::Giant);
  // Starts from Run and not from the default Idle, so that returning to the loop before the hit
  // can be told from falling back to the default state.
  a->Play("Run");
  tw.Frames(1);
  a->SetTrigger("Hit");
  tw.Frames(2);
  EXPECT_EQ(a->currentState(), "Hit");
  tw.Seconds(0.6f);
  EXPECT_EQ(a->currentState(), "Run");

  a->SetTrigger("Die");
  tw.Seconds(2.0f);
  EXPECT_EQ(a->currentState(), "Die");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);
  Draw();
  // Compared exactly below: once the clip has ended, half a second more must not change the hips
  // at all.
  Quaternion hips = bones[0]->localRotation();
  Vector3 hipsAt = bones[0]->localPosition();
  tw.Seconds(0.5f);
  Draw();
  EXPECT_EQ(bones[0]->localRotation(), hips) << "the last pose is held";
  EXPECT_EQ(bones[0]->localPosition(), hipsAt);
  EXPECT_LT(bones[0]->localPosition().y, 0.5f) << "lying on the ground";
}

TEST_F(Animating, DisabledAnimatorLeavesTheBonesToOthers) {
  Animator* a = Figure();
  a->Play("Run");
  tw.Frames(2);
  a->SetEnabled(false);
  Transform* arm = bones[size_t(StickmanBone::UpperArmR)];
  Quaternion posed = Quaternion::Euler(0, 0, 90);
  // Written while the animator is off. Half a second of frames must leave this rotation as it is.
  arm->SetLocalRotation(posed);
  tw.Seconds(0.5f);
  EXPECT_LT(Quaternion::Angle(arm->localRotation(), posed), 1e-3f);
  a->SetEnabled(true);
  tw.Frames(1);
  Draw();
  EXPECT_GT(Quaternion::Angle(arm->localRotation(), Quaternion::identity()), 1.0f);
  // The arm was set 90 degrees away from identity. After one frame it must have moved more than a
  // degree from that pose towards the clip, yet not have snapped to identity.
  EXPECT_LT(Quaternion::Angle(arm->localRotation(), posed), 89.0f) << "fades back in from the pose it was given";
}

TEST_F(Animating, FeetStayOnTheGround) {
  for (const char* state : {"Idle", "Run", "Dance", "Hit"}) {
    Animator* a = Figure();
    // Puts the bones in the rest pose before measuring, so that the limits below are relative to a
    // figure that stands.
    StickmanRig::ResetPose(bones);
    const float standing = LowestFoot();  // the ankle in the rest pose, feet on the ground
    a->Play(state);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 90; ++i) {
      tw.Frames(1);
      Draw();
      lowest = std::min(lowest, LowestFoot());
      // This is the highest position of the lower foot, so one leg may swing up freely. Only a
      // frame with both feet raised pushes it past the limit.
      highest = std::max(highest, LowestFoot());
    }
    EXPECT_GT(lowest, standing - 0.04f) << state << ": a foot sinks into the ground";
    EXPECT_LT(highest, standing + 0.06f) << state << ": both feet leave the ground too far";
    tw.world().DestroyImmediate(&a->gameObject().transform().parent()->gameObject());
  }
}

TEST_F(Animating, RunMovesTheLimbsAndSpeedScalesTime) {
  Animator* a = Figure();
  a->Play("Run");
  // Stopped before the first step, so the leg recorded below is a pose that ten more frames must
  // reproduce exactly.
  a->speed = 0.0f;
  tw.Frames(1);
  Draw();
  Quaternion leg = bones[size_t(StickmanBone::UpperLegL)]->localRotation();
  tw.Frames(10);
  Draw();
  EXPECT_EQ(bones[size_t(StickmanBone::UpperLegL)]->localRotation(), leg) << "speed 0 stands still";
  a->speed = 1.0f;
  tw.Frames(10);
  Draw();
  EXPECT_GT(Quaternion::Angle(bones[size_t(StickmanBone::UpperLegL)]->localRotation(), leg), 5.0f);
}


// Bit for bit: the bones' local rotations and the hips' position.
bool SamePose(const StickmanRig::Bones& a, const StickmanRig::Bones& b) {
  // Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as different here.
  for (int i = 0; i < StickmanRig::kBoneCount; ++i) {
    Quaternion qa = a[i]->localRotation(), qb = b[i]->localRotation();
    if (std::memcmp(&qa, &qb, sizeof qa) != 0) return false;
  }
  Vector3 pa = a[0]->localPosition(), pb = b[0]->localPosition();
  return std::memcmp(&pa, &pb, sizeof pa) == 0;
}

TEST_F(Animating, AFigureNothingDrawsWritesNoBonesAndIsExactWhenDrawn) {
  // Two figures given the same moves: `seen` has its pose written every frame (as
  // if drawn), `culled` only when the world is drawn. Their clocks, states and fades
  // never differ, the culled bones are not touched between draws, and at each draw
  // they come out as the seen ones, through fades, one-shots and a switch-off.
  Animator* seen = Figure();
  // A copy, because the next Figure() call replaces `bones` with those of the culled figure.
  StickmanRig::Bones seenBones = bones;
  Animator* culled = Figure();
  // With random phases the two clocks could start apart, and no later comparison would hold.
  for (Animator* a : {seen, culled}) a->randomStartPhase = false;
  struct Move {
    int frame;
    void (*act)(Animator&);
  };
  const Move moves[] = {
      {5, [](Animator& a) { a.SetTrigger("Run"); }},
      {8, [](Animator& a) { a.SetTrigger("Hit"); }},  // inside the Run fade
      {50, [](Animator& a) { a.CrossFade("Dance", 0.4f); }},
      {70, [](Animator& a) { a.SetEnabled(false); }},
      {80, [](Animator& a) { a.SetEnabled(true); }},
      {84, [](Animator& a) { a.Play("Idle", 0.25f); }},
      {100, [](Animator& a) { a.SetTrigger("Die"); }},
  };
  uint32_t versions[StickmanRig::kBoneCount];
  // Must be called after each permitted write to the culled bones. Otherwise the next undrawn
  // frame reports that write as an unwanted one.
  auto noteVersions = [&] {
    for (int i = 0; i < StickmanRig::kBoneCount; ++i) versions[i] = bones[i]->version();
  };
  noteVersions();
  for (int frame = 0; frame < 180; ++frame) {
    SCOPED_TRACE(frame);
    for (const Move& m : moves)
      if (m.frame == frame) {
        m.act(*seen);
        m.act(*culled);
      }
    if (frame == 75) {  // posed by someone else while switched off
      seenBones[3]->SetLocalRotation(Quaternion::Euler(0, 0, -70));
      bones[3]->SetLocalRotation(Quaternion::Euler(0, 0, -70));
      noteVersions();
    }
    tw.Frames(1);
    // Writes the seen figure's pose at once, while the culled one keeps its pose pending until
    // Draw().
    seen->UpdatePose();
    EXPECT_EQ(culled->currentState(), seen->currentState());
    EXPECT_EQ(culled->normalizedTime(), seen->normalizedTime());
    EXPECT_EQ(culled->isInTransition(), seen->isInTransition());
    // No draw falls on this frame (the last was at 67), so the culled figure must have brought its
    // bones up to date when it was switched off. That write is allowed, hence the new versions.
    if (frame == 70) {
      EXPECT_TRUE(SamePose(bones, seenBones)) << "switched off, it leaves the bones as drawn";
      noteVersions();
    }
    // Draws on frames 4, 13, 22 and so on up to 175. On the eight frames between two draws the
    // versions must stand still, which shows that nothing wrote the culled bones, not even the
    // same values again.
    if (frame % 9 == 4) {
      Draw();
      EXPECT_TRUE(SamePose(bones, seenBones));
      noteVersions();
    } else {
      for (int i = 0; i < StickmanRig::kBoneCount; ++i) EXPECT_EQ(bones[i]->version(), versions[i]) << i;
    }
  }
  EXPECT_EQ(seen->currentState(), "Die");
}

TEST_F(Animating, AFigureDestroyedBeforeItIsDrawnLeavesNothingQueued) {
  // Counted before the figure exists, so the checks depend only on what this figure adds to the
  // queue.
  const size_t queued = DrawDeferred::queuedCount();
  Animator* a = Figure();
  tw.Frames(2);
  EXPECT_TRUE(a->isPosePending());
  EXPECT_EQ(DrawDeferred::queuedCount(), queued + 1) << "queued once, however many frames";
  tw.world().DestroyImmediate(&a->gameObject().transform().parent()->gameObject());
  EXPECT_EQ(DrawDeferred::queuedCount(), queued);
  // Drawing after the destruction must run through without reaching for the figure that is gone.
  Draw();
}

}  // namespace

TEST(StickmanClipsTest, APoseDoesNotDependOnThePosesSampledBeforeIt) {
  // Figures in step and out of step, one clip after another: each pose comes out
  // the same, bit for bit, as when it is sampled first.
  for (AnimatorController controller : {AnimatorController::Stickman, AnimatorController::Giant}) {
    for (const StickmanClip& clip : StickmanClips::All(controller)) {
      SCOPED_TRACE(clip.name);
      // The repeated 0.3 stands for two figures in step, the others for figures out of step. The
      // last time lies past the clip's end: for a length of 1 the times are 0, 0.3, 0.3, 0.8 and
      // 2.
      const float times[] = {0.0f, 0.3f * clip.length, 0.3f * clip.length, 0.8f * clip.length, 2.0f * clip.length};
      StickmanPose first[std::size(times)];
      for (size_t i = 0; i < std::size(times); ++i) clip.sample(times[i], first[i]);
      // Goes backwards so that poses follow different predecessors than in the first pass: 0.8
      // came after 0.3 there and comes after 2.0 here. The decrement inside the condition lets the
      // unsigned index reach 0 without wrapping inside the loop.
      for (size_t i = std::size(times); i-- > 0;) {
        StickmanPose again;
        clip.sample(times[i], again);
        EXPECT_EQ(std::memcmp(&again.rotations, &first[i].rotations, sizeof(again.rotations)), 0) << times[i];
      }
    }
  }
}
