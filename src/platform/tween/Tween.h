#pragma once
// Tweens: a value driven from where it is to where it should be over a duration,
// shaped by an ease — positions, rotations, scales, colours, any getter/setter pair.
//
//   Tweens::Move(transform, target, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tweens::PunchScale(model, Vector3::one() * 0.1f, 0.3f, 10, 1);
//   Tweens::FloatValue(0, 1, 0.2f, [&](float t) { ... }).SetTarget(this);
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(button, 1.15f, 0.5f).SetEase(Ease::InSine))
//    .Append(Tweens::Scale(button, 1.0f, 0.5f).SetEase(Ease::OutSine))
//    .SetLoops(-1);
//
// Rules of the game loop:
// - Tweens live in the current world's TweenManager and are advanced once a frame, after
//   the physics step. A tween is first advanced by the first tween step that begins after
//   it was made: one made in Update (or anywhere before the tween step) moves in that same
//   frame, by that frame's time; one made inside a tween callback waits for the next frame.
//   A tween of duration 0 completes on its first step.
// - Start values are read when the tween starts (after its delay), so a delayed tween
//   starts from wherever its property is by then. From() is the exception: it applies at once.
// - Before the delay ends nothing happens: no write, no OnStart, no OnUpdate.
// - A tween dies with its target: transform tweens hold their game object, getter/setter
//   tweens the target given (nullptr: lives until it ends). When a target is destroyed the
//   tween is killed silently (only OnKill runs; it must not touch the destroyed object).
//   A sequence dies with its own target and with the target of any live tween inside it.
// - Kill leaves the property where it is; Complete jumps to the end value (firing OnUpdate,
//   OnStepComplete and OnComplete unless told not to). Every ending runs OnKill last.
// - Handles are small values (manager slot + generation). Once a tween has ended every
//   operation on its handle does nothing and IsActive() is false; handles may outlive the
//   world safely.
// - Callbacks may create, kill or complete any tween, the running one included.
// - Eases: the default ease (Tweens::SetDefaultEase, OutQuad to begin with) applies when
//   none is set, except for punches and shakes, which run linearly in time (their
//   oscillation has its own shape). A curve ease maps the curve's key time range onto
//   the tween's duration.
// - Tweens inside a sequence are played by it: ids and their handles' controls (pause,
//   kill, complete) do nothing; control the sequence. Kill(target) and Complete(target)
//   do reach them, since an object's animation must stop wherever it runs: each of the
//   target's tweens in a sequence ends alone (killed where it is, or completed at its
//   end with its OnComplete once), and the sequence plays on with its other tweens and
//   callbacks, keeping its length. The sequence's loops no longer rewind or replay a
//   tween that left, and its target no longer ties the sequence's life. A sequence
//   whose own target is the object ends as a whole.
// - Without a world nothing is made: the error is logged and the handle is empty.
//
// The pieces: TweenHandle.h (handles and their settings), TweenSequence.h (sequences),
// TweenManager.h (the pool and its step), Tweens.h (the factories and controls).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Ease.h"
#include "platform/math/Math.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSequence.h"
#include "platform/tween/Tweens.h"
