/*
 * Holds the codecs whose parsing is too long for the header, and the helpers they share. A Read
 * tests the JSON's shape, converts it and stores the result; on a mismatch it reports through the
 * FieldReader and returns false, which callers pass straight up. JsonPath scopes opened around
 * members and elements make the error name the exact place. The Write functions produce forms that
 * the matching Read accepts, including infinite tangents, which JSON numbers cannot express.
 */
#include "platform/assets/Fields.h"

#include <limits>
#include <string>
#include <vector>

namespace rs {

namespace detail {

bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, int& count, FieldReader& r,
                std::string_view expected) {
  // The size is tested before anything is stored, because `out` is a caller's buffer with room for
  // just maxCount floats.
  const bool sized = j.is_array() && static_cast<int>(j.size()) >= minCount && static_cast<int>(j.size()) <= maxCount;
  if (!sized) return r.Expected(expected, j);
  count = static_cast<int>(j.size());
  for (int i = 0; i < count; ++i) {
    const Json& v = j[static_cast<size_t>(i)];
    if (!v.is_number()) return r.Expected(expected, j);
    const double d = v.get<double>();
    out[i] = static_cast<float>(d);
    // Tested after narrowing: 1e39 is finite as a double but infinite as a float. The error shows
    // the whole array, and `out` may be partly filled by then, so callers must drop it on failure.
    if (!std::isfinite(out[i])) return r.Expected(std::string(expected) + " within the range of a float", j);
  }
  return true;
}

Json WriteFloats(const float* values, int n) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i) out.push_back(JsonRecord::Float(values[i]));
  return out;
}

bool ReadComponentPath(const Json& j, std::string_view& path, int& index, FieldReader& r,
                       const std::string& typeName) {
  const std::string expected = "the path of an object in this file with a " + typeName +
                               " (\"Root/Child\", or {\"path\": ..., \"index\": n}) or null";
  if (j.is_string()) {
    // The view points into the string held by `j`, so it must not be used after `j` is changed or
    // destroyed.
    path = j.get_ref<const std::string&>();
    index = 0;
    return true;
  }
  if (!j.is_object()) return r.Expected(expected, j);
  bool hasPath = false;
  index = 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    JsonPath::Scope at(r.path(), it.key());
    if (it.key() == "path") {
      if (!it.value().is_string()) return r.Expected("the path of an object in this file", it.value());
      path = it.value().get_ref<const std::string&>();
      hasPath = true;
    } else if (it.key() == "index") {
      const Json& v = it.value();
      // Integers of 2^63 and above turn negative as int64_t and so fail the lower bound; the upper
      // bound keeps the later conversion to int exact.
      if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000)
        return r.Expected("a component index from 0", v);
      index = v.get<int>();
    } else {
      return r.Fail("unknown member \"" + it.key() + "\" of a component reference; its members are path, index");
    }
  }
  if (!hasPath) return r.Fail("a component reference needs a \"path\"");
  return true;
}

}  // namespace detail

