#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTestSupport.h"
#include "platform/world/World.h"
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
  float now = 0;
  auto mark = [&](const char* what) {
    return [&log, &now, what] { log.push_back(std::string(what) + "@" + std::to_string(now).substr(0, 5)); };
  };
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::LocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnStart(mark("A+")).OnComplete(mark("A.")))
      .Join(Tweens::LocalMoveY(b, 1, 0.25f).SetEase(Ease::Linear).OnComplete(mark("B.")))
      .AppendInterval(0.25f)
      .AppendCallback(mark("cb"))
      .Append(Tweens::LocalMoveX(a, 0, 0.5f).SetEase(Ease::Linear).OnStart(mark("C+")))
      .InsertCallback(0.125f, mark("early"))
      .OnComplete(mark("S."))
      .OnKill(mark("Sk"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  for (int i = 0; i < 12 && s.IsActive(); ++i) {
    now += 0.125f;
    tweens().Update(0.125f, 0.125f);
    if (i == 5) { EXPECT_FLOAT_EQ(a.localPosition().x, 1); }     // 0.75: the interval
    if (i == 7) { EXPECT_FLOAT_EQ(a.localPosition().x, 0.5f); }  // 1.0: C half way back
  }
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(a.localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(b.localPosition(), Vector3(0, 1, 0));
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
  Sequence y = Tweens::NewSequence()
                   .Append(Tweens::LocalMoveX(swing, 2, 0.5f).SetEase(Ease::Linear))
                   .Append(Tweens::LocalMoveX(swing, 4, 0.5f).SetEase(Ease::Linear))
                   .SetLoops(2, LoopType::Yoyo);
  Run(2.25f);  // pulse: third loop, a quarter in
  EXPECT_NEAR(pulse.localScale().x, 1.25f, kTol);
  EXPECT_FALSE(y.IsActive());
  EXPECT_NEAR(swing.localPosition().x, 0, kTol);  // yoyo twice: back at the start
  Run(0.5f);
  EXPECT_NEAR(pulse.localScale().x, 1.25f, kTol);  // on the way back down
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
  tweens().Update(0.5f, 0.5f);  // over the turn: on the way back
  EXPECT_NEAR(hitch.localPosition().x, 3, kTol);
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
  s2.Kill();
  EXPECT_FALSE(inner.IsActive());
  EXPECT_FLOAT_EQ(u.localPosition().x, 0.5f);
}

// Kill(A) and Complete(A) reach A's tweens inside a sequence: they end alone, and the
// sequence plays on with its other tweens and callbacks, keeping its length.
TEST_F(TweenTest, KillOrCompleteOfATargetReachesItsTweensInsideSequences) {
  struct Built {
    Transform* a;
    Transform* b;
    Sequence seq;
  };
  std::string events;
  // A moves right then up; B moves alongside A's first move; a callback at the end.
  auto build = [&](const char* name) {
    Transform& a = Make(name);
    Transform& b = Make("b");
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::LocalMoveX(a, 4, 1).SetEase(Ease::Linear).OnComplete([&] { events += 'a'; }).OnKill([&] {
                         events += 'k';
                       }))
                       .Join(Tweens::LocalMoveX(b, 4, 1).SetEase(Ease::Linear))
                       .Append(Tweens::LocalMoveY(a, 2, 1).SetEase(Ease::Linear).OnComplete([&] { events += 'y'; }))
                       .AppendCallback([&] { events += 'c'; })
                       .OnComplete([&] { events += 'S'; });
    return Built{&a, &b, seq};
  };

  // Kill: A stays where it is and is not moved again; B goes on; the sequence ends on time.
  Built k = build("killed");
  Run(0.5f);
  EXPECT_TRUE(Tweens::IsTweening(*k.a));
  EXPECT_EQ(Tweens::Kill(*k.a), 2);  // both of A's tweens
  EXPECT_EQ(events, "k");
  EXPECT_FALSE(Tweens::IsTweening(*k.a));
  EXPECT_TRUE(k.seq.IsActive());
  Run(1.0f);
  EXPECT_EQ(k.a->localPosition(), Vector3(2, 0, 0));
  EXPECT_FLOAT_EQ(k.b->localPosition().x, 4);
  EXPECT_TRUE(k.seq.IsActive());
  Run(0.5f);
  EXPECT_FALSE(k.seq.IsActive());
  EXPECT_EQ(events, "kcS");
  EXPECT_EQ(k.a->localPosition(), Vector3(2, 0, 0));

  // Complete: A jumps to where the sequence would leave it, each OnComplete once; B is untouched.
  events.clear();
  Built c = build("completed");
  Run(0.5f);
  EXPECT_EQ(Tweens::Complete(*c.a), 2);
  EXPECT_EQ(c.a->localPosition(), Vector3(4, 2, 0));
  EXPECT_FLOAT_EQ(c.b->localPosition().x, 2);
  EXPECT_EQ(events, "aky") << "in timeline order, each tween's OnKill after its OnComplete";
  Run(1.5f);
  EXPECT_EQ(c.a->localPosition(), Vector3(4, 2, 0));
  EXPECT_FLOAT_EQ(c.b->localPosition().x, 4);
  EXPECT_EQ(events, "akycS");

  // Complete after the sequence played A's first move to its end: no second OnComplete.
  events.clear();
  Built late = build("late");
  Run(1.25f);
  EXPECT_EQ(events, "a");
  EXPECT_EQ(Tweens::Complete(*late.a), 2);
  EXPECT_EQ(late.a->localPosition(), Vector3(4, 2, 0));
  EXPECT_EQ(events, "aky");
}

TEST_F(TweenTest, ATweenKilledOutOfASequenceStaysOutOfItsLoopsAndItsLifetime) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  Sequence seq = Tweens::NewSequence()
                     .Append(Tweens::LocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear))
                     .Join(Tweens::LocalMoveX(b, 1, 0.5f).SetEase(Ease::Linear))
                     .SetLoops(3, LoopType::Restart);
  Run(0.25f);
  Tweens::Kill(a);
  Run(0.5f);  // into the second loop: the rewind puts B back, not A
  EXPECT_FLOAT_EQ(a.localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(b.localPosition().x, 0.5f);
  // A no longer belongs to the sequence: destroying it leaves the sequence running.
  world.DestroyImmediate(&a.gameObject());
  Run(0.125f);
  EXPECT_TRUE(seq.IsActive());
  EXPECT_FLOAT_EQ(b.localPosition().x, 0.75f);
  // A sequence's own target still ends the whole sequence.
  seq.SetTarget(&b.gameObject());
  EXPECT_EQ(Tweens::Kill(b), 1) << "the sequence; B's tween inside ends with it";
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(tweens().Count(), 0);
}

}  // namespace
}  // namespace rs
