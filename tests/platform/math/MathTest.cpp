#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "support/VectorExpect.h"

using namespace rs;

TEST(Math, EulerRoundTripsThroughQuaternion) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 200, 310}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    ExpectNear(Quaternion::Euler(e).EulerAngles(), e, 1e-2f);
  }
}

TEST(Math, YawTurnsForwardTowardsRight) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-4f);
  ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::forward(), Vector3::up(), 1e-4f);
  ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right(), 1e-4f);
}

TEST(Math, MatrixInverseUndoesTrs) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{5, -6, 7};
  ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
}
