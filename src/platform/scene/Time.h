#pragma once
// The game clock and frame timing of the current world.
#include <cstdint>

namespace rs {

/// Clock state kept by the world; read through Time.
struct GameClock {
  double time = 0;              // game seconds since start, scaled by timeScale
  double unscaledTime = 0;      // real seconds since start
  float deltaTime = 0;          // this frame's game seconds
  float unscaledDeltaTime = 0;  // this frame's real seconds
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 60.0f;  // physics step in game seconds
  float maximumDeltaTime = 1.0f / 3.0f; // longer frames are cut to this
  int targetFrameRate = -1;             // -1: as fast as the platform goes
  uint64_t frameCount = 0;
};

/// Static access to the clock of the current world (zeros when there is none).
class Time {
 public:
  /// Game clock in seconds since start; follows the time scale.
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  /// Game seconds of the current frame (0 while the time scale is 0).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  /// Sets the time scale (clamped to >= 0).
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  /// Sets the physics step in game seconds (clamped to >= 0.0001).
  static void SetFixedDeltaTime(float step);
  static uint64_t frameCount();
};

/// Application-level settings of the frame loop.
class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Asks the program to quit at the end of the frame (OnApplicationQuit runs first).
  static void Quit();
  static bool quitRequested();
};

}  // namespace rs
