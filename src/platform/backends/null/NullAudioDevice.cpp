/*
 * Does the bookkeeping of a sound device from times alone. Play works out when a voice begins and
 * ends, and the queries compare those times with the clock at the moment they are asked, so no
 * voice needs a callback when it ends. An ended voice keeps its slot until Play reuses it or the
 * clock goes back. Release is the way out of a slot and keeps the count of started voices right.
 */
#include "platform/backends/null/NullAudioDevice.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Time.h"

namespace rs {

NullAudioDevice::NullAudioDevice(int voiceBudget, std::function<double()> clock)
    : clock_(std::move(clock)), slots_(static_cast<size_t>(std::max(1, voiceBudget))), order_(slots_.size(), 0) {}

double NullAudioDevice::Now() const { return clock_ ? clock_() : Time::timeAsDouble(); }

bool NullAudioDevice::InUse(const Voice& v, double now) const {
  return v.id != 0 && (v.loop || now < v.endsAt);
}

// Releases at the last time seen, not the new one: with lastNow_ 10 and now 0, a voice that began
// at 9 still counts as started.
void NullAudioDevice::FollowClock(double now) {
  if (now < lastNow_) {
    for (Voice& v : slots_) Release(v, lastNow_);
  }
  lastNow_ = now;
}

// Clearing the id frees the slot, and voicesStarted then no longer sees the voice there, so none
// is counted twice.
void NullAudioDevice::Release(Voice& v, double now) {
  if (v.id != 0 && v.startsAt <= now) ++finishedStarted_;
  v.id = 0;
}

VoiceId NullAudioDevice::Play(const AudioClip& clip, const VoiceParams& params) {
  const double now = Now();
  FollowClock(now);

  // A free slot, else the oldest voice gives up its place.
  size_t slot = slots_.size();
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!InUse(slots_[i], now)) { slot = i; break; }
  if (slot == slots_.size()) {
    // No slot is free here, so each entry of order_ is the id of a live voice, waiting ones
    // included.
    slot = static_cast<size_t>(std::min_element(order_.begin(), order_.end()) - order_.begin());
    ++stolen_;
  }
  Voice& v = slots_[slot];
  // Must come before the fields are overwritten, since it reads the old voice's startsAt.
  Release(v, now);

  const float pitch = ClampPitch(params.pitch);
  const float delay = std::max(0.0f, params.delay);  // NaN reads as no delay
  v.id = NextVoiceId();
  v.clip = clip.name();
  v.volume = ClampVolume(params.volume);
  v.pitch = pitch;
  v.loop = params.loop;
  v.requestedAt = now;
  v.startsAt = now + delay;
  // Played at 10 with delay 0.5, a 2 s clip at pitch 2 starts at 10.5 and ends at 11.5.
  v.endsAt = v.startsAt + static_cast<double>(clip.length()) / pitch;
  order_[slot] = v.id;

  ++requested_;
  peak_ = std::max(peak_, voicesInUse());
  PlayRecord& rec = history_[historyNext_];
  rec.id = v.id;
  rec.clip = clip.name();
  rec.params = params;
  rec.requestedAt = now;
  historyNext_ = (historyNext_ + 1) % kPlayHistory;
  historyCount_ = std::min(historyCount_ + 1, kPlayHistory);
  return v.id;
}

void NullAudioDevice::Stop(VoiceId voice) {
  const double now = Now();
  FollowClock(now);
  for (Voice& v : slots_)
    if (v.id == voice && voice != 0 && InUse(v, now)) Release(v, now);
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
  for (Voice& v : slots_)
    if (v.id == voice && voice != 0) v.volume = ClampVolume(volume);
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const { return Find(voice) != nullptr; }

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
  if (voice == 0) return nullptr;
  const double now = Now();
  for (const Voice& v : slots_)
    if (v.id == voice) return InUse(v, now) ? &v : nullptr;
  return nullptr;
}

int NullAudioDevice::voicesInUse() const {
  const double now = Now();
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [&](const Voice& v) { return InUse(v, now); }));
}

int NullAudioDevice::voicesSounding() const {
  const double now = Now();
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                        [&](const Voice& v) { return InUse(v, now) && v.startsAt <= now; }));
}

int NullAudioDevice::voicesStarted() const {
  const double now = Now();
  // Slots not yet released whose voice has begun (ended ones included).
  const auto begun = std::count_if(slots_.begin(), slots_.end(),
                                   [&](const Voice& v) { return v.id != 0 && v.startsAt <= now; });
  return finishedStarted_ + static_cast<int>(begun);
}

void NullAudioDevice::Update() { FollowClock(Now()); }

std::vector<NullAudioDevice::PlayRecord> NullAudioDevice::recentPlays() const {
  std::vector<PlayRecord> out;
  out.reserve(historyCount_);
  // While the ring is filling this is 0 (3 + 256 - 3 wraps to 0); once full it is historyNext_,
  // the entry to be overwritten next.
  const size_t first = (historyNext_ + kPlayHistory - historyCount_) % kPlayHistory;
  for (size_t i = 0; i < historyCount_; ++i) out.push_back(history_[(first + i) % kPlayHistory]);
  return out;
}

}  // namespace rs
