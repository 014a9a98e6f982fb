/*
 * Checks eases, animation curves and single tweens by stepping time by hand and comparing the
 * values reached with ones worked out beforehand. Most tests make a Transform in the fixture's
 * world, start a tween on it through Tweens, advance with Run or tweens().Update, and then read
 * the transform, the handle or a log of callbacks. Update takes the scaled time step first and the
 * unscaled one second. Steps are mostly binary fractions such as 0.125, so elapsed times add up
 * without rounding and many results can be compared exactly. The default ease and the
 * nothing-draws flag outlive a single tween, so the tests that change them set them again
 * afterwards.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Ease.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTestSupport.h"
#include "platform/world/World.h"
#include "support/VectorExpect.h"

namespace rs {
namespace {

using test::kTol;
using test::TweenTest;

// Angle in degrees between two orientations.
float AngleBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

// ---------------------------------------------------------------- eases and curves

TEST(EaseTest, EndsAreExactAndMidpointsMatch) {
  // `mid` is the eased value at half time, the point where the eases of one family are easiest to
  // tell apart.
  struct Case {
    Ease ease;
    float mid;
  };
  // The midpoints follow from the formulas. InCubic gives 0.5³ = 0.125 and OutCubic mirrors it as
  // 1 - 0.125 = 0.875. InBack with the usual overshoot 1.70158 gives 2.70158 · 0.125 - 1.70158 ·
  // 0.25 = -0.0876975. InBounce is 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},  {Ease::OutSine, 0.7071068f},
      {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},   {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},    {Ease::OutBounce, 0.765625f}, {Ease::InBounce, 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    // Both ends are compared exactly, not within a tolerance, because a tween's end value is only
    // exact if the ease is exactly 1 there.
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 1e-5f);
    Ease parsed;
    // ASSERT, because `parsed` has no value of its own if parsing fails. The name must lead back
    // to the same ease.
    ASSERT_TRUE(ParseEase(EaseName(c.ease), parsed));
    EXPECT_EQ(parsed, c.ease);
  }
  // The back eases dip/overshoot by about 10 % with the default overshoot.
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
  // 0.3 and 0.7 lie inside the dip and the overshoot, where a back ease leaves the range 0..1.
  // Code that uses an ease must not clamp its result.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
}

TEST(AnimationCurveTest, HermiteSegmentsClampAndSteps) {
  // From (0, 0) to (2, 4) the slope is 2, so 0.5 reads 1 and 1.5 reads 3.
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-6f);
  EXPECT_EQ(line.Evaluate(-1.0f), 0.0f);  // before the first key: first value
  EXPECT_EQ(line.Evaluate(5.0f), 4.0f);   // after the last key: last value

  // With flat tangents at both ends the segment is 3t² - 2t³. At 0.25 that is 0.1875 - 0.03125 =
  // 0.15625.
  const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);

  AnimationCurve curve;
  EXPECT_EQ(curve.Evaluate(0.3f), 0.0f);  // empty reads 0
  // The fields are time, value, incoming tangent and outgoing tangent. The infinite outgoing
  // tangent makes the segment from 1 to 2 hold the value 5 instead of easing towards 9.
  curve.AddKey({1, 5, 0, INFINITY});
  curve.AddKey({0, 1, 0, 0});  // keys stay sorted
  curve.AddKey({2, 9, 0, 0});
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_EQ(curve.Evaluate(1.5f), 5.0f);  // infinite tangent: a step
  // Between the values 1 and 5 both tangents are 0, so the middle of the segment is their mean, 3.
  // The infinite tangent on the far side of the key at 1 has no effect here.
  EXPECT_NEAR(curve.Evaluate(0.5f), 3.0f, 1e-6f);
}

// ---------------------------------------------------------------- transform tweens

TEST_F(TweenTest, TransformTweensReachTheirEndValues) {
  // `make` starts a one-second tween on a prepared transform, and `check` runs once that second is
  // over.
  struct Case {
    const char* name;
    std::function<Tween(Transform&)> make;
    std::function<void(Transform&)> check;
  };
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // The expected values build on the start position (7, 0, 9) set in the loop below. The relative
  // move therefore ends at z = 9 + 2 = 11, and the additive turn at 30 + 45 = 75 degrees. The
  // MoveY case ends at x = 8 because the loop moves x from 7 to 8 half way through.
  const Case cases[] = {
      {"Move", [](Transform& t) { return Tweens::Move(t, {1, 2, 3}, 1); },
       [](Transform& t) { EXPECT_EQ(t.position(), Vector3(1, 2, 3)); }},
      {"LocalMove", [](Transform& t) { return Tweens::LocalMove(t, {-1, 0, 4}, 1); },
       [](Transform& t) { EXPECT_EQ(t.localPosition(), Vector3(-1, 0, 4)); }},
      {"MoveY keeps x and z", [](Transform& t) { return Tweens::MoveY(t, 5, 1); },
       [](Transform& t) { EXPECT_EQ(t.position(), Vector3(8, 5, 9)); }},
      {"Relative LocalMoveZ", [](Transform& t) { return Tweens::LocalMoveZ(t, 2, 1).SetRelative(); },
       [](Transform& t) { ExpectNear(t.localPosition(), {7, 0, 11}, kTol); }},
      {"Scale uniform", [](Transform& t) { return Tweens::Scale(t, 1.5f, 1); },
       [](Transform& t) { EXPECT_EQ(t.localScale(), Vector3(1.5f, 1.5f, 1.5f)); }},
      {"ScaleX", [](Transform& t) { return Tweens::ScaleX(t, 0, 1); },
       [](Transform& t) { EXPECT_EQ(t.localScale(), Vector3(0, 1, 1)); }},
      {"Rotate quaternion", [q](Transform& t) { return Tweens::Rotate(t, q, 1); },
       [q](Transform& t) { EXPECT_LT(AngleBetween(t.rotation(), q), 0.01f); }},
      {"LocalRotate euler", [](Transform& t) { return Tweens::LocalRotate(t, {0, 90, 0}, 1); },
       [](Transform& t) { EXPECT_LT(AngleBetween(t.localRotation(), Quaternion::Euler(0, 90, 0)), 0.01f); }},
      {"LocalRotate additive", [](Transform& t) {
         // The turn is set before the tween is made, so there is a rotation to add to. From
         // identity, an additive turn and an absolute one would end alike.
         t.SetLocalEulerAngles({0, 0, 30});
         return Tweens::LocalRotate(t, {0, 0, 45}, 1, RotateMode::LocalAxisAdd);
       },
       [](Transform& t) { EXPECT_LT(AngleBetween(t.localRotation(), Quaternion::Euler(0, 0, 75)), 0.01f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make(c.name);
    // No start coordinate other than y is 0, so a one-axis tween that cleared the other axes would
    // show.
    t.SetPosition({7, 0, 9});
    Tween tween = c.make(t);
    Run(0.5f);
    // Still running at half time: the end value must come from playing the full second, not from a
    // jump at the start.
    EXPECT_TRUE(tween.IsActive());
    // Someone else moving the free axes of a one-axis tween is not overwritten.
    if (std::string(c.name) == "MoveY keeps x and z") t.SetPosition({8, t.position().y, 9});
    Run(0.5f);
    EXPECT_FALSE(tween.IsActive());
    c.check(t);
  }
}

TEST_F(TweenTest, RotationModesTakeTheirWay) {
  Transform& shortest = Make("shortest");
  Transform& beyond = Make("beyond");
  // 0 → 270 about z: the short way is -90; as numbers, 0 → 720 spins twice.
  Tweens::LocalRotate(shortest, {0, 0, 270}, 1).SetEase(Ease::Linear);
  // FastBeyond360 interpolates the Euler numbers themselves. Interpolating orientations would not
  // move at all here, because 720 degrees is the same orientation as 0.
  Tweens::LocalRotate(beyond, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Run(0.125f);
  // An eighth of -90 is -11.25 degrees, which reads back as 348.75 because Euler angles are
  // reported in 0..360.
  EXPECT_NEAR(shortest.localEulerAngles().z, 360 - 11.25f, 0.01f);
  // An eighth of 720 is 90. After 0.375 s it is 270, which still reads unwrapped.
  EXPECT_NEAR(beyond.localEulerAngles().z, 90, 0.01f);
  Run(0.25f);
  EXPECT_NEAR(beyond.localEulerAngles().z, 270, 0.01f);  // 270 of the first turn
  Run(0.625f);
  EXPECT_LT(AngleBetween(shortest.localRotation(), Quaternion::Euler(0, 0, 270)), 0.01f);
  EXPECT_LT(AngleBetween(beyond.localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(TweenTest, JumpEndsAtTargetWithThePeakAboveThePath) {
  Transform& one = Make("one");
  Transform& two = Make("two");
  one.SetPosition({0, 1, 0});
  // After the target come the jump power, the number of jumps and the duration. `one` makes a
  // single jump of height 2 in 1 s; `two` makes two hops of 1.5 in the same time, so each hop
  // lasts 0.5 s.
  Tweens::Jump(one, {4, 3, 8}, 2, 1, 1).SetEase(Ease::Linear);
  Tweens::LocalJump(two, {0, 0, 4}, 1.5f, 2, 1).SetEase(Ease::Linear);
  Run(0.25f);
  // 0.25 s is the middle of the first hop, where the full power of 1.5 is added to a path that has
  // covered a quarter of z = 4.
  ExpectNear(two.localPosition(), {0, 1.5f, 1}, kTol);  // top of the first hop
  Run(0.25f);
  ExpectNear(one.position(), {2, 2 + 2, 4}, kTol);  // halfway along, path y 2, plus the power
  ExpectNear(two.localPosition(), {0, 0, 2}, kTol);  // between the hops: on the path
  Run(0.5f);
  // Compared exactly: the arc's height must add nothing at all at the end.
  EXPECT_EQ(one.position(), Vector3(4, 3, 8));
  EXPECT_EQ(two.localPosition(), Vector3(0, 0, 4));
}

// Each case records how far the chosen property strays from its start, then requires the whole
// local pose to be back where it began.
TEST_F(TweenTest, PunchesAndShakesEndExactlyAtTheStart) {
  struct Case {
    const char* name;
    std::function<Tween(Transform&)> make;
    std::function<Vector3(Transform&)> read;
  };
  auto pos = [](Transform& t) { return t.localPosition(); };
  auto scale = [](Transform& t) { return t.localScale(); };
  // The rotation is read as a turned forward vector so that its change can be measured as a
  // distance, like the others. A turn about the forward axis itself would not show, so the cases
  // here must include some turn about another axis.
  auto rot = [](Transform& t) { return t.localRotation() * Vector3::forward(); };
  const Case cases[] = {
      {"PunchPosition", [](Transform& t) { return Tweens::PunchPosition(t, {0, 1, 0}, 0.5f, 10, 1); }, pos},
      {"PunchScale no vibrato", [](Transform& t) { return Tweens::PunchScale(t, {0.4f, 0.4f, 0.4f}, 0.4f, 0, 0); },
       scale},
      {"PunchRotation", [](Transform& t) { return Tweens::PunchRotation(t, {0, 30, 0}, 0.5f, 10, 1); }, rot},
      {"ShakePosition", [](Transform& t) { return Tweens::ShakePosition(t, 0.75f, 2.0f, 25, 90); }, pos},
      {"ShakeRotation about y",
       [](Transform& t) { return Tweens::ShakeRotation(t, 0.5f, Vector3{0, 20, 0}, 10, 0); }, rot},
      {"ShakeScale", [](Transform& t) { return Tweens::ShakeScale(t, 0.5f, 0.5f, 10, 45, false); }, scale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make(c.name);
    // A start that is neither zero nor identity, with uneven scale, tells a return to the start
    // from a reset to default values.
    t.SetLocalPose({1, 2, 3}, Quaternion::Euler(0, 10, 0), {1, 2, 1});
    const Vector3 start = c.read(t);
    const Quaternion startRot = t.localRotation();
    Tween tween = c.make(t);
    float farthest = 0;
    // 100 steps of 1/60 s cover about 1.67 s, well beyond the longest case of 0.75 s. The limit
    // keeps a tween that never ends from hanging the test.
    for (int i = 0; i < 100 && tween.IsActive(); ++i) {
      tweens().Update(1.0f / 60, 1.0f / 60);
      farthest = std::max(farthest, (c.read(t) - start).Magnitude());
    }
    EXPECT_FALSE(tween.IsActive());
    // Without this a tween that did nothing would pass every check below.
    EXPECT_GT(farthest, 0.05f);  // it did move
    // Position, scale and rotation are all checked in every case, so a position punch that
    // disturbed the scale would fail as well.
    EXPECT_EQ(t.localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(t.localScale(), Vector3(1, 2, 1));
    EXPECT_LT(AngleBetween(t.localRotation(), startRot), 1e-3f);
  }
}

TEST_F(TweenTest, PunchWithoutElasticityNeverCrossesTheStart) {
  Transform& t = Make();
  Tweens::PunchPosition(t, {0, 1, 0}, 0.6f, 10, 0);
  // The starting bounds are swapped on purpose: the first sample can pull `lowest` down from 1 and
  // `highest` up from 0.
  float lowest = 1, highest = 0;
  // 40 steps of 1/60 s are about 0.67 s, enough to play the whole 0.6 s punch.
  for (int i = 0; i < 40; ++i) {
    tweens().Update(1.0f / 60, 1.0f / 60);
    lowest = std::min(lowest, t.localPosition().y);
    highest = std::max(highest, t.localPosition().y);
  }
  // The last argument, 0, is the elasticity. It keeps the swings on the punch's own side of the
  // start, so y never goes below 0.
  EXPECT_GE(lowest, 0.0f);
  EXPECT_NEAR(highest, 1.0f, 0.05f);  // the first swing reaches the full punch
}

TEST(TweenShakeTest, SameSeedSameShake) {
  // Each recording gets its own World and seeds that world's random source before the shake is
  // made, so no earlier draws can shift the sequence.
  auto record = [](uint64_t seed) {
    World w;
    w.random().Seed(seed);
    Transform& t = w.CreateObject("s")->transform();
    Tweens::ShakePosition(t, 0.5f, 1.0f);
    std::vector<Vector3> path;
    for (int i = 0; i < 30; ++i) {
      w.tweens().Update(1.0f / 60, 1.0f / 60);
      path.push_back(t.localPosition());
    }
    return path;
  };
  EXPECT_EQ(record(7), record(7));
  // Different seeds must differ, or a shake that ignored the random source would pass the line
  // above.
  EXPECT_NE(record(7), record(8));
}

// ---------------------------------------------------------------- controls

TEST_F(TweenTest, KillStaysCompleteJumpsToTheEnd) {
  // `end` stops the tween in one particular way after a quarter of its time. `value` is the x it
  // must leave, and `events` lists the callbacks fired from then on, in order.
  struct Case {
    const char* name;
    std::function<void(Tween&, GameObject&)> end;
    float value;
    const char* events;
  };
  // Moving linearly from 0 to 2, x is 0.5 after 0.25 s, and that is where a plain Kill leaves it.
  // Completing goes to 2 and fires update, step, complete and kill in that order. Turning
  // callbacks off drops the first three, but OnKill still fires. A new way of ending a tween
  // belongs in this table.
  const Case cases[] = {
      {"Kill", [](Tween& t, GameObject&) { t.Kill(); }, 0.5f, "k"},
      {"Kill completing", [](Tween& t, GameObject&) { t.Kill(true); }, 2, "usck"},
      {"Complete", [](Tween& t, GameObject&) { t.Complete(); }, 2, "usck"},
      {"Complete without callbacks", [](Tween& t, GameObject&) { t.Complete(false); }, 2, "k"},
      {"Kill by target", [](Tween&, GameObject& g) { EXPECT_EQ(Tweens::Kill(&g), 1); }, 0.5f, "k"},
      {"Complete by target", [](Tween&, GameObject& g) { EXPECT_EQ(Tweens::Complete(g.transform(), false), 1); }, 2,
       "k"},
      {"Kill by int id", [](Tween&, GameObject&) { EXPECT_EQ(Tweens::KillId(42), 1); }, 0.5f, "k"},
      {"Complete by string id", [](Tween&, GameObject&) { EXPECT_EQ(Tweens::CompleteId("slide"), 1); }, 2, "usck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make(c.name);
    std::string events;
    // The int id and the string id are held side by side, so the tween can be found by either.
    // Every case ends its tween, which is why the calls by id always count 1.
    Tween tween = Tweens::LocalMoveX(t, 2, 1)
                      .SetEase(Ease::Linear)
                      .SetId(42)
                      .SetId("slide")
                      .OnUpdate([&] { events += 'u'; })
                      .OnStepComplete([&] { events += 's'; })
                      .OnComplete([&] { events += 'c'; })
                      .OnKill([&] { events += 'k'; });
    Run(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Drops the updates logged while the tween was simply playing, so that only what the ending
    // causes is compared.
    events.clear();
    c.end(tween, t.gameObject());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_FLOAT_EQ(t.localPosition().x, c.value);
    EXPECT_EQ(events, c.events);
    // Another half second would carry a tween that was still running past 0.5, so this catches one
    // that only looked ended.
    Run(0.5f);  // nothing moves afterwards
    EXPECT_FLOAT_EQ(t.localPosition().x, c.value);
  }
}

TEST_F(TweenTest, NothingHappensBeforeTheDelayEnds) {
  Transform& t = Make();
  int starts = 0, updates = 0;
  Tweens::LocalMoveX(t, 10, 1)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear)
      .OnStart([&] { ++starts; })
      .OnUpdate([&] { ++updates; });
  // 0.375 s falls short of the 0.5 s delay. The next 0.125 s ends the delay exactly and leaves no
  // time for moving.
  Run(0.375f);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(updates, 0);
  t.SetLocalPosition({2, 0, 0});  // the start value is read when the delay ends
  Run(0.125f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(updates, 1);
  // The first update writes the start value just read. Had it been read when the tween was made, x
  // would be back at 0.
  EXPECT_FLOAT_EQ(t.localPosition().x, 2);
  Run(0.5f);
  // Half way from 2 to 10 is 6; a start of 0 would have given 5.
  EXPECT_FLOAT_EQ(t.localPosition().x, 6);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
  struct Case {
    int loops;
    LoopType type;
    float end;
  };
  // x goes from 1 to 3, so one loop covers 2. Two yoyo loops end back at 1 and three at 3.
  // Incremental adds 2 for each loop, so three loops end at 1 + 3 · 2 = 7, while a single one ends
  // at 3 like any other type.
  const Case cases[] = {
      {2, LoopType::Restart, 3},     {2, LoopType::Yoyo, 1},         {3, LoopType::Yoyo, 3},
      {3, LoopType::Incremental, 7}, {1, LoopType::Incremental, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loops << " loops of type " << static_cast<int>(c.type));
    Transform& t = Make();
    t.SetLocalPosition({1, 0, 0});
    int steps = 0;
    Tween tween = Tweens::LocalMoveX(t, 3, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] {
      ++steps;
    });
    // Stops 0.25 s before the last loop ends, at 1.25 s for three loops. The tween must still be
    // active there and finish within the next quarter second.
    Run(0.5f * static_cast<float>(c.loops) - 0.25f);
    EXPECT_TRUE(tween.IsActive());
    Run(0.25f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_NEAR(t.localPosition().x, c.end, kTol);
    EXPECT_EQ(steps, c.loops);
  }
}

TEST_F(TweenTest, InfiniteYoyoRunsUntilCompleted) {
  Transform& t = Make();
  Tween tween = Tweens::ScaleX(t, 2, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Run(10.25f);  // 20 loops and a half: playing forwards
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(tween.CompletedLoops(), 20);
  // After an even number of finished loops the tween plays forwards, so half a loop gives a scale
  // of 1 + 0.5 = 1.5.
  EXPECT_NEAR(t.localScale().x, 1.5f, kTol);
  Run(0.5f);  // backwards now
  EXPECT_NEAR(t.localScale().x, 1.5f, kTol);
  // With 21 loops finished it plays backwards, so the end of the current loop is the scale 1, not
  // the target 2.
  tween.Complete();  // ends the loop it plays: back at the start
  EXPECT_NEAR(t.localScale().x, 1.0f, kTol);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, PauseIgnoreTimeScaleFromAndDefaultEase) {
  Transform& paused = Make("paused");
  Transform& unscaled = Make("unscaled");
  Transform& from = Make("from");
  Transform& defaulted = Make("defaulted");
  Tween p = Tweens::LocalMoveX(paused, 1, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(unscaled, 1, 1).SetEase(Ease::Linear).SetIgnoreTimeScale();
  // From swaps the ends: x starts at 4 and runs back to the 0 it had when the tween was made.
  Tweens::LocalMoveX(from, 4, 1).SetEase(Ease::Linear).From();
  EXPECT_FLOAT_EQ(from.localPosition().x, 4);  // applied at once
  Tweens::SetDefaultEase(Ease::Linear);
  Tweens::LocalMoveX(defaulted, 1, 1);
  // The default ease is shared by every tween made later, so Linear must not remain set.
  // `defaulted` took its ease when it was made: it reads 0.25 after 0.25 s, where OutQuad would
  // give 0.4375.
  Tweens::SetDefaultEase(Ease::OutQuad);
  p.Pause();
  EXPECT_FALSE(p.IsPlaying());
  tweens().Update(0, 0.25f);  // time scale 0: only the unscaled tween moves
  EXPECT_FLOAT_EQ(unscaled.localPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(from.localPosition().x, 4);
  // The first step that carries scaled time. `from` now moves to 4 - 0.25 · 4 = 3, while the
  // paused tween stays at 0.
  tweens().Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(paused.localPosition().x, 0);
  EXPECT_FLOAT_EQ(from.localPosition().x, 3);
  EXPECT_FLOAT_EQ(defaulted.localPosition().x, 0.25f);
  p.Play();
  tweens().Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(paused.localPosition().x, 0.25f);
  // Only the time since Play counts; the two steps spent paused are not made up.
  EXPECT_FLOAT_EQ(p.Elapsed(), 0.25f);
}

TEST_F(TweenTest, ValueTweensCallBackWithTheValue) {
  std::vector<int> ints;
  std::vector<float> floats;
  Color color{1, 0, 0, 1};
  int completes = 0;
  Tweens::IntValue(0, 7, 0.5f, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
    ++completes;
  });
  Tweens::FloatValue(1, 0, 0.5f, [&](float v) { floats.push_back(v); }).SetEase(Ease::Linear);
  // The tween has no target object; it reads and writes the colour through the two functions. It
  // fetches the current colour at each step and replaces only the alpha, which is why the green
  // set half way is still there at the end.
  Tweens::AlphaTo(nullptr, [&] { return color; }, [&](Color c) { color = c; }, 0, 0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  color.g = 1;  // a colour change beside an alpha fade stays
  Run(0.25f);
  // Run advanced in steps of 0.125 s, so half a second gives four callbacks, and the last one
  // carries the exact end value 7.
  EXPECT_EQ(ints, (std::vector<int>{2, 4, 5, 7}));  // 1.75, 3.5, 5.25 rounded
  EXPECT_EQ(floats, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_EQ(color, Color(1, 1, 0, 0));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, CurveEaseShapesTheProgress) {
  Transform& t = Make();
  // The curve's own time range (0..2) maps onto the tween's duration.
  Tweens::LocalMoveX(t, 10, 1).SetEase(AnimationCurve::Linear(0, 0, 2, 1));
  Run(0.25f);
  EXPECT_NEAR(t.localPosition().x, 2.5f, kTol);
  // A constant curve has no progress of its own: at 0.5 it puts y at 5 from the first step on.
  Tween hold = Tweens::LocalMoveY(t, 10, 1).SetEase(AnimationCurve::Constant(0, 1, 0.5f));
  Run(0.125f);
  EXPECT_NEAR(t.localPosition().y, 5.0f, kTol);
  // Completing evaluates the curve at its end instead of writing the target, so y stays at 5 and
  // does not jump to 10.
  hold.Complete();
  EXPECT_NEAR(t.localPosition().y, 5.0f, kTol);  // a curve may end elsewhere than 1
}

// ---------------------------------------------------------------- lifetime and safety

TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
  GameObject* go = world.CreateObject("doomed");
  GameObject* owner = world.CreateObject("owner");
  float value = 0;
  std::string events;
  Tweens::Move(go->transform(), {5, 0, 0}, 1).OnUpdate([&] { events += 'u'; }).OnKill([&] { events += 'k'; });
  // The object given first does not take part in the reading or writing; it ties the tween's
  // lifetime to `owner`. Once `owner` is destroyed the setter must not be called again.
  Tweens::FloatTo(owner, [&] { return value; }, [&](float v) { value = v; }, 1, 1).OnComplete([&] { events += 'c'; });
  Tween inSeq = Tweens::LocalMoveX(owner->transform(), 3, 1);
  Sequence seq = Tweens::NewSequence().Append(inSeq);
  Run(0.25f);
  // The move, the float tween and the sequence. The tween inside the sequence is not counted
  // separately.
  EXPECT_EQ(tweens().Count(), 3);
  events.clear();
  world.DestroyImmediate(go);
  world.DestroyImmediate(owner);
  const float before = value;
  Run(0.25f);
  // Just the move's OnKill: no further update, and no OnComplete for the float tween, because
  // dying with a target is not completing.
  EXPECT_EQ(events, "k");
  EXPECT_EQ(value, before);
  EXPECT_FALSE(seq.IsActive());  // a sequence dies with the targets of its tweens
  EXPECT_EQ(tweens().Count(), 0);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenAndTheWorld) {
  Transform& t = Make();
  // With duration 0 the tween still waits for a step; making it does not yet move anything.
  Tween old = Tweens::LocalMoveX(t, 1, 0);
  Run(0.125f);  // duration 0: done on its first step
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(t.localPosition().x, 1);
  // The slot is reused; the old handle must not reach the new tween.
  Tween fresh = Tweens::LocalMoveY(t, 1, 1);
  old.Kill();
  old.Complete();
  old.SetDelay(5).SetEase(Ease::InBack).OnComplete([] { FAIL(); });
  EXPECT_TRUE(fresh.IsActive());
  // A handle whose tween has ended reads 0 instead of the time of whichever tween now uses the
  // slot.
  EXPECT_EQ(old.Elapsed(), 0.0f);

  Tween orphan;
  {
    // The inner scope destroys this world while its tween is still running and the handle lives on
    // outside.
    World other;
    orphan = Tweens::LocalMoveX(other.CreateObject("x")->transform(), 1, 1);
    EXPECT_TRUE(orphan.IsActive());
  }
  EXPECT_FALSE(orphan.IsActive());
  // Kill(true) would normally write the end value. The transform is gone with its world, so the
  // call must do nothing.
  orphan.Kill(true);
  orphan.SetLoops(3);
  EXPECT_FALSE(Tween{}.IsActive());
}

TEST_F(TweenTest, CallbacksMayEndAndStartTweensDuringTheStep) {
  Transform& t = Make();
  // A chain that restarts itself from its OnComplete, like an endless rotator.
  int turns = 0;
  // A std::function so that the callback can call it by name. It is captured by reference and must
  // outlive the tweens that hold it.
  std::function<void()> turn = [&] {
    Tweens::LocalRotate(t, {0, 90, 0}, 0.25f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).OnComplete([&] {
      ++turns;
      turn();
    });
  };
  turn();
  // One that kills itself from its own update, and one that kills another.
  Tween self;
  // `self` is declared before it is assigned so that the callback can capture it by reference. By
  // the first update it holds the running tween.
  self = Tweens::LocalMoveX(t, 1, 1).OnUpdate([&] { self.Kill(); });
  Tween victim = Tweens::LocalMoveY(t, 1, 1);
  // The value callback is null; this tween exists just for its OnUpdate. That calls Complete on
  // every step, and after the first one `victim` has ended and the call does nothing.
  Tweens::FloatValue(0, 1, 1, nullptr).OnUpdate([&] { victim.Complete(); });
  Run(2);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(t.localPosition().y, 1);
  // A tween made in a callback is first advanced by the next step: no time is lost.
  EXPECT_EQ(turns, 8);
  // Two seconds hold eight turns of 0.25 s, and the eighth OnComplete has already started a ninth.
  // That one is the tween left over.
  EXPECT_EQ(tweens().Count(), 1);
}

TEST_F(TweenTest, TweenMadeBeforeTheTweenStepMovesInThatFrame) {
  Transform& t = Make();
  Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::Linear);
  // Frame runs the whole world frame, tween step included, so a tween made beforehand covers 0.125
  // of its path in that same frame.
  world.Frame(0.125f);
  EXPECT_NEAR(t.localPosition().x, 0.125f, kTol);
  Tween instant = Tweens::Scale(t, 3, 0);
  world.Frame(0.125f);
  EXPECT_FALSE(instant.IsActive());
  EXPECT_EQ(t.localScale(), Vector3(3, 3, 3));
}

TEST_F(TweenTest, PictureOnlyTweenKeepsItsTimingAndWritesOnlyWhereSomethingDraws) {
  // The flag is static and would carry over into other tests. The destructor puts it back however
  // this test is left.
  struct Restore {
    bool before = SceneGraph::nothingDraws();
    ~Restore() { SceneGraph::SetNothingDraws(before); }
  } restore;
  for (const bool nothingDraws : {false, true}) {
    SCOPED_TRACE(nothingDraws ? "nothing draws" : "drawn");
    SceneGraph::SetNothingDraws(nothingDraws);
    struct Played {
      Transform* t;
      Tween move, turn;
      std::vector<std::string> log;
    };
    // The log callbacks hold pointers to these two objects, so they must stay at the same address
    // while their tweens live.
    Played plain{&Make("plain")}, bone{&Make("bone")};
    for (Played* p : {&plain, &bone}) {
      auto note = [p](const char* what) { return [p, what] { p->log.push_back(what); }; };
      // Three loops of 0.5 s last 1.5 s, but the loop below plays only 1.25 s. The move is
      // therefore still in its third loop when it is completed by hand, while the 1 s turn ends on
      // its own.
      p->move = Tweens::LocalMove(*p->t, Vector3(1, 2, 3), 0.5f)
                    .SetLoops(3, LoopType::Yoyo)
                    .OnUpdate(note("u"))
                    .OnStepComplete(note("s"))
                    .OnComplete(note("c"))
                    .OnKill(note("k"));
      p->turn = Tweens::LocalRotate(*p->t, Quaternion::Euler(0, 90, 0), 1.0f).OnComplete(note("turned"));
    }
    bone.move.SetPictureOnly();
    bone.turn.SetPictureOnly();
    for (int i = 0; i < 10; ++i) {
      tweens().Update(0.125f, 0.125f);
      EXPECT_EQ(bone.move.IsActive(), plain.move.IsActive());
      EXPECT_EQ(bone.move.CompletedLoops(), plain.move.CompletedLoops());
      // Compared exactly: a picture-only tween keeps the same clock as the plain one even when it
      // writes nothing.
      EXPECT_EQ(bone.move.Elapsed(), plain.move.Elapsed());
      if (nothingDraws) {
        EXPECT_EQ(bone.t->localPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(bone.t->localRotation(), Quaternion::identity());
      } else {
        EXPECT_EQ(bone.t->localPosition(), plain.t->localPosition());
        EXPECT_EQ(bone.t->localRotation(), plain.t->localRotation());
      }
    }
    // The third yoyo loop runs forwards, so completing takes the plain transform to (1, 2, 3). The
    // picture-only one must skip even this last write when nothing draws.
    plain.move.Complete();
    bone.move.Complete();
    EXPECT_EQ(bone.t->localPosition(), nothingDraws ? Vector3(0, 0, 0) : plain.t->localPosition());
    // The same callbacks in the same order in both modes, because game logic may hang on them
    // whether or not the movement is seen.
    EXPECT_EQ(bone.log, plain.log);
    EXPECT_FALSE(bone.turn.IsActive());
  }
}

}  // namespace
}  // namespace rs
