/*
 * Builds sequences and moves their timelines. Insert and InsertCallback keep the entries sorted by
 * time; Append, Join and AppendCallback only pick a time for those two. In playback SeqGoto walks
 * the entries and ChildGoto turns the time into a child's loop and position for Render; sequences
 * may nest, so these steps recurse. Caller code can run in the middle and end a slot, so the
 * generation is noted first and compared after such calls.
 */
#include "platform/tween/TweenSequence.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenSlot.h"

namespace rs {

// ================================================================ playing the timeline

float TweenManager::FullDuration(const Slot& s) const {
  // A negative count means endless looping and is taken as one pass. A delay of 0.5 with 3 loops
  // of 2 seconds gives 6.5.
  return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

// Starts from the stored duration, so the length can grow but not shrink, and empty time from
// AppendInterval survives although no entry records it.
void TweenManager::SeqDuration(Slot& seq) {
  // Settings of the tweens inside may have changed since they were added.
  float d = seq.duration;
  for (Entry& e : seq.entries) {
    if (e.child == kNone) {
      d = std::max(d, e.time);
      continue;
    }
    Slot& c = At(e.child);
    if (c.kind == Kind::Sequence) SeqDuration(c);
    d = std::max(d, e.time + FullDuration(c));
  }
  seq.duration = d;
}

// Equal times count as forwards, so a first move to 0 still reaches entries placed at 0.
void TweenManager::SeqGoto(Slot& seq, float time, bool withCallbacks) {
  const uint32_t gen = seq.generation;
  const float from = seq.seqTime;
  seq.seqTime = time;
  const size_t n = seq.entries.size();
  if (time >= from) {
    for (size_t i = 0; i < n; ++i) {
      Entry& e = seq.entries[i];
      if (time < e.time) continue;
      if (e.child != kNone) {
        Slot& c = At(e.child);
        if (c.state != State::Alive) continue;  // killed or completed out of the sequence
        const float ct = std::min(time - e.time, FullDuration(c));
        // An unvisited child has childTime -1, so it is shown even when ct is 0. One already at
        // its full length is skipped: for a 2 second tween placed at 1, times 3.5 and 4 both give
        // 2.
        if (ct != c.childTime) ChildGoto(c, ct, withCallbacks);
      } else if (!e.fired) {
        // Marked even when callbacks are off, so that a later forward step does not run it.
        e.fired = true;
        if (withCallbacks && e.callback) e.callback();
      }
      if (!Same(seq, gen)) return;
    }
  } else {
    // Backwards (yoyo): latest first, so that the earliest tween of a property has the last word.
    for (size_t i = n; i-- > 0;) {
      Entry& e = seq.entries[i];
      if (e.child != kNone) {
        Slot& c = At(e.child);
        if (c.childTime < 0 || c.state != State::Alive) continue;
        const float ct = Mathf::Clamp(time - e.time, 0.0f, FullDuration(c));
        if (ct != c.childTime) ChildGoto(c, ct, withCallbacks);
      } else if (e.fired && time < e.time) {
        // Cleared so that the next forward pass fires it again. Going back also calls it: a
        // callback at 1 runs when time moves from 1.5 to 0.5.
        e.fired = false;
        if (withCallbacks && e.callback) e.callback();
      }
      if (!Same(seq, gen)) return;
    }
  }
}

// Returns the timeline to its unvisited state with callbacks off. The children keep started, so
// the next loop does not run StartSlot for them again.
void TweenManager::SeqRewind(Slot& seq) {
  for (size_t i = seq.entries.size(); i-- > 0;) {
    Entry& e = seq.entries[i];
    if (e.child == kNone) {
      e.fired = false;
      continue;
    }
    Slot& c = At(e.child);
    if (c.childTime < 0 || c.state != State::Alive) continue;  // a tween that left stays where it is
    if (c.started) {
      if (c.kind == Kind::Sequence) SeqRewind(c);
      else Render(c, 0, 0, false);
    }
    c.childTime = -1;
    c.loopIndex = 0;
    c.position = 0;
  }
  seq.seqTime = 0;
}

void TweenManager::ChildGoto(Slot& c, float ct, bool withCallbacks) {
  const uint32_t gen = c.generation;
  const float prev = c.childTime;
  const int prevLoop = c.loopIndex;
  c.childTime = ct;
  const float t = ct - c.delay;
  if (t < 0) {
    // Back inside its delay: show the start.
    if (c.started) {
      if (c.kind == Kind::Sequence) SeqGoto(c, 0, withCallbacks);
      else Render(c, 0, 0, withCallbacks);
      c.loopIndex = 0;
      c.position = 0;
    }
    return;
  }
  if (!c.started) {
    StartSlot(c, withCallbacks);
    if (!Same(c, gen)) return;
  }
  const int loops = std::max(1, c.loops);
  int k = loops - 1;
  float pos = c.duration;
  if (c.duration > 0) {
    // The cap keeps the exact end in the last loop. With 3 loops of 2 seconds, t = 5 gives loop 2
    // at 1, and t = 6 gives loop 2 at 2, not loop 3 at 0.
    k = std::min(static_cast<int>(t / c.duration), loops - 1);
    pos = std::min(t - static_cast<float>(k) * c.duration, c.duration);
  }
  if (c.kind == Kind::Sequence && k != prevLoop) {
    // Crossing loops of a looping sequence inside a sequence.
    const bool yoyo = c.loopType == LoopType::Yoyo;
    // Odd yoyo loops run backwards: with duration 2, 0.5 into loop 1 is timeline time 1.5.
    auto seqTimeOf = [&](int loop, float p) { return yoyo && (loop % 2) == 1 ? c.duration - p : p; };
    const int step = k > prevLoop ? 1 : -1;
    // Plays out each loop being left, so that entries near its edge are not jumped over.
    for (int L = prevLoop; L != k; L += step) {
      SeqGoto(c, seqTimeOf(L, step > 0 ? c.duration : 0.0f), withCallbacks);
      if (!Same(c, gen)) return;
      if (!yoyo) {
        // Yoyo turns round where it is, but other loops begin again from 0. When moving backwards,
        // the earlier loop is entered at its end, so the timeline is put there silently.
        SeqRewind(c);
        if (step < 0) SeqGoto(c, c.duration, false);
      }
    }
  }
  c.loopIndex = k;
  c.position = pos;
  Render(c, k, pos, withCallbacks);
  if (!Same(c, gen) || !withCallbacks) return;
  if (!Fire(c, gen, Hook::Update)) return;
  if (ct > prev) {
    const float full = FullDuration(c);
    // Testing prev makes this fire on arrival only. A zero-length child still gets here, because
    // its childTime begins at -1.
    if (ct >= full && prev < full) {
      if (Fire(c, gen, Hook::StepComplete)) Fire(c, gen, Hook::Complete);
    } else if (k > prevLoop) {
      Fire(c, gen, Hook::StepComplete);
    }
  }
}

// ================================================================ building

Sequence Sequence::Insert(float time, const TweenHandle& tween) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq || seq->kind != Kind::Sequence) return *this;
  if (seq->started || !seq->topLevel) {
    // Also keeps the nesting a tree: only an outermost sequence takes new tweens.
    Log::Error("Tweens: a sequence cannot be changed once it has started or joined another sequence");
    return *this;
  }
  if (TweenManager::ManagerOf(tween) != m) return *this;
  auto* c = m->Resolve(tween);
  if (!c || c == seq) return *this;
  if (!c->topLevel || c->started) {
    Log::Error("Tweens: only a new tween can go into a sequence (not started, not in another sequence)");
    return *this;
  }
  if (c->loops < 0) {
    Log::Error("Tweens: a tween inside a sequence cannot loop forever; it plays once");
    c->loops = 1;
  }
  c->topLevel = false;  // leaves the manager's list at the next step
  c->paused = false;
  --m->aliveTop_;
  m->activeChanged_ = true;
  c->parent = seq->index;
  c->childTime = -1;
  m->AddNested(*c);
  time = std::max(0.0f, std::isfinite(time) ? time : 0.0f);
  TweenManager::Entry e;
  e.time = time;
  e.child = c->index;
  // upper_bound goes past equal times, so entries at the same time keep the order in which they
  // were added.
  auto at = std::upper_bound(seq->entries.begin(), seq->entries.end(), time,
                             [](float t, const TweenManager::Entry& x) { return t < x.time; });
  seq->entries.insert(at, std::move(e));
  seq->lastInsert = time;
  if (c->kind == Kind::Sequence) m->SeqDuration(*c);
  seq->duration = std::max(seq->duration, time + m->FullDuration(*c));
  return *this;
}

