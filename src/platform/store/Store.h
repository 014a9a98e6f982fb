#pragma once
// The persistent key-value store the game keeps its progress and settings in.
// Each key holds one value of one type: a 32-bit integer (booleans are ints,
// 1 = true), a float or a string. Reading a key with the wrong type, or a key
// that is absent, gives the caller's default. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rs {

/// The three kinds of stored value; the numbers are the StoreValue variant indices.
enum class ValueType : uint8_t { Int = 0, Float = 1, String = 2 };

/// One stored value. Its index() is its ValueType.
using StoreValue = std::variant<int32_t, float, std::string>;

/// The type of a stored value.
inline ValueType TypeOf(const StoreValue& value) { return static_cast<ValueType>(value.index()); }
/// "int", "float" or "string" (the names the save file and the inspector use).
const char* ValueTypeName(ValueType type);

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  /// The integer under key, or def when absent or not an integer.
  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  /// Stores an integer (replacing a value of another type).
  void SetInt(std::string_view key, int32_t value);
  /// The float under key, or def when absent or not a float.
  float GetFloat(std::string_view key, float def = 0.0f) const;
  /// Stores a float (replacing a value of another type).
  void SetFloat(std::string_view key, float value);
  /// The string under key, or def when absent or not a string.
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  /// Stores a string (replacing a value of another type).
  void SetString(std::string_view key, std::string_view value);
  /// True when key holds a value of any type.
  bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
  /// The value under key with its type (the inspector's dump), or nothing when absent.
  std::optional<StoreValue> GetEntry(std::string_view key) const;

  /// Removes one key; false when it was absent.
  virtual bool DeleteKey(std::string_view key) = 0;
  /// Removes every key.
  virtual void DeleteAll() = 0;
  /// Every key, sorted bytewise.
  virtual std::vector<std::string> Keys() const = 0;
  /// Writes the changes made since the last commit; false when they could not be
  /// written (they stay pending and the next commit tries again).
  virtual bool Commit() = 0;
  /// True when a change waits for Commit. Cheap: the frame loop asks every frame.
  virtual bool HasPendingWrites() const = 0;
  /// True when committed values outlive the process (false for the in-memory store).
  virtual bool IsPersistent() const { return false; }

 protected:
  /// The value under key, or nullptr when absent.
  virtual const StoreValue* Find(std::string_view key) const = 0;
  /// The slot for key, created when absent, and noted as changed; the caller assigns it.
  virtual StoreValue& Slot(std::string_view key) = 0;
};

}  // namespace rs
