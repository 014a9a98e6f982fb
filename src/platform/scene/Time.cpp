/*
 * Answers each static call from the clock or quit flag of the current graph, looked up afresh each
 * time, so results follow whichever graph is current. Without a graph, reads give neutral defaults
 * (zero times, scale 1, a 1/60 step, frame rate -1) and writes are dropped.
 */
#include "platform/scene/Time.h"

#include <algorithm>

#include "platform/scene/SceneGraph.h"

namespace rs {
namespace {
GameClock* Clock() { return SceneGraph::HasCurrent() ? &SceneGraph::Current().clock() : nullptr; }
}  // namespace

// The clock counts in double; as a float, values from 131072 s on are 1/64 s apart, about one 60
// Hz frame. Use timeAsDouble for long spans.
float Time::time() { auto* c = Clock(); return c ? static_cast<float>(c->time) : 0.0f; }
double Time::timeAsDouble() { auto* c = Clock(); return c ? c->time : 0.0; }
float Time::unscaledTime() { auto* c = Clock(); return c ? static_cast<float>(c->unscaledTime) : 0.0f; }
float Time::deltaTime() { auto* c = Clock(); return c ? c->deltaTime : 0.0f; }
float Time::unscaledDeltaTime() { auto* c = Clock(); return c ? c->unscaledDeltaTime : 0.0f; }
float Time::timeScale() { auto* c = Clock(); return c ? c->timeScale : 1.0f; }
// The argument order matters: std::max returns its first argument when the comparison fails, so a
// NaN scale becomes 0.
void Time::SetTimeScale(float scale) { if (auto* c = Clock()) c->timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { auto* c = Clock(); return c ? c->fixedDeltaTime : 1.0f / 60.0f; }
void Time::SetFixedDeltaTime(float step) { if (auto* c = Clock()) c->fixedDeltaTime = std::max(0.0001f, step); }
uint64_t Time::frameCount() { auto* c = Clock(); return c ? c->frameCount : 0; }

int Application::targetFrameRate() { auto* c = Clock(); return c ? c->targetFrameRate : -1; }
void Application::SetTargetFrameRate(int fps) { if (auto* c = Clock()) c->targetFrameRate = fps; }
void Application::Quit() { if (SceneGraph::HasCurrent()) SceneGraph::Current().RequestQuit(); }
bool Application::quitRequested() { return SceneGraph::HasCurrent() && SceneGraph::Current().quitRequested(); }

}  // namespace rs
