/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit numbers and derives floats, ints and
 * points from it. Every draw advances the same state, so the order of calls decides the results.
 * The static functions forward to the current graph's source.
 */
#include "platform/scene/Random.h"

#include "platform/scene/SceneGraph.h"

namespace rs {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
  uint64_t x = seed;
  s_[0] = SplitMix(x);
  // x has advanced since the first word, so the two words differ and are never both zero, a state
  // that would yield zeros forever.
  s_[1] = SplitMix(x);
}

uint32_t RandomSource::NextU32() {
  // xoroshiro128+: small, fast and the same on every platform.
  uint64_t s0 = s_[0], s1 = s_[1];
  uint64_t result = s0 + s1;
  s1 ^= s0;
  s_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  s_[1] = Rotl(s1, 37);
  return static_cast<uint32_t>(result >> 32);
}

float RandomSource::Value() {
  // 24 bits of mantissa, both ends reachable.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomSource::Range(float a, float b) { return a + (b - a) * Value(); }

int RandomSource::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, because b - a can exceed an int: from -2000000000 to 2000000000 it is
  // 4000000000.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  // For a span of 10 the limit is 4294967290; the six draws from there up are thrown away, as they
  // would favour 0 to 5.
  do r = NextU32(); while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
}

Vector3 RandomSource::InsideUnitSphere() {
  // About half the points of the cube lie in the sphere, so the number of draws used varies from
  // call to call.
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 RandomSource::InsideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

RandomSource& Random::Source() {
  static RandomSource fallback;  // before any world exists
  return SceneGraph::HasCurrent() ? SceneGraph::Current().random() : fallback;
}
void Random::InitState(uint64_t seed) { Source().Seed(seed); }
float Random::Range(float a, float b) { return Source().Range(a, b); }
int Random::Range(int a, int b) { return Source().Range(a, b); }
float Random::value() { return Source().Value(); }
Vector3 Random::insideUnitSphere() { return Source().InsideUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Source().InsideUnitCircle(); }

}  // namespace rs
