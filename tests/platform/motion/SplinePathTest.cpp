/*
 * Tests a path through control points that is measured in world units, and a follower that travels
 * along it. The path tests ask for positions and tangents by distance and check ends, scaling,
 * even spacing and degenerate input. The follower tests build on the same fixture: a straight path
 * of 10 units is set up, frames advance the follower's distance, and its transform and the count
 * of end events are read back.
 */
#include "platform/motion/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/motion/SplineFollower.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

namespace rs {
namespace {

// An S-bend of about 60 units, like a track's.
const std::vector<Vector3> kBend = {{0, 0, 0}, {0, 0, 15}, {8, 0, 28}, {-8, 0, 40}, {0, 0, 55}};
// A loop of unevenly spaced points, about 130 units round when closed.
const std::vector<Vector3> kLoop = {{0, 0, 0}, {18, 0, 8}, {22, 0, 30}, {0, 0, 42}, {-20, 0, 24}};

// Gives each test its own world, with a helper that spawns paths into it; several paths can stand
// in one world at once.
class SplinePathTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  SplinePath* Path(std::vector<Vector3> points, bool closed = false) {
    SplinePath* p = tw.Spawn<SplinePath>("Path");
    p->SetPoints(std::move(points));
    p->SetClosed(closed);
    return p;
  }
};

TEST_F(SplinePathTest, EndsAreTheEndPointsInWorldSpace) {
  SplinePath* p = Path(kBend);
  p->transform().SetPositionAndRotation({10, 2, 0}, Quaternion::Euler(0, 90, 0));
  const Transform& t = p->transform();
  const float len = p->length();
  // The control points are local to the object, so the expected values go through its transform
  // first.
  ExpectNear(p->EvaluatePosition(0), t.TransformPoint(kBend.front()));
  ExpectNear(p->EvaluatePosition(len), t.TransformPoint(kBend.back()));
  // Beyond the ends (and NaN) the path holds its end points.
  ExpectNear(p->EvaluatePosition(-5), t.TransformPoint(kBend.front()));
  ExpectNear(p->EvaluatePosition(len + 5), t.TransformPoint(kBend.back()));
  ExpectNear(p->EvaluatePosition(std::nanf("")), t.TransformPoint(kBend.front()));
  // An open path leaves its first point toward the second (turned with the object: +x).
  ExpectNear(p->EvaluateTangent(0), {1, 0, 0});
}

TEST_F(SplinePathTest, StraightPathLengthFollowsPointsAndScale) {
  SplinePath* p = Path({{0, 0, 0}, {0, 0, 3}, {0, 0, 10}, {0, 0, 30}});
  EXPECT_NEAR(p->length(), 30, 1e-3f);
  ExpectNear(p->EvaluatePosition(12.5f), {0, 0, 12.5f});
  ExpectNear(p->EvaluateTangent(12.5f), {0, 0, 1});
  // The table is rebuilt when the object's pose or the points change.
  p->transform().SetLocalScale({2, 2, 2});
  // The length is in world units: the local 30 doubles with the scale, and no frame has to run
  // before it is asked for.
  EXPECT_NEAR(p->length(), 60, 1e-3f);
  p->SetPoints({{0, 0, 0}, {0, 0, 5}});
  // The scale of 2 still applies to the new points, so 5 local units measure 10.
  EXPECT_NEAR(p->length(), 10, 1e-3f);
}

TEST_F(SplinePathTest, EqualDistancesAreEqualStepsAlongTheCurve) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    SplinePath* p = closed ? Path(kLoop, true) : Path(kBend);
    const float len = p->length();
    // Guards the loop below, since a path collapsed to a point would also have equal steps.
    EXPECT_GT(len, 55);
    const int steps = 200;
    const float step = len / steps;
    Vector3 prev = p->EvaluatePosition(0);
    for (int i = 1; i <= steps; ++i) {
      const SplineSample s = p->Evaluate(step * i);
      // The straight distance between two samples is a little shorter than the curve between them,
      // and the half percent leaves room for that. Stepping evenly in each segment's own parameter
      // would fail here, because the points are unevenly spaced.
      EXPECT_NEAR(Vector3::Distance(prev, s.position), step, step * 0.005f) << "step " << i;
      EXPECT_NEAR(s.tangent.Magnitude(), 1, 1e-4f);
      prev = s.position;
    }
    // On a closed path the full length leads back to the first point, not to the last one.
    if (closed) ExpectNear(p->EvaluatePosition(len), kLoop.front());
  }
}

