#pragma once
// The fixture of the tween tests: a world, objects in it, and steps of exactly
// representable length.
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/world/World.h"

namespace rs::test {

constexpr float kTol = 1e-4f;

class TweenTest : public ::testing::Test {
 protected:
  World world;
  TweenManager& tweens() { return world.tweens(); }
  Transform& Make(const char* name = "obj") { return world.CreateObject(name)->transform(); }
  // Steps of exactly representable length, so that ends fall on a step.
  void Run(float seconds, float dt = 0.125f) {
    const int steps = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < steps; ++i) tweens().Update(dt, dt);
  }
};

}  // namespace rs::test
