#pragma once
// The player's two feedback settings: sound on/off and vibration on/off. Every
// call reads or writes the store, nothing is cached, so a change made in the
// settings panel holds from the very next sound or pulse.
namespace rs {

class DataManager {
 public:
  /// True when "Audio" holds 1 (missing reads as 1: sound is on by default).
  static bool GetAudio();
  /// Writes "Audio": 1 when `key`, else 0.
  static void SetAudio(bool key);
  /// True when "Vibration" holds 1 (missing reads as 1).
  static bool GetVibration();
  /// Writes "Vibration": 1 when `key`, else 0.
  static void SetVibration(bool key);
};

}  // namespace rs
