#pragma once
// Where a value sits inside a JSON document while a loader walks it: a stack of
// member names and array indices, rendered as a JSON pointer
// ("/objects/2/components/0/fields/speed") only when an error needs it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class JsonPath {
 public:
  JsonPath() = default;
  /// Starts below an already rendered pointer ("/objects/3").
  explicit JsonPath(std::string_view prefix) : prefix_(prefix) {}

  /// Starts again below `prefix`, keeping the memory already taken (a loader that
  /// reads many values in a row makes no allocation for each).
  void Reset(std::string_view prefix) {
    prefix_.assign(prefix);
    steps_.clear();
  }

  /// Steps into a member; `key` must outlive the step (names in the document or the field lists).
  void Push(std::string_view key) { steps_.push_back({key, 0, false}); }
  /// Steps into an array element.
  void Push(size_t index) { steps_.push_back({{}, index, true}); }
  void Pop() { steps_.pop_back(); }

  /// True at the top of the document (no prefix, no steps).
  bool empty() const { return prefix_.empty() && steps_.empty(); }
  /// The pointer, "/" for the top of the document. Names with '~' or '/' are escaped as in RFC 6901.
  std::string ToString() const;

  /// Pushes on construction and pops on destruction.
  class Scope {
   public:
    Scope(JsonPath& path, std::string_view key) : path_(path) { path_.Push(key); }
    Scope(JsonPath& path, size_t index) : path_(path) { path_.Push(index); }
    ~Scope() { path_.Pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    JsonPath& path_;
  };

 private:
  struct Step {
    std::string_view key;
    size_t index;
    bool isIndex;
  };
  std::string prefix_;
  std::vector<Step> steps_;
};

}  // namespace rs
