#pragma once
// Reads the members of a generator's recipe (levels, weapon shapes) with one error
// style: the first problem is kept as "<file>: <JSON pointer>: what was expected".
// Each read returns false once an error is kept; an absent optional member leaves
// its output as it was.
#include <string>

#include "platform/core/Json.h"
#include "platform/math/Math.h"

namespace rs {

class RecipeReader {
 public:
  explicit RecipeReader(std::string file) : file_(std::move(file)) {}

  /// Reads and parses a recipe file; false with "<file>: cannot be read" or "<file>: not valid JSON".
  static bool ReadFile(const std::string& file, Json& out, std::string& error);

  /// Keeps the first error; always false.
  bool Fail(const std::string& path, const std::string& what);
  const std::string& error() const { return error_; }

  /// The member `key` of the object `obj` at `path`; null when absent (an error if required).
  const Json* Member(const Json& obj, const std::string& key, const std::string& path, bool required = true);
  /// A number in [min, max].
  bool Number(const Json& obj, const std::string& key, const std::string& path, double min, double max, double& out,
              bool required = true);
  bool Number(const Json& obj, const std::string& key, const std::string& path, double min, double max, float& out,
              bool required = true);
  /// An integer in [min, max].
  bool Int(const Json& obj, const std::string& key, const std::string& path, int min, int max, int& out,
           bool required = true);
  /// A non-empty string.
  bool String(const Json& obj, const std::string& key, const std::string& path, std::string& out,
              bool required = true);
  /// A colour "#RRGGBB" (the value itself, or the member `key`), kept as its text.
  bool ColorText(const Json& v, const std::string& path, std::string& out);
  bool ColorMember(const Json& obj, const std::string& key, const std::string& path, std::string& out);
  /// [x, y, z], kept as JSON (optional).
  bool Vector3Member(const Json& obj, const std::string& key, const std::string& path, Json& out);
  /// [x, y, z]; `given` tells whether the member was there.
  bool Vec3(const Json& obj, const std::string& key, const std::string& path, Vector3& out, bool required = true,
            bool* given = nullptr);
  /// A direction (optional): "up", "down", "left", "right", "forward", "back" or [x, y, z]
  /// (not zero), normalised.
  bool Direction(const Json& obj, const std::string& key, const std::string& path, Vector3& out);

 private:
  std::string file_;
  std::string error_;
};

}  // namespace rs