bool FieldCodec<Color>::Read(const Json& j, Color& out, FieldReader& r) {
  constexpr std::string_view expected = "a colour [r, g, b, a] (0..1) or \"#RRGGBB[AA]\"";
  if (j.is_string()) {
    if (Color::FromHex(j.get_ref<const std::string&>().c_str(), out)) return true;
    return r.Expected(expected, j);
  }
  // Alpha starts at 1 and is overwritten only by a fourth number, so [1, 0, 0] gives an opaque
  // red.
  float v[4] = {0, 0, 0, 1};
  int n = 0;
  if (!detail::ReadFloats(j, v, 3, 4, n, r, expected)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

namespace {

constexpr std::string_view kCurveExpected =
    "a curve: an array of keys {\"time\": t, \"value\": v, \"inTangent\": a, \"outTangent\": b}";
constexpr std::string_view kKeyExpected =
    "a curve key {\"time\": t, \"value\": v} (the tangents \"inTangent\" and \"outTangent\" are optional)";

// A finite number that fits a float.
bool ReadKeyNumber(const Json& v, float& out, FieldReader& r) {
  if (!v.is_number()) return r.Expected("a number", v);
  out = static_cast<float>(v.get<double>());
  if (!std::isfinite(out)) return r.Expected("a number within the range of a float", v);
  return true;
}

// A number, or "Infinity" / "-Infinity" (a step).
bool ReadTangent(const Json& v, float& out, FieldReader& r) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "Infinity" || s == "-Infinity") {
      out = s[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
      return true;
    }
  } else if (v.is_number()) {
    return ReadKeyNumber(v, out, r);
  }
  // Reached by a string other than the two infinities as well as by values of any other type.
  return r.Expected("a slope: a number, or \"Infinity\" or \"-Infinity\" for a step", v);
}

Json WriteTangent(float t) {
  // JSON has no number for infinity, so a step is written as the string that ReadTangent turns
  // back into it.
  if (std::isinf(t)) return t < 0 ? "-Infinity" : "Infinity";
  return JsonRecord::Float(t);
}

}  // namespace

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& out, FieldReader& r) {
  if (!j.is_array()) return r.Expected(kCurveExpected, j);
  std::vector<Keyframe> keys;
  keys.reserve(j.size());
  // Points into `j`, which outlives the loop. Times are compared as floats, so 1 followed by
  // 1.00000001 is rejected as equal; quoting the file's own text shows the user the number
  // actually written.
  const Json* previousTime = nullptr;  // as the file writes it, for the message
  for (size_t i = 0; i < j.size(); ++i) {
    JsonPath::Scope at(r.path(), i);
    const Json& k = j[i];
    if (!k.is_object()) return r.Expected(kKeyExpected, k);
    Keyframe key;
    bool hasTime = false, hasValue = false;
    for (auto it = k.begin(); it != k.end(); ++it) {
      JsonPath::Scope member(r.path(), it.key());
      const std::string& name = it.key();
      if (name == "time") {
        if (!ReadKeyNumber(it.value(), key.time, r)) return false;
        // Keys go forward in time; a step is drawn with an infinite tangent, not two keys at one time.
        if (!keys.empty() && !(key.time > keys.back().time))
          return r.Expected("a time after " + previousTime->dump() +
                                " (the keys of a curve go in increasing time)",
                            it.value());
        hasTime = true;
        previousTime = &it.value();
      } else if (name == "value") {
        if (!ReadKeyNumber(it.value(), key.value, r)) return false;
        hasValue = true;
      } else if (name == "inTangent") {
        if (!ReadTangent(it.value(), key.inTangent, r)) return false;
      } else if (name == "outTangent") {
        if (!ReadTangent(it.value(), key.outTangent, r)) return false;
      } else {
        return r.Fail("unknown member \"" + name + "\" of a curve key; its members are time, value, inTangent, outTangent");
      }
    }
    // Only time and value are required; a tangent that is left out keeps the default of Keyframe.
    if (!hasTime) return r.Fail("a curve key needs a \"time\"");
    if (!hasValue) return r.Fail("a curve key needs a \"value\"");
    keys.push_back(key);
  }
  // Assigned only once all keys have passed, so a failed read leaves the caller's curve as it was.
  out = AnimationCurve(std::move(keys));
  return true;
}

void FieldCodec<AnimationCurve>::Write(const AnimationCurve& c, Json& out, FieldWriter&) {
  out = Json::array();
  for (const Keyframe& k : c.keys()) {
    Json key = Json::object();
    key["time"] = JsonRecord::Float(k.time);
    key["value"] = JsonRecord::Float(k.value);
    key["inTangent"] = WriteTangent(k.inTangent);
    key["outTangent"] = WriteTangent(k.outTangent);
    out.push_back(std::move(key));
  }
}

bool FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, FieldReader& r) {
  // A negative number is not unsigned and 4294967296 exceeds 32 bits; both fall through to the
  // array test and get the error there.
  if (j.is_number_unsigned() && j.get<uint64_t>() <= 0xFFFFFFFFu) {
    out = static_cast<uint32_t>(j.get<uint64_t>());
    return true;
  }
  if (!j.is_array())
    return r.Expected("a layer mask: a list of layer names or numbers ([\"Obstacle\", 12]), or its bits as a number "
                      "0..4294967295",
                      j);
  uint32_t bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    JsonPath::Scope at(r.path(), i);
    const Json& v = j[i];
    const int layer = Layers::FromJson(v);
    if (layer < 0) return r.Expected(Layers::ExpectedInFiles(), v);
    // Layers 0 and 12 give 1 | 4096 = 4097. Naming a layer twice changes nothing, and an empty
    // list yields an empty mask.
    bits |= 1u << layer;
  }
  out = bits;
  return true;
}

// Names are collected aside and stored only at the end, because one unnamed layer switches the
// whole mask to its number: with layers 0 and 12 set and 12 unnamed, the result is 4097, not a
// mixed list. An empty mask is written as [], which Read turns back into 0.
void FieldCodec<LayerMask>::Write(LayerMask m, Json& out, FieldWriter&) {
  Json names = Json::array();
  for (int l = 0; l < Layers::kCount; ++l) {
    if (!m.Contains(l)) continue;
    std::string name = Layers::LayerToName(l);
    if (name.empty()) {
      out = m.value;  // a layer without a name: the bits
      return;
    }
    names.push_back(std::move(name));
  }
  out = std::move(names);
}

}  // namespace rs
