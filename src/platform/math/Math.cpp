/*
 * Holds the longer rotation, matrix and colour routines behind the header's value types. Rotations
 * are built from angles, an axis or a view direction, and the turning functions all go through
 * SlerpUnclamped. Matrix code indexes m[col][row], so translation sits in m[3]. Nothing here keeps
 * state, and several degenerate inputs get a fixed fallback, such as identity for a zero view
 * direction or a singular matrix.
 */
#include "platform/math/Math.h"

#include <cstring>

namespace rs {

// A quaternion holds the half angle because rotating a vector applies it twice: 90 degrees about
// +y gives (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied z first, then x, then y: q = qy * qx * qz, multiplied out.
  float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
  // Most bones of a pose turn about one or two axes only: an angle of zero needs no
  // trigonometry (sin of +-0 is that zero, its cosine 1: the same bits as the calls).
  auto sinCos = [](float h, float& s, float& c) {
    if (h == 0.0f) {
      s = h;
      c = 1.0f;
    } else {
      s = std::sin(h);
      c = std::cos(h);
    }
  };
  float sx, cx, sy, cy, sz, cz;
  sinCos(hx, sx, cx);
  sinCos(hy, sy, cy);
  sinCos(hz, sz, cz);
  return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): rotation matrix of q = Ry * Rx * Rz.
  Quaternion q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near a pitch of 90 degrees either way (beyond about 89.74), yaw and roll turn about the same
  // axis, so only their combination can be recovered.
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: fold the roll into the yaw.
    ex = std::copysign(90.0f, sinX);
    // With roll set to 0, the matrix's x column is (cos y, 0, -sin y), which still gives the yaw
    // when the forward column has almost no horizontal part.
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * Mathf::Rad2Deg;
    // Both arguments carry the same positive factor cos x, which cancels in atan2. The roll below
    // works the same way.
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle becomes almost 360 after the wrap; snapping it to 0 keeps rounding
    // noise from reading as a full turn. -30 still becomes 330.
    if (a >= 359.9999f) a = 0.0f;
    return a;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-12f) return identity();
  // The operand order sets the handedness: up (0, 1, 0) crossed with forward (0, 0, 1) gives right
  // (1, 0, 0).
  Vector3 r = Vector3::Cross(up, f);
  // A zero up vector also lands here. The 0.9 test picks a helper axis that is not close to f, so
  // the new cross product cannot vanish.
  if (r.SqrMagnitude() < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right vector.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
  }
  r = r.Normalized();
  // Up is rebuilt from f and r because the hint need not be perpendicular to forward. Both inputs
  // are unit length and perpendicular, so u needs no normalising.
  Vector3 u = Vector3::Cross(f, r);
  // Matrix with columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes the root for a component known to be large, so the divisions by s stay well
  // conditioned. Looking along -z gives a diagonal of -1, 1, -1: the trace is negative, the m11
  // branch gets s = 4, and the result is (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // For nearly equal rotations sin(theta) approaches 0 and the weights below would divide by it,
  // so a straight blend, renormalised, stands in.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  // For rotations 90 degrees apart theta is 45 degrees, and t = 0.5 weighs both sides by about
  // 0.541.
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, and the cap keeps acos in its domain.
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  // Rotations within about 0.16 degrees count as equal. RotateTowards relies on this exact 0 to
  // return its target instead of dividing by the angle.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. Only the upper end is capped, so a negative
  // limit turns away from the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Matrix4x4 p;
  // A new matrix starts as identity, and its leftover m[3][3] of 1 would spoil w.
  std::memset(p.m, 0, sizeof(p.m));
  float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  p.m[0][0] = f / aspect;
  p.m[1][1] = f;
  p.m[2][2] = (zFar + zNear) / (zNear - zFar);
  // Makes w equal to -z, so the view looks down -z; after the divide, the near plane lands at -1
  // and the far plane at 1.
  p.m[2][3] = -1.0f;
  p.m[3][2] = 2.0f * zFar * zNear / (zNear - zFar);
  return p;
}

Vector4 Matrix4x4::Multiply(Vector4 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
          m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = Multiply({p.x, p.y, p.z, 1});
  // A point with w = 0 has no finite projection; it is returned undivided.
  float w = r.w != 0 ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, as suits directions and offsets. Scale still applies, so the
// length can change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // General 4x4 inverse by cofactors (row-major view of the flat array).
  const float* a = &m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row, reusing the cofactors already computed.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 out;
  // A singular matrix yields the identity that out starts as. The threshold is absolute, so a
  // uniform scale of 1e-7 (determinant 1e-21) also counts as singular.
  if (std::fabs(det) < 1e-20f) return out;
  float invDet = 1.0f / det;
  float* o = &out.m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * invDet;
  return out;
}

uint32_t PackColor(Color c) {
  // Adding 0.5 before truncating rounds to nearest: 0.5 becomes 128. Opaque red packs to
  // 0xFF0000FF.
  auto channel = [](float v) { return uint32_t(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16) | (channel(c.a) << 24);
}

Color UnpackColor(uint32_t rgba) {
  auto channel = [&](int shift) { return float((rgba >> shift) & 0xFFu) / 255.0f; };
  return {channel(0), channel(8), channel(16), channel(24)};
}

bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  // Checking the length first keeps the digit loop inside the string.
  if (n != 6 && n != 8) return false;
  // Alpha starts at 255, so six digits give an opaque colour.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      unsigned d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      // The first digit is the high one: "80" gives 8 * 16 + 0 = 128.
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  // Written only once every digit has parsed, so a failed call leaves out unchanged.
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace rs
