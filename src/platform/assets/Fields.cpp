#include "platform/assets/Fields.h"

namespace rs {

namespace detail {

bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, int& count, FieldReader& r,
                std::string_view expected) {
  const bool sized = j.is_array() && static_cast<int>(j.size()) >= minCount && static_cast<int>(j.size()) <= maxCount;
  if (!sized) return r.Expected(expected, j);
  count = static_cast<int>(j.size());
  for (int i = 0; i < count; ++i) {
    const Json& v = j[static_cast<size_t>(i)];
    if (!v.is_number()) return r.Expected(expected, j);
    const double d = v.get<double>();
    out[i] = static_cast<float>(d);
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
  float v[4] = {0, 0, 0, 1};
  int n = 0;
  if (!detail::ReadFloats(j, v, 3, 4, n, r, expected)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace rs
