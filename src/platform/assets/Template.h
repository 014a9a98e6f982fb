#pragma once
// A parsed and checked object-tree file: a template (prefabs/*.json, Levels/*.json:
// one root object) or a scene (scenes/*.json: a list of root objects). A Template
// is immutable and shared; instances are made from it by Assets::Instantiate and
// the scene loader. Everything a file could get wrong is found when it is
// compiled, before any object is built.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "platform/math/Math.h"

namespace rs {

struct ComponentType;

class Template {
 public:
  enum class Kind { Template, Scene };

  /// A component of an object as the file gives it.
  struct ComponentEntry {
    const ComponentType* type = nullptr;
    bool enabled = true;
    const Json* fields = nullptr;  // the "fields" object, or nullptr
    size_t index = 0;              // position in the object's "components"
  };
  /// Changes an instance makes to its template's objects.
  struct Override {
    std::string path;                    // from the instance's root; empty: the root itself
    const ComponentType* type = nullptr;  // the component whose fields change, or nullptr
    int index = 0;                       // which one of that type on the object
    const Json* fields = nullptr;
    std::optional<bool> active;
    std::optional<bool> enabled;         // the component's enabled flag
    std::optional<Vector3> position;     // the object's local pose
    std::optional<Vector3> rotation;     // Euler degrees
    std::optional<Vector3> scale;
    size_t at = 0;                       // position in "overrides"
  };
  /// One object of the file. For a template instance the name, pose and flags
  /// replace the template root's, and components and children are added after its own.
  struct Node {
    std::string name;
    std::string jsonPath;  // "/objects/2/children/0", for messages
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position;
    std::optional<Vector3> rotation;  // Euler degrees
    std::optional<Vector3> scale;
    std::vector<ComponentEntry> components;
    std::vector<Node> children;
    std::shared_ptr<const Template> instanceOf;  // set for a template instance
    std::vector<Override> overrides;
  };

  /// Parses JSON text; false with `error` ("<file>: not valid JSON: ...") when it is not JSON.
  static bool Parse(const std::string& file, std::string_view text, Json& out, std::string& error);
  /// Compiles a parsed file: its structure, component types, nested templates, field
  /// values and references. nullptr with the one error line in `error` when anything
  /// does not fit. Safe to call on a background thread.
  static std::shared_ptr<const Template> Compile(Kind kind, std::string assetPath, std::string file, Json doc,
                                                 std::string& error);

  Kind kind() const { return kind_; }
  /// "prefabs/Stickman", "scenes/Game".
  const std::string& assetPath() const { return assetPath_; }
  /// The file it was read from.
  const std::string& file() const { return file_; }
  /// Root objects: exactly one for a template.
  const std::vector<Node>& roots() const { return roots_; }
  /// The root object's name (a template's; a scene's first root).
  const std::string& name() const { return roots_.front().name; }
  /// Objects one build makes, nested templates included.
  size_t objectCount() const { return objectCount_; }

 private:
  friend class TemplateCompiler;
  Template() = default;

  Kind kind_ = Kind::Template;
  std::string assetPath_;
  std::string file_;
  Json doc_;  // the nodes point into it
  std::vector<Node> roots_;
  size_t objectCount_ = 0;
};

}  // namespace rs
