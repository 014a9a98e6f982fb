/*
 * Turns what goes wrong while a field value is read into one line of text, and makes the checks
 * that need more than the JSON itself. Failures end in Fail, whose false result a caller can
 * return directly to stop reading. References are handed to the ReferenceScope, whose reason
 * becomes part of the message.
 */
#include "platform/assets/FieldReader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/assets/Assets.h"

namespace rs {

namespace detail {
std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the pointer must release it with free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  const std::string full = status == 0 && raw ? raw.get() : type.name();
  // Messages name classes as files do: without their namespaces ("rs::test::Waypoint" is "Waypoint").
  std::string name;
  // Where the current identifier starts in `name`; a "::" cuts back to here. For
  // "std::vector<rs::Gun>", "std" is dropped, '<' moves the start to 7, and "rs" is cut from
  // there, leaving "vector<Gun>".
  size_t wordStart = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      name.resize(wordStart);
      ++i;
      continue;
    }
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) wordStart = name.size() + 1;
    name += c;
  }
  return name;
}
}  // namespace detail

std::string DescribeJson(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      // A string of 41 bytes is cut to 37 plus three dots, so the text stays within 40 before
      // quoting.
      if (s.size() <= 40) return "the string " + Quoted(s);
      return "the string " + Quoted(s.substr(0, 37) + "...");
    }
    case Json::value_t::array:
      return v.empty() ? "an empty array" : "an array of " + std::to_string(v.size());
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + v.dump();
    default: return "a value of another kind";
  }
}

bool FieldReader::Fail(std::string_view what) {
  // The path is rendered at once, while the scopes opened by the calling codecs still describe the
  // failing place.
  if (error_.empty()) error_ = file_ + ": " + path_.ToString() + ": " + std::string(what);
  return false;
}

bool FieldReader::Expected(std::string_view expected, const Json& got) {
  return Fail("expected " + std::string(expected) + ", got " + DescribeJson(got));
}

bool FieldReader::FindObject(std::string_view refPath, GameObject*& out) {
  out = nullptr;
  if (!refs_) return Fail("a reference to an object cannot be used here");
  std::string why;
  if (!refs_->FindObject(refPath, out, why)) return Fail("reference \"" + std::string(refPath) + "\": " + why);
  return true;
}

bool FieldReader::FindComponent(std::string_view refPath, int index, const ComponentMatcher& matcher,
                                Component*& out) {
  out = nullptr;
  if (!refs_) return Fail("a reference to a component cannot be used here");
  std::string why;
  if (!refs_->FindComponent(refPath, index, matcher, out, why))
    return Fail("reference \"" + std::string(refPath) + "\": " + why);
  return true;
}

bool FieldReader::CheckTemplatePath(std::string_view assetPath) {
  if (!Assets::IsAssetPath(assetPath))
    return Fail(Quoted(assetPath) +
                " is not an asset path: names under assets/ separated by '/', without \".json\", \".\" or \"..\"");
  if (!checking_) return true;
  // With an error code the file test does not throw; a path that cannot be examined counts as no
  // template.
  std::error_code ec;
  const std::string file = Assets::FileOf(assetPath);
  if (!std::filesystem::is_regular_file(file, ec))
    return Fail("no template " + Quoted(assetPath) + " (there is no file " + file + ")");
  return true;
}

}  // namespace rs