TEST_F(SplinePathTest, TooFewOrRepeatedPointsStayFinite) {
  SplinePath* none = Path({});
  none->transform().SetPosition({1, 2, 3});
  EXPECT_EQ(none->length(), 0);
  // With no points the path stands at its object's position, whatever distance is asked.
  ExpectNear(none->EvaluatePosition(4), {1, 2, 3});
  SplinePath* one = Path({{0, 0, 5}});
  ExpectNear(one->EvaluatePosition(4), {0, 0, 5});
  // Repeated points make segments of zero length, which give no direction of their own. The
  // tangent must still be a unit vector; a NaN would fail the EXPECT_NEAR below.
  SplinePath* repeated = Path({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0, 0, 10}});
  EXPECT_NEAR(repeated->length(), 10, 1e-3f);
  for (float d : {0.0f, 5.0f, 10.0f}) {
    const SplineSample s = repeated->Evaluate(d);
    ExpectNear(s.position, {0, 0, d});
    EXPECT_NEAR(s.tangent.Magnitude(), 1, 1e-4f);
  }
}

// ---------------------------------------------------------------- follower

class SplineFollowerTest : public SplinePathTest {
 protected:
  void SetUp() override {
    path = Path({{0, 0, 0}, {0, 0, 10}});  // 10 units along +z
    follower = tw.Spawn<SplineFollower>("Runner");
    follower->spline = path;
    follower->followSpeed = 6;  // 0.1 a frame
    // The handler counts the end events, so the tests can tell one arrival from a repeat in each
    // frame spent at the end.
    follower->onEndReached.Add([this] { ++ends; });
  }
  SplinePath* path = nullptr;
  SplineFollower* follower = nullptr;
  int ends = 0;
};

TEST_F(SplineFollowerTest, TravelsAtItsSpeedAndTellsTheEndOnce) {
  tw.Frames(30);
  EXPECT_NEAR(follower->distance, 3, 1e-3f);
  ExpectNear(follower->transform().position(), {0, 0, 3});
  // Another 100 frames would carry it to 13, so it must stop at exactly 10 and then wait there
  // without telling the end again.
  tw.Frames(100);
  EXPECT_EQ(follower->distance, 10);
  EXPECT_EQ(ends, 1);
  // Leaving the end and coming back tells it again.
  follower->SetDistance(9);
  // The last unit takes about ten frames, and the rest are spent waiting at the end.
  tw.Frames(20);
  EXPECT_EQ(ends, 2);
}

TEST_F(SplineFollowerTest, SetDistanceMovesAtOnceAndTellsNothing) {
  tw.Frames(1);
  follower->SetDistance(10);
  ExpectNear(follower->transform().position(), {0, 0, 10});
  // The follower already stands at the end, and running frames there must not count as an arrival.
  tw.Frames(5);
  EXPECT_EQ(ends, 0);
  follower->SetDistance(-4);
  EXPECT_EQ(follower->distance, 0);
}

TEST_F(SplineFollowerTest, BackwardTravelKeepsFacingThePathForward) {
  path->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // the path runs along +x
  follower->direction = SplineDirection::Backward;
  // Writing the field is enough to place the start: 30 frames at 0.1 then bring the distance from
  // 10 down to 7.
  follower->distance = 10;
  tw.Frames(30);
  EXPECT_NEAR(follower->distance, 7, 1e-3f);
  ExpectNear(follower->transform().forward(), {1, 0, 0});
  tw.Frames(100);
  // For backward travel distance 0 is the end, and the same event reports it.
  EXPECT_EQ(follower->distance, 0);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace rs
