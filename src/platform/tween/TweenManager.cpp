/*
 * Hands out tween slots from a pool that grows in blocks, and ends tweens by target, by id or all
 * together. An ending has two stages: KillSlot marks the slot ended and raises its generation at
 * once, but the slot returns to the free list only in FlushReleases, so code still working on it
 * keeps valid memory. CompleteSlot moves a tween to its last loop and hands over to Finish, which
 * renders the end value, runs the callbacks and then kills it. active_ and activeTargets_ run in
 * parallel and must change together.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <memory>

#include "platform/scene/Random.h"
#include "platform/tween/TweenSlot.h"

namespace rs {

namespace {
// Starts at 1 because a handle with serial 0 refers to nothing.
uint32_t gNextSerial = 1;
}  // namespace

// ================================================================ the pool

TweenManager::TweenManager() : ownRandom_(std::make_unique<RandomSource>()) {
  auto& reg = Registry();
  uint32_t slot = 0;
  while (slot < reg.size() && reg[slot].manager) ++slot;
  if (slot == reg.size()) reg.emplace_back();
  registrySlot_ = slot;
  serial_ = gNextSerial++;
  // Registry places are reused, so the serial tells managers apart: a handle holding place 0 and
  // serial 1 finds nothing once a manager with serial 2 sits in place 0.
  reg[slot] = {this, serial_};
  active_.reserve(kBlockSize);
  activeTargets_.reserve(kBlockSize);
  nested_.reserve(kBlockSize);
  free_.reserve(kBlockSize);
  releases_.reserve(kBlockSize);
}

// The entry is emptied, not erased, so the places the other managers remember stay right.
TweenManager::~TweenManager() { Registry()[registrySlot_] = {}; }

TweenManager* TweenManager::ManagerOf(const TweenHandle& h) {
  if (h.managerSerial_ == 0) return nullptr;
  auto& reg = Registry();
  if (h.managerSlot_ >= reg.size() || reg[h.managerSlot_].serial != h.managerSerial_) return nullptr;
  return reg[h.managerSlot_].manager;
}

TweenManager::Slot& TweenManager::Allocate(bool topLevel) {
  if (free_.empty()) {
    blocks_.push_back(std::make_unique<Slot[]>(kBlockSize));
    // Filled from the top down, since free_ is taken from its back: the first slot handed out from
    // an empty pool is 0, then 1.
    for (uint32_t i = kBlockSize; i-- > 0;) {
      blocks_.back()[i].index = capacity_ + i;
      free_.push_back(capacity_ + i);
    }
    capacity_ += kBlockSize;
  }
  Slot& s = At(free_.back());
  free_.pop_back();
  s.state = State::Alive;
  s.topLevel = topLevel;
  s.ease = gDefaultEase;
  if (topLevel) {
    active_.push_back(s.index);
    // Keeps the two arrays the same length; the target is filled in once it is known.
    activeTargets_.push_back(nullptr);
    ++aliveTop_;
  }
  return s;
}

void TweenManager::Release(Slot& s) {
  // A sequence takes its children back to the pool with it, which is why KillSlot puts only
  // top-level slots on releases_.
  for (Entry& e : s.entries)
    if (e.child != kNone) Release(At(e.child));
  // Back to a fresh slot, keeping the vectors' storage for the next tween.
  Slot fresh;
  fresh.index = s.index;
  // The raised generation outlives the reuse, so handles to the old tween do not match the next
  // one in this slot.
  fresh.generation = s.generation;
  s.entries.clear();
  s.keys.clear();
  s.curve.Clear();
  s.strId.clear();
  fresh.entries.swap(s.entries);
  fresh.keys.swap(s.keys);
  fresh.curve = std::move(s.curve);
  fresh.strId.swap(s.strId);
  s = std::move(fresh);  // drops the callbacks and the references
  free_.push_back(s.index);
}

void TweenManager::FlushReleases() {
  // Callbacks of released tweens may end more tweens: index loop.
  for (size_t i = 0; i < releases_.size(); ++i) Release(At(releases_[i]));
  releases_.clear();
}

size_t TweenManager::ActivePlace(const Slot& s) const {
  // Targets are set just after creation: search from the newest.
  for (size_t i = active_.size(); i-- > 0;)
    if (active_[i] == s.index) return i;
  return 0;  // not reached: a live top-level slot is always listed
}

RandomSource& TweenManager::Random() {
  // An explicitly set source wins, then the current scene's; the manager's own serves when there
  // is no scene.
  if (random_) return *random_;
  if (SceneGraph::HasCurrent()) return SceneGraph::Current().random();
  return *ownRandom_;
}

// ================================================================ control

void TweenManager::KillAll(bool withCallbacks) {
  // The size is read again each round, so tweens that callbacks add meanwhile are killed too,
  // unlike in EndWhere and EndByTarget, which fix the count first.
  for (size_t i = 0; i < active_.size(); ++i) {
    Slot& s = At(active_[i]);
    if (s.state == State::Alive && s.topLevel) KillSlot(s, withCallbacks);
  }
  // During Update the lists are being walked by index, so they are left for the end of that step
  // to tidy.
  if (!updating_) {
    active_.clear();
    activeTargets_.clear();
    activeChanged_ = false;
    nested_.clear();
    nestedChanged_ = false;
    FlushReleases();
  }
}

int TweenManager::Count() const { return aliveTop_; }

bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  for (size_t i = 0; i < active_.size(); ++i) {
    if (activeTargets_[i] != target) continue;
    const Slot& s = At(active_[i]);
    if (s.state == State::Alive && s.topLevel && s.targetPtr == target && LifetimeOk(s)) return true;
  }
  for (const Nested& n : nested_)
    if (n.target == target)
      if (const Slot* c = LiveNested(n); c && LifetimeOk(*c)) return true;
  return false;
}

int TweenManager::Kill(const Object* target, bool complete) {
  // Tweens without a target carry a null one in activeTargets_, so a null request must not reach
  // the scan.
  if (!target) return 0;
  return EndByTarget(target, complete, true);
}
int TweenManager::KillId(int id, bool complete) {
  return EndWhere([id](const Slot& s) { return s.hasIntId && s.intId == id; }, complete, true);
}
int TweenManager::KillId(std::string_view id, bool complete) {
  return EndWhere([id](const Slot& s) { return s.hasStrId && s.strId == id; }, complete, true);
}
int TweenManager::Complete(const Object* target, bool withCallbacks) {
  if (!target) return 0;
  return EndByTarget(target, true, withCallbacks);
}
int TweenManager::CompleteId(int id, bool withCallbacks) {
  return EndWhere([id](const Slot& s) { return s.hasIntId && s.intId == id; }, true, withCallbacks);
}
int TweenManager::CompleteId(std::string_view id, bool withCallbacks) {
  return EndWhere([id](const Slot& s) { return s.hasStrId && s.strId == id; }, true, withCallbacks);
}

int TweenManager::EndByTarget(const Object* target, bool complete, bool withCallbacks) {
  int count = 0;
  // A dense scan of the targets: games ask this before most animations.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    if (activeTargets_[i] != target) continue;
    Slot& s = At(active_[i]);
    if (s.state != State::Alive || !s.topLevel || s.targetPtr != target || !LifetimeOk(s)) continue;
    ++count;
    if (complete) CompleteSlot(s, withCallbacks);
    else KillSlot(s, true);
  }
  // Then the target's tweens inside sequences: each ends alone, its sequence plays on.
  // (Those of a sequence that just ended read as ended here.)
  const size_t m = nested_.size();
  // The count is fixed up front, so tweens added to sequences by these callbacks are left alone.
  for (size_t i = 0; i < m; ++i) {
    const Nested n = nested_[i];  // a copy: callbacks may add to the list
    if (n.target != target) continue;
    const Slot* live = LiveNested(n);
    if (!live || !LifetimeOk(*live)) continue;
    Slot& c = At(n.index);
    ++count;
    if (complete) CompleteSlot(c, withCallbacks);
    else KillSlot(c, true);
  }
  return count;
}

// ================================================================ tweens inside sequences

void TweenManager::AddNested(const Slot& child) { nested_.push_back({child.targetPtr, child.index, child.generation}); }

void TweenManager::RetargetNested(const Slot& child) {
  for (size_t i = nested_.size(); i-- > 0;)
    if (nested_[i].index == child.index && nested_[i].generation == child.generation) {
      nested_[i].target = child.targetPtr;
      return;
    }
}

const TweenManager::Slot* TweenManager::LiveNested(const Nested& n) const {
  const Slot& c = At(n.index);
  return c.generation == n.generation && c.state == State::Alive && !c.topLevel ? &c : nullptr;
}

void TweenManager::CompactNested() {
  std::erase_if(nested_, [this](const Nested& n) { return LiveNested(n) == nullptr; });
}

int TweenManager::EndWhere(const std::function<bool(const Slot&)>& match, bool complete, bool withCallbacks) {
  int count = 0;
  // Index loop over the tweens alive now: callbacks may append more.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Slot& s = At(active_[i]);
    if (s.state != State::Alive || !s.topLevel || !match(s)) continue;
    ++count;
    if (complete) CompleteSlot(s, withCallbacks);
    else KillSlot(s, true);
  }
  return count;
}

// ================================================================ endings

void TweenManager::Finish(Slot& s, bool withCallbacks) {
  // Callbacks may kill this tween, so the generation is compared after each one and the rest is
  // dropped if it changed.
  const uint32_t gen = s.generation;
  // Makes CompleteSlot ignore this tween from now on: a Complete called from its own OnComplete
  // does not start a second ending.
  s.finishing = true;
  Render(s, s.loopIndex, s.duration, withCallbacks);
  if (!Same(s, gen)) return;
  if (withCallbacks) {
    if (!Fire(s, gen, Hook::Update) || !Fire(s, gen, Hook::StepComplete)) return;
    if (s.action) {
      s.action();
      if (!Same(s, gen)) return;
    }
    if (!Fire(s, gen, Hook::Complete)) return;
  }
  KillSlot(s, true);
}

void TweenManager::KillSlot(Slot& s, bool withCallbacks) {
  if (s.state != State::Alive) return;
  // Set before any callback runs, so a Kill from inside OnKill returns at the check above and
  // counters drop once.
  s.state = State::Ended;
  ++s.generation;  // every handle reads as ended from here on
  if (s.topLevel) {
    --aliveTop_;
    activeChanged_ = true;
    releases_.push_back(s.index);  // recycled after the step: callbacks still run from it
  } else {
    nestedChanged_ = true;  // recycled with its sequence
  }
  for (Entry& e : s.entries)
    if (e.child != kNone) KillSlot(At(e.child), withCallbacks);
  auto& fn = s.hooks[static_cast<int>(Hook::Kill)];
  if (withCallbacks && (s.hookMask & (1u << static_cast<int>(Hook::Kill))) && fn) {
    // Unlike in FireHook, the function is not put back: this callback runs at most once.
    std::function<void()> run = std::move(fn);
    fn = nullptr;
    run();
  }
}

void TweenManager::CompleteSlot(Slot& s, bool withCallbacks) {
  if (s.state != State::Alive || s.finishing) return;
  const uint32_t gen = s.generation;
  if (!LifetimeOk(s)) {
    KillSlot(s, true);
    return;
  }
  if (!s.topLevel && s.childTime >= FullDuration(s)) {
    // Its sequence has played it to its end already (in this loop): it only ends now,
    // without a second OnComplete.
    KillSlot(s, true);
    return;
  }
  if (!s.started) {
    // Completing early skips whatever is left of the delay, yet the tween must still start,
    // because that is where its end value is worked out.
    s.delayElapsed = s.delay;
    StartSlot(s, withCallbacks);
    if (!Same(s, gen)) return;
  }
  // With 3 loops the last index is 2; an infinite tween ends with the loop it is in.
  const int finalLoop = s.loops > 0 ? s.loops - 1 : s.loopIndex;
  if (s.kind == Kind::Sequence && finalLoop != s.loopIndex && s.loopType != LoopType::Yoyo) {
    // Finish the loop being played, then play the last one through.
    Render(s, s.loopIndex, s.duration, withCallbacks);
    if (!Same(s, gen)) return;
    SeqRewind(s);
  }
  // The loop count can be lowered while playing: with 2 loops set during loop index 3, finalLoop
  // is 1 and the index stays at 3 instead of going back.
  s.loopIndex = std::max(finalLoop, s.loopIndex);
  s.position = s.duration;
  Finish(s, withCallbacks);
}

}  // namespace rs
