/*
 * Turns JSON recipe members into checked values. A typed read looks its member up through Member,
 * checks kind and range, and writes the output only when both hold. Failures go through Fail,
 * which stores one message in error_, so a caller can chain reads and look at error() afterwards.
 * Nothing here clears that message, so one reader serves one pass over a recipe.
 */
#include "core/RecipeReader.h"

#include <map>
#include <sstream>

#include "platform/core/TextFile.h"

namespace rs {
namespace {

std::string Short(double v) {
  // Default stream formatting drops trailing zeros: 0.5 prints as "0.5", where std::to_string
  // gives "0.500000".
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

bool RecipeReader::ReadFile(const std::string& file, Json& out, std::string& error) {
  std::string text;
  if (!ReadTextFile(file, text)) {
    error = file + ": cannot be read";
    return false;
  }
  // With exceptions turned off by the last argument, bad text yields a discarded value, tested
  // next. `out` is overwritten even then.
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    error = file + ": not valid JSON";
    return false;
  }
  return true;
}

bool RecipeReader::Fail(const std::string& path, const std::string& what) {
  if (error_.empty()) error_ = file_ + ": " + path + ": " + what;
  return false;
}

const Json* RecipeReader::Member(const Json& obj, const std::string& key, const std::string& path, bool required) {
  // A parent that is not an object is an error even for an optional member.
  if (!obj.is_object()) {
    Fail(path, "expected an object");
    return nullptr;
  }
  auto it = obj.find(key);
  if (it == obj.end()) {
    // The key is appended here, so callers pass the parent's path: "speed" missing under "/guns/0"
    // is reported at "/guns/0/speed".
    if (required) Fail(path + "/" + key, "missing");
    return nullptr;
  }
  // Points into `obj`, so it is valid only while `obj` lives unchanged.
  return &*it;
}

bool RecipeReader::Number(const Json& obj, const std::string& key, const std::string& path, double min, double max,
                          double& out, bool required) {
  const Json* v = Member(obj, key, path, required);
  // Null means either absent and optional, or an error kept by Member. The stored message tells
  // them apart, so an earlier failure also makes this false.
  if (!v) return error_.empty();
  if (!v->is_number() || v->get<double>() < min || v->get<double>() > max)
    return Fail(path + "/" + key, "expected a number from " + Short(min) + " to " + Short(max));
  out = v->get<double>();
  return true;
}

bool RecipeReader::Number(const Json& obj, const std::string& key, const std::string& path, double min, double max,
                          float& out, bool required) {
  double d = out;
  if (!Number(obj, key, path, min, max, d, required)) return false;
  // Only a member that is present is written, so an absent one leaves the float untouched. The
  // test also keeps the const operator[] from being used with a missing key.
  if (obj.contains(key)) out = obj[key].get<float>();
  return true;
}

bool RecipeReader::Int(const Json& obj, const std::string& key, const std::string& path, int min, int max, int& out,
                       bool required) {
  const Json* v = Member(obj, key, path, required);
  if (!v) return error_.empty();
  // The range is checked in 64 bits before narrowing: 4294967297 is refused instead of being cut
  // to 1. 3.0 is refused too, since JSON parsing stores it as floating point.
  if (!v->is_number_integer() || v->get<int64_t>() < min || v->get<int64_t>() > max)
    return Fail(path + "/" + key, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
  out = v->get<int>();
  return true;
}

bool RecipeReader::String(const Json& obj, const std::string& key, const std::string& path, std::string& out,
                          bool required) {
  const Json* v = Member(obj, key, path, required);
  if (!v) return error_.empty();
  if (!v->is_string() || v->get<std::string>().empty()) return Fail(path + "/" + key, "expected a name");
  out = v->get<std::string>();
  return true;
}

bool RecipeReader::ColorText(const Json& v, const std::string& path, std::string& out) {
  Color c;
  if (!v.is_string() || !Color::FromHex(v.get<std::string>().c_str(), c))
    return Fail(path, "expected a colour \"#RRGGBB\"");
  out = v.get<std::string>();
  return true;
}

bool RecipeReader::ColorMember(const Json& obj, const std::string& key, const std::string& path, std::string& out) {
  const Json* v = Member(obj, key, path);
  // The member is required here, so on null Member has already kept the error.
  return v && ColorText(*v, path + "/" + key, out);
}

bool RecipeReader::Vector3Member(const Json& obj, const std::string& key, const std::string& path, Json& out) {
  const Json* v = Member(obj, key, path, false);
  if (!v) return error_.empty();
  // The size test must precede the indexing, which needs three elements to exist.
  if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number())
    return Fail(path + "/" + key, "expected [x, y, z]");
  out = *v;
  return true;
}

bool RecipeReader::Vec3(const Json& obj, const std::string& key, const std::string& path, Vector3& out, bool required,
                        bool* given) {
  const Json* v = Member(obj, key, path, required);
  // Set before the shape is checked, so a malformed member still counts as given.
  if (given) *given = v != nullptr;
  if (!v) return error_.empty();
  Json array;
  // Vector3Member treats the member as optional, so absence had to be settled above; from here the
  // array has three numbers.
  if (!Vector3Member(obj, key, path, array)) return false;
  out = {array[0].get<float>(), array[1].get<float>(), array[2].get<float>()};
  return true;
}

bool RecipeReader::Direction(const Json& obj, const std::string& key, const std::string& path, Vector3& out) {
  const Json* v = Member(obj, key, path, false);
  if (!v) return error_.empty();
  static const std::map<std::string, Vector3> named = {{"up", Vector3::up()},      {"down", Vector3::down()},
                                                       {"left", Vector3::left()},  {"right", Vector3::right()},
                                                       {"forward", Vector3::forward()}, {"back", Vector3::back()}};
  if (v->is_string()) {
    auto it = named.find(v->get<std::string>());
    if (it == named.end()) return Fail(path + "/" + key, "expected up, down, left, right, forward, back or [x, y, z]");
    out = it->second;
    return true;
  }
  Vector3 d;
  if (!Vec3(obj, key, path, d)) return false;
  // Tested before normalising, because a vector of almost no length has no usable direction. [0,
  // 0, 2] passes and becomes [0, 0, 1].
  if (d.Magnitude() < 1e-4f) return Fail(path + "/" + key, "expected a direction, not [0, 0, 0]");
  out = d.Normalized();
  return true;
}

}  // namespace rs
