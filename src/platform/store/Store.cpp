#include "platform/store/Store.h"

#include "platform/core/BitCast.h"

namespace rs {

const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
  }
  return "?";
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t def) const {
  const StoreValue* v = Find(key);
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : def;
}

// Writing the value a key already holds changes nothing: game code that sets
// the same value every frame must not cause a commit every frame.
void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  if (const StoreValue* v = Find(key)) {
    if (const int32_t* i = std::get_if<int32_t>(v); i && *i == value) return;
  }
  StoreValue& slot = Slot(key);
  if (int32_t* i = std::get_if<int32_t>(&slot)) *i = value;
  else slot.emplace<int32_t>(value);
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  const StoreValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  // Compared bit for bit, so that 0 -> -0 and NaN writes are not lost.
  if (const StoreValue* v = Find(key)) {
    if (const float* f = std::get_if<float>(v);
        f && BitCast<uint32_t>(*f) == BitCast<uint32_t>(value)) {
      return;
    }
  }
  StoreValue& slot = Slot(key);
  if (float* f = std::get_if<float>(&slot)) *f = value;
  else slot.emplace<float>(value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
  const StoreValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (const StoreValue* v = Find(key)) {
    if (const std::string* s = std::get_if<std::string>(v); s && *s == value) return;
  }
  StoreValue& slot = Slot(key);
  // Assigning into the held string reuses its buffer.
  if (std::string* s = std::get_if<std::string>(&slot)) s->assign(value);
  else slot.emplace<std::string>(value);
}

std::optional<StoreValue> KeyValueStore::GetEntry(std::string_view key) const {
  const StoreValue* v = Find(key);
  if (!v) return std::nullopt;
  return *v;
}

}  // namespace rs
