/*
 * Builds tween sequences, advances time by hand and checks the resulting positions, callback order
 * and lifetime. The tests take transforms from Make, add child tweens to a sequence and then step
 * the shared tween system through Run or Update. Values read part way through a tween rely on
 * linear easing and were worked out from the durations, so changing a duration or a step means
 * working them out again. Step size matters as well: small steps show the order along the
 * timeline, and long ones show what happens when one update crosses several tweens.
 */
#include "platform/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "TweenTestSupport.h"
#include "support/VectorExpect.h"

namespace rs {
namespace {

using test::kTol;
using test::TweenTest;

// ---------------------------------------------------------------- sequences

TEST_F(TweenTest, SequenceRunsItsTimelineInOrder) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  std::vector<std::string> log;
  // The clock is moved forward before each Update, so a callback is stamped with the time at which
  // its step ends. Five characters keep "0.125" of "0.125000".
  float now = 0;
  auto mark = [&](const char* what) {
    return [&log, &now, what] { log.push_back(std::string(what) + "@" + std::to_string(now).substr(0, 5)); };
  };
  Sequence s = Tweens::NewSequence();
  // A runs from 0 to 0.5 and B is joined at A's start, from 0 to 0.25. The interval fills 0.5 to
  // 0.75, cb fires at 0.75 and C runs from there to 1.25. InsertCallback takes a time on the
  // sequence and adds no length.
  s.Append(Tweens::LocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnStart(mark("A+")).OnComplete(mark("A.")))
      .Join(Tweens::LocalMoveY(b, 1, 0.25f).SetEase(Ease::Linear).OnComplete(mark("B.")))
      .AppendInterval(0.25f)
      .AppendCallback(mark("cb"))
      .Append(Tweens::LocalMoveX(a, 0, 0.5f).SetEase(Ease::Linear).OnStart(mark("C+")))
      .InsertCallback(0.125f, mark("early"))
      .OnComplete(mark("S."))
      .OnKill(mark("Sk"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  // Steps of 0.125 are exact in binary, so they land on the boundaries without rounding. Ten steps
  // reach 1.25; the limit of 12 stops the loop if the sequence fails to end.
  for (int i = 0; i < 12 && s.IsActive(); ++i) {
    now += 0.125f;
    tweens().Update(0.125f, 0.125f);
    if (i == 5) { EXPECT_FLOAT_EQ(a.localPosition().x, 1); }     // 0.75: the interval
    if (i == 7) { EXPECT_FLOAT_EQ(a.localPosition().x, 0.5f); }  // 1.0: C half way back
  }
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(a.localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(b.localPosition(), Vector3(0, 1, 0));
  // Entries with the same time are ordered too: A started at 0, inside the first step, so it
  // precedes early; cb was appended before C; completion comes before the kill.
  const std::vector<std::string> expected = {"A+@0.125", "early@0.125", "B.@0.250", "A.@0.500", "cb@0.750",
                                             "C+@0.750", "S.@1.250",    "Sk@1.250"};
  EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, SequenceLoopsRestartAndYoyo) {
  Transform& pulse = Make("pulse");
  Transform& swing = Make("swing");
  // The rewarded-button pulse: up and back, forever.
  Sequence p = Tweens::NewSequence()
                   .Append(Tweens::Scale(pulse, 1.5f, 0.5f).SetEase(Ease::Linear))
                   .Append(Tweens::Scale(pulse, 1.0f, 0.5f).SetEase(Ease::Linear))
                   .SetLoops(-1);
  // Forward for one second and backward for one, so it is over at 2.0, before the first check.
  Sequence y = Tweens::NewSequence()
                   .Append(Tweens::LocalMoveX(swing, 2, 0.5f).SetEase(Ease::Linear))
                   .Append(Tweens::LocalMoveX(swing, 4, 0.5f).SetEase(Ease::Linear))
                   .SetLoops(2, LoopType::Yoyo);
  Run(2.25f);  // pulse: third loop, a quarter in
  EXPECT_NEAR(pulse.localScale().x, 1.25f, kTol);
  EXPECT_FALSE(y.IsActive());
  EXPECT_NEAR(swing.localPosition().x, 0, kTol);  // yoyo twice: back at the start
  // At 2.75 the second tween is half done, from 1.5 down to 1.0. The scale is again 1.25, but now
  // falling.
  Run(0.5f);
  EXPECT_NEAR(pulse.localScale().x, 1.25f, kTol);  // on the way back down
  // Endless loops do not finish by themselves. The swing has already been removed, so the count
  // drops to 0.
  p.Kill();
  EXPECT_EQ(tweens().Count(), 0);

  // Backwards across both tweens in one long step: the earlier tween has the last word.
  Transform& hitch = Make("hitch");
  Tweens::NewSequence()
      .Append(Tweens::LocalMoveX(hitch, 2, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveX(hitch, 4, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  tweens().Update(0.75f, 0.75f);
  EXPECT_NEAR(hitch.localPosition().x, 3, kTol);
  // 1.25 seconds in all, a quarter second past the turn. That mirrors the time 0.75, where x was 3
  // as well.
  tweens().Update(0.5f, 0.5f);  // over the turn: on the way back
  EXPECT_NEAR(hitch.localPosition().x, 3, kTol);
  // This step crosses the second tween and then the first. If they were applied in forward order,
  // the second would write its start value last and leave x at 2.
  tweens().Update(0.75f, 0.75f);
  EXPECT_NEAR(hitch.localPosition().x, 0, kTol);
}

TEST_F(TweenTest, CompletingOrKillingASequenceActsOnItsTweens) {
  Transform& t = Make();
  std::string events;
  Sequence s =
      Tweens::NewSequence()
          .Append(Tweens::LocalMoveX(t, 1, 1).OnComplete([&] { events += '1'; }))
          .Append(Tweens::LocalMoveY(t, 1, 1).OnComplete([&] { events += '2'; }).OnKill([&] { events += 'k'; }))
          .AppendCallback([&] { events += 'c'; });
  Run(0.5f);
  // Completing from 0.5 puts both tweens at their ends and fires their callbacks in timeline
  // order, the appended one included. The kill callback comes after all of them.
  s.Complete();
  EXPECT_EQ(t.localPosition(), Vector3(1, 1, 0));
  EXPECT_EQ(events, "12ck");

  Transform& u = Make();
  Sequence s2 = Tweens::NewSequence().Append(Tweens::LocalMoveX(u, 1, 1).SetEase(Ease::Linear));
  Tween inner = Tweens::LocalMoveY(u, 1, 1);
  s2.Append(inner);
  inner.Kill();  // a sequence's tween is controlled through the sequence
  EXPECT_TRUE(inner.IsActive());
  Run(0.5f);
  // Killing leaves the values where they are: x stays at 0.5 and does not jump to 1. The inner
  // tween ends along with its sequence.
  s2.Kill();
  EXPECT_FALSE(inner.IsActive());
  EXPECT_FLOAT_EQ(u.localPosition().x, 0.5f);
}

}  // namespace
}  // namespace rs
