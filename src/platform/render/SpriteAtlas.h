#pragma once
// The game's sprites, drawn by code into one texture when first needed: shapes
// with anti-aliased edges (signed distances), so no image files ship.
//
// Shapes (white, tinted by the image's colour):
//   "Circle", "Ring", "Square", "Gradient" (opaque at the top, clear at the bottom),
//   "RoundedPanel" (9-slice, 48-pixel borders), "Pill" (9-slice button with a
//   darker lower lip, 64-pixel borders).
// Icons, white (tinted): "Gear", "Play", "Lock", "Sound", "SoundOff", "Vibration",
//   "VibrationOff", "Hand" (pointing finger, grey outline), "Arrow" (points right),
//   "Check", "Cross", "Gun".
// Icons in their own colours: "Money" (gold coin), "Star", "Gift", "Video"
//   (rewarded-video badge), "Heart"; "ButtonGreen" and "ButtonGrey" (square
//   button faces on a darker lip, 9-slice, 48-pixel borders: a setting on / off).
// Weapon pictures, white with light grey shading (side views, muzzle right, 400 × 176):
//   "Weapon" + the weapon's template name, for every weapon of the ladder:
//   "WeaponPistol", "WeaponRevolver", "WeaponUzi", … "WeaponMinigun".
// Inline sprites of rich text (<sprite=N>): 0 Money, 1 Video, 2 Star, 3 Heart,
//   4 Gift, 5 Lock, 6 Check, 7 Cross, 8 Play, 9 Gun, 10 Gear, 11 Arrow, 12 Hand,
//   13 Sound, 14 SoundOff, 15 Vibration, 16 VibrationOff.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace rs {

/// A sprite: a pixel rectangle of the atlas and its 9-slice borders.
struct Sprite {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  ///< pixels, bottom-left origin
  Vector4 border;                           ///< left, bottom, right, top in pixels (9-slice)
  Vector2 uvMin, uvMax;
  Vector2 size() const { return {float(width), float(height)}; }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

class SpriteAtlas {
 public:
  /// The game's atlas, drawn on first use.
  static SpriteAtlas& Default();

  /// A sprite by its exact name, or nullptr.
  const Sprite* Find(std::string_view name) const;
  /// The sprite of a rich-text <sprite=N>, or nullptr when N is out of range.
  const Sprite* Inline(int index) const;
  /// Names of the inline sprites, in index order.
  static std::span<const char* const> InlineNames();
  /// True when the atlas has a sprite of that exact name (known without drawing it).
  static bool Has(std::string_view name);
  /// Names of every sprite, in the order drawn (known without drawing the atlas).
  static std::vector<std::string_view> Names();
  /// Every sprite, in the order drawn.
  const std::vector<Sprite>& sprites() const { return sprites_; }
  const Texture& texture() const { return *texture_; }
  /// A point of plain white (for untextured rectangles in the same draw calls).
  Vector2 whiteUv() const { return whiteUv_; }

  SpriteAtlas();

 private:
  std::unique_ptr<Texture> texture_;
  std::vector<Sprite> sprites_;
  std::vector<int> inline_;
  Vector2 whiteUv_;
};

}  // namespace rs
