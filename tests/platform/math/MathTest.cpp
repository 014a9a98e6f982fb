/*
 * Checks the rotation and matrix maths in two ways. Some tests compare with known answers within a
 * small tolerance. Others compare bit for bit with a plain reference formula written in the test,
 * so that a faster route through Euler or TRS cannot change a result even in the sign of a zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/core/BitCast.h"
#include "platform/math/Math.h"
#include "support/VectorExpect.h"

using namespace rs;

TEST(Math, EulerRoundTripsThroughQuaternion) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 200, 310}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    // One rotation can be written with several sets of angles, so the cases keep x below 90 and y
    // and z between 0 and 360, where the angles come back as given.
    ExpectNear(Quaternion::Euler(e).EulerAngles(), e, 1e-2f);
  }
}

TEST(Math, EulerWithZeroAnglesMatchesTheFullProductBitForBit) {
  // Each axis's half angle through sin and cos, multiplied out as q = qy * qx * qz.
  auto reference = [](float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    return Quaternion{cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                      cy * cx * cz + sy * sx * sz};
  };
  const Vector3 cases[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {-12, 0, 0}, {0, -6, 0}, {0, 0, -7}, {14, 9, 0}, {-0.0f, 3, 5}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Quaternion q = Quaternion::Euler(e.x, e.y, e.z), r = reference(e.x, e.y, e.z);
    // The bits are compared because == treats -0 and 0 as equal and would miss a lost sign.
    EXPECT_EQ(BitCast<uint32_t>(q.x), BitCast<uint32_t>(r.x));
    EXPECT_EQ(BitCast<uint32_t>(q.y), BitCast<uint32_t>(r.y));
    EXPECT_EQ(BitCast<uint32_t>(q.z), BitCast<uint32_t>(r.z));
    EXPECT_EQ(BitCast<uint32_t>(q.w), BitCast<uint32_t>(r.w));
  }
}

TEST(Math, TrsMatchesTheRotatedAxesBitForBit) {
  // Each column is the rotation applied to a scaled axis, through Quaternion * Vector3.
  auto reference = [](Vector3 t, Quaternion r, Vector3 s) {
    const Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
    const float m[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
    Matrix4x4 out;
    // The columns lie one after the other in memory, with the translation in the last four floats.
    std::memcpy(out.m, m, sizeof m);
    return out;
  };
  // Random poses, and ones with zeros of both signs, mirrored and zero scales, and
  // rotations about one axis (whose other parts are zeros).
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> any(-3.0f, 3.0f);
  const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-20f, 3e7f};
  // About one value in three is a special one, so zeros, mirrored axes and extreme sizes meet in
  // many combinations.
  auto pick = [&] { return rng() % 3 == 0 ? special[rng() % 7] : any(rng); };
  for (int i = 0; i < 20000; ++i) {
    const Vector3 t{pick(), pick(), pick()}, s{pick(), pick(), pick()};
    Quaternion r{pick(), pick(), pick(), pick()};
    // Odd cases use unit quaternions and even ones keep their raw length, so TRS may not assume a
    // normalized rotation. Each fifth case is then replaced by a pure yaw of up to 180 degrees
    // either way.
    if (i % 2) r = r.Normalized();
    if (i % 5 == 0) r = Quaternion::Euler(0, any(rng) * 60.0f, 0);
    const Matrix4x4 got = Matrix4x4::TRS(t, r, s), want = reference(t, r, s);
    ASSERT_EQ(std::memcmp(got.m, want.m, sizeof got.m), 0) << "case " << i;
  }
}

TEST(Math, YawTurnsForwardTowardsRight) {
  // These pin the sign conventions: positive yaw takes +z to +x, and negative pitch raises +z to
  // +y.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-4f);
  ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::forward(), Vector3::up(), 1e-4f);
  ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right(), 1e-4f);
}

TEST(Math, MatrixInverseUndoesTrs) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{5, -6, 7};
  ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
}
