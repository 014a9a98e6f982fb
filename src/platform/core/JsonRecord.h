#pragma once
// Plain records stored as compact JSON text. A record type provides
//   void to_json(nlohmann::ordered_json&, const T&)  and  void from_json(const nlohmann::ordered_json&, T&),
// usually through RUNSHOT_JSON_RECORD(Type, member, ...) below; members come out in
// the order to_json writes them, without whitespace:
//   {"weaponFlags":[0,1,0],"isSkinUnlockedFlags":[0,1,0]}
// (nlohmann's own NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE only serves the sorted nlohmann::json.)
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rs {

class JsonRecord {
 public:
  /// The record as compact JSON text.
  template <class T>
  static std::string ToText(const T& record) {
    nlohmann::ordered_json j = record;
    // Replace, not throw, should a string member hold bytes that are not UTF-8.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  /// Parses text into out. False (out unspecified, error set when given) when the
  /// text is not JSON or does not have the record's shape. Never throws.
  template <class T>
  static bool FromText(std::string_view text, T& out, std::string* error = nullptr) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
      if (error) *error = "not valid JSON";
      return false;
    }
    try {
      j.get_to(out);
    } catch (const nlohmann::ordered_json::exception& e) {
      if (error) *error = e.what();
      return false;
    }
    return true;
  }

  /// A float as the JSON number of its shortest decimal form, so that 0.1f is
  /// written "0.1" rather than "0.10000000149011612"; it reads back as the same float.
  static double Float(float value);

  /// A member as RUNSHOT_JSON_RECORD writes it: floats through Float, the rest as they are.
  template <class T>
  static const T& Member(const T& value) { return value; }
  static double Member(float value) { return Float(value); }
};

}  // namespace rs

/// Declares to_json/from_json for a plain record, members in the order given (put
/// it next to the type, in its namespace). Reading needs every member present.
#define RUNSHOT_JSON_RECORD(Type, ...)                                                            \
  inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(RUNSHOT_JSON_RECORD_TO, __VA_ARGS__))              \
  }                                                                                             \
  inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))                  \
  }
#define RUNSHOT_JSON_RECORD_TO(member) \
  nlohmann_json_j[#member] = ::rs::JsonRecord::Member(nlohmann_json_t.member);