Sequence Sequence::Append(const TweenHandle& tween) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq) return *this;
  // Two appended 2 second tweens land at 0 and 2 and leave the end at 4.
  return Insert(seq->duration, tween);
}

Sequence Sequence::Join(const TweenHandle& tween) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq) return *this;
  // lastInsert is set by tweens, not callbacks, so a Join after AppendCallback still lines up with
  // the last tween.
  return Insert(seq->lastInsert, tween);
}

Sequence Sequence::AppendInterval(float seconds) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq || seq->kind != Kind::Sequence || seq->started || !seq->topLevel) return *this;
  // Only the end moves, which is where the next Append lands. Negative or non-finite seconds count
  // as 0.
  seq->duration += TweenManager::Build::Sanitize(seconds);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq || seq->kind != Kind::Sequence || seq->started || !seq->topLevel) return *this;
  seconds = TweenManager::Build::Sanitize(seconds);
  // One shift for all entries keeps them sorted.
  for (auto& e : seq->entries) e.time += seconds;
  seq->lastInsert += seconds;
  seq->duration += seconds;
  return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq || seq->kind != Kind::Sequence) return *this;
  if (seq->started || !seq->topLevel) {
    Log::Error("Tweens: a sequence cannot be changed once it has started or joined another sequence");
    return *this;
  }
  time = std::max(0.0f, std::isfinite(time) ? time : 0.0f);
  TweenManager::Entry e;
  e.time = time;
  e.callback = std::move(fn);
  auto at = std::upper_bound(seq->entries.begin(), seq->entries.end(), time,
                             [](float t, const TweenManager::Entry& x) { return t < x.time; });
  seq->entries.insert(at, std::move(e));
  seq->duration = std::max(seq->duration, time);
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq) return *this;
  // Tweens appended earlier sort before this entry, so going forwards they are moved to their ends
  // before fn runs.
  return InsertCallback(seq->duration, std::move(fn));
}

Sequence Tweens::NewSequence() {
  TweenManager* m;
  TweenManager::Slot* s = Make::New(m);
  if (!s) return {};
  s->kind = Kind::Sequence;
  s->ease = Ease::Linear;  // a sequence's time runs straight; its tweens have their eases
  return m->HandleOf<Sequence>(*s);
}

}  // namespace rs
