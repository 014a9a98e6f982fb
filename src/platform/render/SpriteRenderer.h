#pragma once
// A sprite of the atlas (SpriteAtlas) drawn as a flat quad in the world:
// centred on its object, in the object's local x-y plane with the picture's top
// along local +y, its face towards local -z (seen upright by a camera behind it
// looking along +z, as the track camera looks). `size` is its width and height
// in world units, times the object's scale; `color` tints it. Unlit, fogged,
// blended by alpha and sorted back to front with the other transparent objects;
// seen from behind it shows mirrored. To face the viewer, turn its object (a
// billboard copies the camera's rotation). Disabling the component hides it.
//
// In files "sprite" is an atlas sprite's exact name (checked when the file is
// read) or "" for none.
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/render/EnabledList.h"
#include "platform/scene/Component.h"

namespace rs {

struct Sprite;

/// A field naming a sprite of the atlas; "" for none.
struct SpriteName {
  std::string value;
};

template <>
struct FieldCodec<SpriteName> {
  static bool Read(const Json& j, SpriteName& out, FieldReader& r);
  static void Write(const SpriteName& v, Json& out, FieldWriter&) { out = v.value; }
  static void Copy(const SpriteName& s, SpriteName& d, FieldCopier&) { d = s; }
};

class SpriteRenderer : public Component {
 public:
  static void DeclareFields(FieldList<SpriteRenderer>& f);

  Color color = Color::white();  ///< tint; alpha blends, 0 hides it
  Vector2 size{1, 1};            ///< width and height in world units

  /// The sprite's name ("" for none).
  const std::string& sprite() const { return sprite_.value; }
  /// Shows another sprite of the atlas ("" for none). False, with an error
  /// logged, when the atlas has no such sprite (the renderer is unchanged).
  bool SetSprite(std::string_view name);
  /// The sprite drawn, or null for none.
  const Sprite* activeSprite();

  /// Every enabled sprite renderer on an active object, of every world.
  static const std::vector<SpriteRenderer*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;

 private:
  SpriteName sprite_{"Square"};
  std::string resolvedName_;
  const Sprite* resolved_ = nullptr;
  bool resolvedOnce_ = false;
  friend class EnabledList<SpriteRenderer>;
  int enabledSlot_ = -1;
};

}  // namespace rs
