#include "gun/WeaponGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/LevelGenerator.h"
#include "core/RecipeReader.h"
#include "platform/math/Math.h"
#include "platform/render/StickmanRig.h"

namespace rs {
namespace {

constexpr int kTierCount = 15;
constexpr float kRoadHalfWidth = 2.5f;

// ---------------------------------------------------------------- poses

// A pose: local rotations (Euler degrees) of the bones that leave the rest pose.
struct BoneTurn {
  int bone;
  Vector3 euler;
};
struct Pose {
  const char* name;
  std::vector<BoneTurn> turns;
};

enum Bone { kHips, kSpine, kHead, kUpperArmL, kLowerArmL, kUpperArmR, kLowerArmR, kUpperLegL, kLowerLegL, kUpperLegR, kLowerLegR };

// "stretch": lying straight, arms stretched past the head, legs together: a rod.
// "curl": knees pulled up to the chest and hugged: a ball, for blocks.
// "crouch": squatting with the arms held forward: a squat box, for grips and butts.
// "star": arms and legs spread: a flat cross, for discs and wide ends.
const std::vector<Pose>& Poses() {
  static const std::vector<Pose> poses = {
      {"stretch",
       {{kUpperArmL, {180, 0, 0}}, {kUpperArmR, {180, 0, 0}}}},
      {"curl",
       {{kSpine, {40, 0, 0}},
        {kHead, {-25, 0, 0}},
        {kUpperArmL, {-70, 0, 10}},
        {kLowerArmL, {-60, 0, 0}},
        {kUpperArmR, {-70, 0, -10}},
        {kLowerArmR, {-60, 0, 0}},
        {kUpperLegL, {-125, 0, 0}},
        {kLowerLegL, {145, 0, 0}},
        {kUpperLegR, {-125, 0, 0}},
        {kLowerLegR, {145, 0, 0}}}},
      {"crouch",
       {{kSpine, {20, 0, 0}},
        {kUpperArmL, {-95, 0, 0}},
        {kUpperArmR, {-95, 0, 0}},
        {kUpperLegL, {-95, 0, 0}},
        {kLowerLegL, {100, 0, 0}},
        {kUpperLegR, {-95, 0, 0}},
        {kLowerLegR, {100, 0, 0}}}},
      {"star",
       {{kUpperArmL, {0, 0, -135}}, {kUpperArmR, {0, 0, 135}}, {kUpperLegL, {0, 0, -30}}, {kUpperLegR, {0, 0, 30}}}},
  };
  return poses;
}

const Pose* FindPose(const std::string& name) {
  for (const Pose& p : Poses())
    if (name == p.name) return &p;
  return nullptr;
}

struct Box3 {
  Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  void Add(Vector3 p, float pad = 0) {
    min = {std::min(min.x, p.x - pad), std::min(min.y, p.y - pad), std::min(min.z, p.z - pad)};
    max = {std::max(max.x, p.x + pad), std::max(max.y, p.y + pad), std::max(max.z, p.z + pad)};
  }
  void Add(const Box3& b) {
    Add(b.min);
    Add(b.max);
  }
  Vector3 Centre() const { return (min + max) * 0.5f; }
  Vector3 Size() const { return max - min; }
};

// Where the figure's solids reach in the model's space, for a pose: joints, limb
// ends and the head, each padded by its thickness.
Box3 PoseBounds(const Pose& pose) {
  std::array<Quaternion, StickmanRig::kBoneCount> rot;
  std::array<Vector3, StickmanRig::kBoneCount> pos;
  Box3 box;
  for (int b = 0; b < StickmanRig::kBoneCount; ++b) {
    Quaternion local = Quaternion::identity();
    for (const BoneTurn& t : pose.turns)
      if (t.bone == b) local = Quaternion::Euler(t.euler);
    const int parent = StickmanRig::Parent(b);
    if (parent < 0) {
      pos[b] = StickmanRig::RestPosition(b);
      rot[b] = local;
    } else {
      pos[b] = pos[parent] + rot[parent] * StickmanRig::RestPosition(b);
      rot[b] = rot[parent] * local;
    }
    box.Add(pos[b], 0.12f);
  }
  box.Add(pos[kHead] + rot[kHead] * Vector3(0, 0.195f, 0), 0.215f);
  for (int lower : {kLowerArmL, kLowerArmR}) box.Add(pos[lower] + rot[lower] * Vector3(0, -0.30f, 0), 0.07f);
  for (int lower : {kLowerLegL, kLowerLegR}) box.Add(pos[lower] + rot[lower] * Vector3(0, -0.40f, 0), 0.085f);
  return box;
}

// The box a rotated, scaled model box covers.
Box3 Transformed(const Box3& b, Vector3 at, Quaternion r, float s) {
  Box3 out;
  for (int i = 0; i < 8; ++i) {
    Vector3 c{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
    out.Add(at + r * (c * s));
  }
  return out;
}

// ---------------------------------------------------------------- the plan of a tier

struct Figure {
  Vector3 position;  // of the dummy's root, in its part's space
  Quaternion rotation;
  float scale = 1;
  const Pose* pose = nullptr;
  std::string color, colorKey;  // the colour and its name among the tier's colours
  int pass = 0, segment = 0, index = 0;
  Box3 bounds;  // in the gun parts' space
};

struct Part {
  std::string name;
  Vector3 pivot;
  std::vector<Figure> figures;
};

// A weapon's skin: the same figures in other colours, with a pattern of its own.
struct Skin {
  std::string gunName;
  std::map<std::string, std::string> colors;  // a new colour for each of the tier's
  std::string pattern = "plain";              // which slots take the accent
  std::string accent;
};

struct Tier {
  std::string name, gunName;  // the weapon type, and its shown name
  std::string root;           // the template's file and root name: the type, or <type>Skin
  int capacity = 0, damage = 1;
  float fireInterval = 0.5f, range = 15;
  float height = 1.5f;
  std::vector<Part> parts;
  Vector3 firingPoint, casingPoint;
  bool haveFiringPoint = false, haveCasingPoint = false;
  Box3 bounds;
  std::string bullet = "prefabs/Bullet";
  int blastIndex = 3;
  Vector3 spin{0, 0, 90};           // the spinning part's degrees a second at rest
  std::vector<std::string> paints;  // the paintball gun's colours
  Skin skin;
};

// What each weapon type moves and carries, besides what every gun has. The tier's
// name is its type.
struct TypeNeeds {
  const char* type;
  bool topPart;           // "_topPart": the part TopPart
  bool casing;            // "_bulletCasingPoint": CasingPoint
  const char* middlePart; // "_middlePart": a drum or cylinder
  bool magazine;          // "_magazinePart": the part Magazine
  const char* spinning;   // the part with the "constantRotator"
  bool flame;             // "flameEffect": a flame at the muzzle
  bool paints;            // "_colors"
};
const std::vector<TypeNeeds>& Types() {
  static const std::vector<TypeNeeds> types = {
      {"Pistol", true, true, nullptr, false, nullptr, false, false},
      {"Revolver", true, true, "Cylinder", false, nullptr, false, false},
      {"Uzi", true, true, nullptr, false, nullptr, false, false},
      {"Shotgun", true, true, nullptr, false, nullptr, false, false},
      {"Taser", false, false, nullptr, false, nullptr, false, false},
      {"AssaultRifle", true, true, nullptr, false, nullptr, false, false},
      {"PaintballGun", false, false, nullptr, true, nullptr, false, true},
      {"Sniper", true, true, nullptr, false, nullptr, false, false},
      {"LMG", true, true, nullptr, false, nullptr, false, false},
      {"FlameThrower", false, false, nullptr, false, nullptr, true, false},
      {"GrenadeLauncher", false, false, "Drum", false, nullptr, false, false},
      {"LazerGun", true, false, nullptr, false, "BarrelRotator", false, false},
      {"HaloGun", false, false, nullptr, false, "Drum", false, false},
      {"RocketLauncher", false, false, nullptr, false, nullptr, false, false},
      {"Minigun", false, true, nullptr, false, "BarrelRotator", false, false},
  };
  return types;
}
// Generate refuses a tier not named as the ladder names it, so every tier has its entry.
const TypeNeeds& NeedsOf(const std::string& type) {
  for (const TypeNeeds& t : Types())
    if (type == t.type) return t;
  return Types().front();
}

// Lying figures turn their fronts up and to the right, half way: the player sees the
// gun from behind and above, the showroom from the side, and both see them broad.
const Vector3 kDefaultFacing = Vector3(1, 1, 0).Normalized();

const std::vector<std::string> kPartNames = {"Body", "TopPart", "Drum", "Cylinder", "Magazine", "BarrelRotator"};

double Round(double v, double unit) {
  double r = std::round(v / unit) * unit;
  r = std::round(r * 1e6) / 1e6;  // drops the binary noise of the division
  return r == 0 ? 0.0 : r;
}
Json Vec(Vector3 v, double unit = 0.001) { return Json::array({Round(v.x, unit), Round(v.y, unit), Round(v.z, unit)}); }
Json Euler(Quaternion q) {
  Vector3 e = q.EulerAngles();
  // Angles in (-180, 180], to a tenth of a degree.
  auto norm = [](float a) {
    double r = Round(a, 0.1);
    if (r > 180) r = Round(r - 360, 0.1);
    return r <= -180 ? Round(r + 360, 0.1) : r;
  };
  return Json::array({norm(e.x), norm(e.y), norm(e.z)});
}

using Reader = RecipeReader;

// A rotation that turns the figure's head toward `axis` and its front toward `facing`
// (made square to the axis; a facing along the axis falls back to up or right).
Quaternion Orient(Vector3 axis, Vector3 facing) {
  Vector3 f = facing - axis * Vector3::Dot(facing, axis);
  if (f.Magnitude() < 1e-3f) {
    Vector3 alt = std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
    f = alt - axis * Vector3::Dot(alt, axis);
  }
  return Quaternion::LookRotation(f.Normalized(), axis);
}

class TierReader {
 public:
  TierReader(Reader& r, const std::map<std::string, std::string>& colors) : r_(r), colors_(colors) {}

  bool Segment(const Json& s, const std::string& p, int segmentIndex, Part& part) {
    std::string shape, colorKey;
    if (!r_.String(s, "shape", p, shape) || !r_.String(s, "color", p, colorKey)) return false;
    auto c = colors_.find(colorKey);
    if (c == colors_.end()) return r_.Fail(p + "/color", "expected one of the tier's colours");
    int pass = 0;
    float fixedScale = 0, overlap = 1.15f;
    std::string poseName;
    if (!r_.Int(s, "pass", p, 0, 9, pass, false) || !r_.Number(s, "scale", p, 0.05, 3, fixedScale, false) ||
        !r_.Number(s, "overlap", p, 0.5, 2, overlap, false) ||
        !r_.String(s, "pose", p, poseName, false))
      return false;
    const Pose* pose = nullptr;
    if (!poseName.empty() && !(pose = FindPose(poseName)))
      return r_.Fail(p + "/pose", "expected one of stretch, curl, crouch, star");

    std::vector<Figure> made;
    // Places a figure so that its posed body is centred on `centre` and, unless the
    // segment fixes a scale, its extent along its own up axis is `along`.
    auto place = [&](Vector3 centre, Quaternion rot, float along, const Pose* use) {
      Box3 model = PoseBounds(*use);
      float sc = fixedScale > 0 ? fixedScale : along * overlap / model.Size().y;
      Figure f;
      f.pose = use;
      f.rotation = rot;
      f.scale = sc;
      f.position = centre - rot * (model.Centre() * sc) - part.pivot;
      f.color = c->second;
      f.colorKey = colorKey;
      f.pass = pass;
      f.segment = segmentIndex;
      f.index = static_cast<int>(made.size());
      f.bounds = Transformed(model, f.position + part.pivot, rot, sc);
      made.push_back(f);
    };

    if (shape == "line") {
      Vector3 from, to, facing = kDefaultFacing;
      int count = 0;
      if (!r_.Vec3(s, "from", p, from) || !r_.Vec3(s, "to", p, to) || !r_.Int(s, "count", p, 1, 100, count) ||
          !r_.Direction(s, "facing", p, facing))
        return false;
      const Vector3 d = to - from;
      if (d.Magnitude() < 0.05f) return r_.Fail(p + "/to", "expected a point away from \"from\"");
      const float step = d.Magnitude() / count;
      const Quaternion rot = Orient(d.Normalized(), facing);
      for (int i = 0; i < count; ++i)
        place(from + d.Normalized() * (step * (i + 0.5f)), rot, step, pose ? pose : FindPose("stretch"));
    } else if (shape == "block") {
      Vector3 centre, size, axis = Vector3::forward(), facing = kDefaultFacing;
      if (!r_.Vec3(s, "centre", p, centre) || !r_.Vec3(s, "size", p, size) || !r_.Direction(s, "axis", p, axis) ||
          !r_.Direction(s, "facing", p, facing))
        return false;
      const Json* grid = r_.Member(s, "grid", p);
      if (!grid) return false;
      if (!grid->is_array() || grid->size() != 3) return r_.Fail(p + "/grid", "expected [nx, ny, nz]");
      int n[3];
      for (int k = 0; k < 3; ++k) {
        if (!(*grid)[k].is_number_integer() || (*grid)[k].get<int>() < 1 || (*grid)[k].get<int>() > 20)
          return r_.Fail(p + "/grid", "expected [nx, ny, nz], each from 1 to 20");
        n[k] = (*grid)[k].get<int>();
      }
      if (size.x <= 0 || size.y <= 0 || size.z <= 0) return r_.Fail(p + "/size", "expected a size above 0 on each axis");
      const Pose* use = pose ? pose : FindPose("stretch");
      const Quaternion rot = Orient(axis, facing);
      const Vector3 cell{size.x / n[0], size.y / n[1], size.z / n[2]};
      float along;
      if (use == FindPose("stretch")) {
        // Lying figures span their cell along their axis; side by side they close up.
        along = std::fabs(axis.x) * cell.x + std::fabs(axis.y) * cell.y + std::fabs(axis.z) * cell.z;
      } else {
        // Other poses fit, turned, into one cell.
        const Vector3 ext = Transformed(PoseBounds(*use), {}, rot, 1).Size();
        along = std::min({cell.x / ext.x, cell.y / ext.y, cell.z / ext.z}) * PoseBounds(*use).Size().y / overlap;
      }
      // Bottom layer first, back to front, left to right: a block fills from its base.
      for (int y = 0; y < n[1]; ++y)
        for (int z = 0; z < n[2]; ++z)
          for (int x = 0; x < n[0]; ++x) {
            Vector3 at = centre - size * 0.5f + Vector3(cell.x * (x + 0.5f), cell.y * (y + 0.5f), cell.z * (z + 0.5f));
            place(at, rot, along, use);
          }
    } else if (shape == "ring") {
      Vector3 centre, axis = Vector3::forward();
      float radius = 0, length = 0, startAngle = 90;
      int count = 0, rows = 1;
      std::string lie = "axial";
      if (!r_.Vec3(s, "centre", p, centre) || !r_.Direction(s, "axis", p, axis) ||
          !r_.Number(s, "radius", p, 0.01, 5, radius) || !r_.Int(s, "count", p, 1, 60, count) ||
          !r_.Int(s, "rows", p, 1, 20, rows, false) || !r_.Number(s, "angle", p, -360, 360, startAngle, false) ||
          !r_.String(s, "lie", p, lie, false))
        return false;
      if (lie != "axial" && lie != "tangent") return r_.Fail(p + "/lie", "expected axial or tangent");
      if (lie == "axial" && !r_.Number(s, "length", p, 0.05, 10, length)) return false;
      // Two directions square to the axis: u starts the circle at angle 0.
      Vector3 u = Vector3::Cross(axis, Vector3::up());
      if (u.Magnitude() < 1e-3f) u = Vector3::right();
      u = u.Normalized();
      if (Vector3::Dot(u, Vector3::right()) < 0) u = u * -1.0f;
      Vector3 v = Vector3::Cross(u, axis).Normalized();
      if (Vector3::Dot(v, Vector3::up()) < 0 && std::fabs(axis.y) < 0.9f) v = v * -1.0f;
      const Pose* use = pose ? pose : FindPose("stretch");
      for (int row = 0; row < rows; ++row)
        for (int i = 0; i < count; ++i) {
          const float a = (startAngle + 360.0f * i / count) * Mathf::Deg2Rad;
          const Vector3 out = u * std::cos(a) + v * std::sin(a);
          if (lie == "axial") {
            const float step = length / rows;
            Vector3 at = centre + out * radius + axis * (-length * 0.5f + step * (row + 0.5f));
            place(at, Orient(axis, out), step, use);
          } else {
            const Vector3 tangent = Vector3::Cross(axis, out).Normalized();
            place(centre + out * radius, Orient(tangent, out), 2 * Mathf::PI * radius / count, use);
          }
        }
    } else {
      return r_.Fail(p + "/shape", "expected line, block or ring");
    }
    part.figures.insert(part.figures.end(), made.begin(), made.end());
    return true;
  }

 private:
  Reader& r_;
  const std::map<std::string, std::string>& colors_;
};

const std::vector<std::string> kPatterns = {"plain", "stripes", "bands", "dots"};

// Whether slot `slot` of a skin with `pattern` takes the accent colour: every second
// slot (stripes), every third (bands) or every fifth (dots); none when plain.
bool TakesAccent(const std::string& pattern, int slot) {
  if (pattern == "stripes") return slot % 2 == 1;
  if (pattern == "bands") return slot % 3 == 2;
  if (pattern == "dots") return slot % 5 == 4;
  return false;
}

bool ReadSkin(Reader& r, const Json& s, const std::string& p, const std::map<std::string, std::string>& tierColors,
              Skin& skin) {
  if (!s.is_object()) return r.Fail(p, "expected an object {gunName, colors, pattern?, accent?}");
  if (!r.String(s, "gunName", p, skin.gunName) || !r.String(s, "pattern", p, skin.pattern, false)) return false;
  if (std::find(kPatterns.begin(), kPatterns.end(), skin.pattern) == kPatterns.end())
    return r.Fail(p + "/pattern", "expected plain, stripes, bands or dots");
  const Json* cs = r.Member(s, "colors", p);
  if (!cs) return false;
  if (!cs->is_object()) return r.Fail(p + "/colors", "expected an object of named colours");
  for (const auto& [key, hex] : tierColors) {
    (void)hex;
    std::string c;
    if (!cs->contains(key)) return r.Fail(p + "/colors", "expected a colour for \"" + key + "\", as the tier has");
    if (!r.ColorText((*cs)[key], p + "/colors/" + key, c)) return false;
    skin.colors[key] = c;
  }
  for (auto it = cs->begin(); it != cs->end(); ++it)
    if (!tierColors.count(it.key())) return r.Fail(p + "/colors/" + it.key(), "expected only the tier's colour names");
  if (skin.pattern != "plain") {
    const Json* accent = r.Member(s, "accent", p);
    if (!accent || !r.ColorText(*accent, p + "/accent", skin.accent)) return false;
  }
  return true;
}

// The tier as its skin draws it: the same figures in the skin's colours and pattern,
// in a template of its own (<type>Skin) with the skin's name.
Tier Skinned(const Tier& tier) {
  Tier out = tier;
  out.root = tier.name + "Skin";
  out.gunName = tier.skin.gunName;
  int slot = 0;
  for (Part& part : out.parts)
    for (Figure& f : part.figures) {
      f.color = TakesAccent(tier.skin.pattern, slot) ? tier.skin.accent : tier.skin.colors.at(f.colorKey);
      ++slot;
    }
  return out;
}

bool ReadTier(Reader& r, const Json& t, const std::string& p, float height, Tier& tier) {
  tier.root = tier.name;
  if (!r.String(t, "gunName", p, tier.gunName) || !r.Int(t, "capacity", p, 1, 500, tier.capacity) ||
      !r.Int(t, "damage", p, 1, 1000000, tier.damage) ||
      !r.Number(t, "fireInterval", p, 0.01, 10, tier.fireInterval) || !r.Number(t, "range", p, 1, 1000, tier.range) ||
      !r.Vec3(t, "firingPoint", p, tier.firingPoint, false, &tier.haveFiringPoint) ||
      !r.Vec3(t, "casingPoint", p, tier.casingPoint, false, &tier.haveCasingPoint) ||
      !r.String(t, "bullet", p, tier.bullet, false) || !r.Int(t, "blastIndex", p, 0, 14, tier.blastIndex, false) ||
      !r.Vec3(t, "spin", p, tier.spin, false))
    return false;
  const TypeNeeds& needs = NeedsOf(tier.name);
  if (needs.paints) {
    const Json* paints = r.Member(t, "paintColors", p);
    if (!paints) return false;
    if (!paints->is_array() || paints->empty()) return r.Fail(p + "/paintColors", "expected a list of colours");
    for (size_t i = 0; i < paints->size(); ++i) {
      std::string c;
      if (!r.ColorText((*paints)[i], p + "/paintColors/" + std::to_string(i), c)) return false;
      tier.paints.push_back(c);
    }
  }
  tier.height = height;
  std::map<std::string, std::string> colors;
  const Json* cs = r.Member(t, "colors", p);
  if (!cs) return false;
  if (!cs->is_object() || cs->empty()) return r.Fail(p + "/colors", "expected an object of named colours");
  for (auto it = cs->begin(); it != cs->end(); ++it) {
    Color c;
    if (!it->is_string() || !Color::FromHex(it->get<std::string>().c_str(), c))
      return r.Fail(p + "/colors/" + it.key(), "expected a colour \"#RRGGBB\"");
    colors[it.key()] = it->get<std::string>();
  }
  const Json* skin = r.Member(t, "skin", p);
  if (!skin || !ReadSkin(r, *skin, p + "/skin", colors, tier.skin)) return false;
  const Json* parts = r.Member(t, "parts", p);
  if (!parts) return false;
  if (!parts->is_array() || parts->empty()) return r.Fail(p + "/parts", "expected a list of parts");
  std::set<std::string> seen;
  TierReader tr(r, colors);
  for (size_t i = 0; i < parts->size(); ++i) {
    const std::string pp = p + "/parts/" + std::to_string(i);
    Part part;
    if (!r.String((*parts)[i], "name", pp, part.name) || !r.Vec3((*parts)[i], "pivot", pp, part.pivot, false))
      return false;
    if (std::find(kPartNames.begin(), kPartNames.end(), part.name) == kPartNames.end())
      return r.Fail(pp + "/name", "expected one of Body, TopPart, Drum, Cylinder, Magazine, BarrelRotator");
    if (!seen.insert(part.name).second) return r.Fail(pp + "/name", "expected a part not listed before");
    const Json* segs = r.Member((*parts)[i], "segments", pp);
    if (!segs) return false;
    if (!segs->is_array() || segs->empty()) return r.Fail(pp + "/segments", "expected a list of segments");
    for (size_t k = 0; k < segs->size(); ++k)
      if (!tr.Segment((*segs)[k], pp + "/segments/" + std::to_string(k), static_cast<int>(k), part)) return false;
    // Slot order inside a part: by pass, then as listed.
    std::stable_sort(part.figures.begin(), part.figures.end(),
                     [](const Figure& a, const Figure& b) { return a.pass < b.pass; });
    tier.parts.push_back(std::move(part));
  }
  if (!seen.count("Body")) return r.Fail(p + "/parts", "expected a part named Body");
  for (const char* moved : {needs.topPart ? "TopPart" : nullptr, needs.middlePart, needs.magazine ? "Magazine" : nullptr,
                            needs.spinning})
    if (moved && !seen.count(moved))
      return r.Fail(p + "/parts", std::string("expected a part named ") + moved + ": the " + tier.name + " moves it");
  int figures = 0;
  for (const Part& part : tier.parts) {
    figures += static_cast<int>(part.figures.size());
    for (const Figure& f : part.figures) tier.bounds.Add(f.bounds);
  }
  if (figures != tier.capacity)
    return r.Fail(p + "/parts", "the segments hold " + std::to_string(figures) + " figures, expected the capacity " +
                                    std::to_string(tier.capacity));
  if (tier.bounds.min.x < -kRoadHalfWidth || tier.bounds.max.x > kRoadHalfWidth)
    return r.Fail(p + "/parts", "the weapon reaches past |x| = 2.5, wider than the road");
  if (!tier.haveFiringPoint) tier.firingPoint = {0, 0, tier.bounds.max.z};
  if (!tier.haveCasingPoint) tier.casingPoint = {0.3f, 0.2f, (tier.bounds.min.z + tier.bounds.max.z) * 0.5f};
  return true;
}

// ---------------------------------------------------------------- writing

std::string Path(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : "/") + n;
  return out;
}

// What a tier tree is written for: the bare shape (while the game has no gun types),
// the game's template, or the showroom's copy (the weapon type and its moving parts,
// but no slots, pool or laser sight: nothing hides its figures).
enum class Use { Shape, Game, Armory };

Json Dummy(const Tier& tier, const Part& part, const Figure& f, int slot, bool slotComponent) {
  const std::string name = "Dummy_" + std::to_string(slot);
  Json d = {{"template", "prefabs/Stickman"}, {"name", name}, {"position", Vec(f.position)},
            {"rotation", Euler(f.rotation)}, {"scale", Vec({f.scale, f.scale, f.scale})}};
  if (slotComponent)
    d["components"] = Json::array(
        {{{"type", "StickmanDummy"},
          {"fields", {{"rig", Path({tier.root, "Mount", "GunParts", part.name, name, "Model/Hips"})}}}}});
  Json ov = Json::array();
  ov.push_back({{"path", "Model"}, {"component", "SkinnedMeshRenderer"}, {"fields", {{"color", f.color}}}});
  // The slot holds its pose: no animation plays on it.
  ov.push_back({{"path", "Model"}, {"component", "Animator"}, {"enabled", false}});
  for (const BoneTurn& t : f.pose->turns) {
    std::string path = "Model";
    std::vector<int> chain;
    for (int b = t.bone; b >= 0; b = StickmanRig::Parent(b)) chain.insert(chain.begin(), b);
    for (int b : chain) path += std::string("/") + StickmanRig::BoneName(b);
    ov.push_back({{"path", path}, {"rotation", Vec(t.euler, 0.1)}});
  }
  d["overrides"] = std::move(ov);
  return d;
}

// The weapon type's component: the gun's fields and the parts the type moves. `root` is
// the tier's path in its file.
Json TypeComponent(const Tier& tier, const std::string& root, Use use) {
  const TypeNeeds& needs = NeedsOf(tier.name);
  const std::string parts = root + "/Mount/GunParts";
  Json fields = {{"gunName", tier.gunName},
                 {"_firingPoint", parts + "/FiringPoint"},
                 {"_obstacleMask", Json::array({"Obstacle"})},
                 {"_fireInterval", Round(tier.fireInterval, 0.001)},
                 {"_range", Round(tier.range, 0.01)},
                 {"bulletBlastIndex", tier.blastIndex},
                 {"damage", tier.damage},
                 {"_bulletTemplate", tier.bullet},
                 {"_gunPartsParent", parts}};
  // The showroom's guns do not aim: the range there fires them.
  if (use == Use::Armory) fields["isArmed"] = false;
  if (needs.topPart) fields["_topPart"] = parts + "/TopPart";
  if (needs.casing) fields["_bulletCasingPoint"] = parts + "/CasingPoint";
  if (needs.middlePart) fields["_middlePart"] = parts + "/" + needs.middlePart;
  if (needs.magazine) fields["_magazinePart"] = parts + "/Magazine";
  if (needs.spinning) fields["constantRotator"] = parts + "/" + needs.spinning;
  if (needs.flame) fields["flameEffect"] = parts + "/Flame";
  if (needs.paints) fields["_colors"] = tier.paints;
  return {{"type", tier.name}, {"fields", std::move(fields)}};
}

Json BuildTier(const Tier& tier, Use use, const std::string& root) {
  const TypeNeeds& needs = NeedsOf(tier.name);
  Json gunParts = {{"name", "GunParts"}, {"children", Json::array()}};
  int slot = 0;
  for (const Part& part : tier.parts) {
    Json p = {{"name", part.name}, {"position", Vec(part.pivot)}};
    if (use != Use::Shape && needs.spinning && part.name == needs.spinning)
      p["components"] = Json::array({{{"type", "ConstantRotator"}, {"fields", {{"axis", Vec(tier.spin, 0.1)}}}}});
    p["children"] = Json::array();
    for (const Figure& f : part.figures) p["children"].push_back(Dummy(tier, part, f, slot++, use == Use::Game));
    gunParts["children"].push_back(std::move(p));
  }
  gunParts["children"].push_back({{"name", "FiringPoint"}, {"position", Vec(tier.firingPoint)}});
  gunParts["children"].push_back({{"name", "CasingPoint"}, {"position", Vec(tier.casingPoint)}});
  // The flame at the nozzle, pointing forward; the flamethrower plays it while it is the gun.
  if (use != Use::Shape && needs.flame)
    gunParts["children"].push_back({{"template", "prefabs/Effects/Flame"},
                                    {"name", "Flame"},
                                    {"position", Vec(tier.firingPoint)},
                                    {"rotation", Json::array({90, 0, 0})}});
  // The parts aim and recoil about their rest place at local zero; the mount holds them
  // on the bore line.
  Json mount = {{"name", "Mount"}, {"position", Vec({0, tier.height, 0})}, {"children", Json::array({std::move(gunParts)})}};

  // The laser sight: a thin beam from the muzzle forward (the gun's laser stretches it
  // to its range) and a small red figure under the barrel holding it. Both renderers
  // start off; the laser switches them on once the sight is unlocked.
  Json beam = {{"name", "Beam"},
               {"position", Vec({0, 0, 1})},
               {"rotation", Json::array({90, 0, 0})},
               {"scale", Vec({0.04f, 1, 0.04f})},
               {"components", Json::array({{{"type", "MeshRenderer"},
                                            {"enabled", false},
                                            {"fields", {{"mesh", "Cylinder"}, {"color", "#FF2B2BB4"},
                                                        {"castShadows", false}}}}})}};
  const float s = 0.22f;
  Json mesh = {{"name", "StickmanMesh"},
               {"position", Vec({0, -0.3f, -0.7f})},
               {"rotation", Json::array({90, 0, 0})},
               {"scale", Vec({s, s, s})},
               {"components", Json::array({{{"type", "MeshRenderer"},
                                            {"enabled", false},
                                            {"fields", {{"mesh", "Stickman"}, {"color", "#FF2B2B"}}}}})}};
  Json laser = {{"name", "Laser"},
                {"position", Vec(tier.firingPoint + Vector3(0, tier.height, 0))},
                {"children", Json::array({beam, mesh})}};
  Json out = {{"name", tier.root}};
  if (use == Use::Game) {
    out["components"] =
        Json::array({TypeComponent(tier, root, use), {{"type", "PoolController"}, {"fields", {{"bullet", tier.bullet}}}}});
    laser["components"] = Json::array(
        {{{"type", "Laser"},
          {"fields", {{"stickmanMesh", root + "/Laser/StickmanMesh"}, {"lazerMesh", root + "/Laser/Beam"}}}}});
  } else if (use == Use::Armory) {
    out["components"] = Json::array({TypeComponent(tier, root, use)});
  }
  out["children"] = Json::array({std::move(mount), std::move(laser)});
  return out;
}

// The game's feedback managers, as the game scene holds them: the showroom's shots
// launch the same effects and play the same sounds.
Json FeedbackManagers() {
  Json effects = Json::array();
  for (const char* e : {"SparkImpact", "DustImpact", "HitBurst", "PaintSplat", "ShellImpact", "ExplosionCloud",
                        "ExplosionFlash", "LaserImpact", "HeavyImpact", "PlasmaImpact", "Electricity", "Fire",
                        "LaunchPuff", "PelletImpact", "SpentCasing"})
    effects.push_back(std::string("prefabs/Effects/") + e);
  return {{"name", "Managers"},
          {"components",
           Json::array({{{"type", "ParticleManager"}, {"fields", {{"particleEffects", effects}}}},
                        {{"type", "AudioManager"},
                         {"fields", {{"audios", Json::array({"Pop", "Pop_2", "Pop_3", "Pop_5"})},
                                     {"_audioSrc", "prefabs/AudioSource"},
                                     {"_defaultPoolSize", 10},
                                     {"_maxPoolSize", 20}}}}})}};
}

// A small target beside a showroom weapon's muzzle, with its hit points over it. A
// bullet lands one unit above and 1.2 units in front of a target's origin: the block is
// placed so that this is the middle of its face.
Json ShowroomTarget(const std::string& name, Vector3 centre, float half) {
  const Vector3 origin = centre - Vector3(0, 1, -1.2f) - Vector3(0, 0, half + 0.05f);
  const Vector3 model = centre - origin;
  return {{"name", name},
          {"layer", "Obstacle"},
          {"position", Vec(origin)},
          {"components",
           Json::array({{{"type", "BreakableObstacle"},
                         {"fields", {{"health", 999},
                                     {"healthText", "Targets/" + name + "/HealthText"},
                                     {"breakableObstacleModel", "Targets/" + name + "/Model"}}}},
                        {{"type", "BoxCollider"},
                         {"fields", {{"isTrigger", true}, {"center", Vec(model)}, {"size", Vec(Vector3::one() * (2 * half))}}}}})},
          {"children",
           Json::array({{{"name", "Model"},
                         {"position", Vec(model)},
                         {"scale", Vec(Vector3::one() * (2 * half))},
                         {"components", Json::array({{{"type", "MeshRenderer"},
                                                      {"fields", {{"mesh", "Box"}, {"color", "#F2994A"}}}}})}},
                        {{"name", "HealthText"},
                         {"position", Vec(model - Vector3(0, 0, half + 0.02f))},
                         {"components", Json::array({{{"type", "WorldText"},
                                                      {"fields", {{"text", "999"},
                                                                  {"fontSize", 40},
                                                                  {"color", "#FFFFFF"},
                                                                  {"outlineWidth", 4},
                                                                  {"scaleWithDistance", false}}}}})}}})}};
}

// The showroom: every tier seen from its right side and a little from the front and
// above, muzzle to the right, in two columns read left to right and top to bottom,
// each with its name and capacity. With the gun types built, each weapon has a small
// target beside its muzzle and the range fires the weapons at them in turn.
Json BuildArmory(const std::vector<Tier>& tiers, bool withGun) {
  constexpr int kColumns = 2;
  constexpr float kColumnWidth = 6.8f, kRowHeight = 3.0f, kYaw = 72.0f, kPitch = 14.0f;
  // Weapons a little smaller than in the game leave room for their targets.
  constexpr float kScale = 0.85f, kTargetHalf = 0.35f, kTargetGap = 0.6f;
  const int rows = (static_cast<int>(tiers.size()) + kColumns - 1) / kColumns;
  const float yaw = kYaw * Mathf::Deg2Rad;
  const Vector3 along{std::sin(yaw), 0, std::cos(yaw)};  // a weapon's forward, in the world
  Json shelf = {{"name", "Armory"}, {"children", Json::array()}};
  Json targets = {{"name", "Targets"}, {"components", Json::array({{{"type", "BreakableObstacleManager"}}})},
                  {"children", Json::array()}};
  Json guns = Json::array(), aims = Json::array();
  for (size_t i = 0; i < tiers.size(); ++i) {
    const Tier& t = tiers[i];
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    // A last tier alone on its row stands in the middle.
    const bool alone = row == rows - 1 && tiers.size() % kColumns == 1;
    const float cx = alone ? 0.0f : (col - (kColumns - 1) * 0.5f) * kColumnWidth;
    const float cy = ((rows - 1) * 0.5f - row) * kRowHeight;
    // Turned, the weapon's z runs mostly along the screen's x: the weapon and its target
    // together are centred on the slot.
    const Vector3 muzzle = (t.firingPoint + Vector3(0, t.height, 0)) * kScale;
    const float back = t.bounds.min.z * kScale;
    const float front = withGun ? muzzle.z + kTargetGap + 2 * kTargetHalf : t.bounds.max.z * kScale;
    const float mid = (back + front) * 0.5f;
    const float bottom = (t.height + t.bounds.min.y) * kScale;
    const Vector3 at{cx - mid * along.x, cy - 0.75f - bottom, -mid * along.z};
    Json weapon = BuildTier(t, withGun ? Use::Armory : Use::Shape, "Armory/" + t.name);
    Json placed = {{"name", weapon["name"]},
                   {"position", Vec(at)},
                   {"rotation", Json::array({0, kYaw, 0})},
                   {"scale", Vec(Vector3::one() * kScale)}};
    if (weapon.contains("components")) placed["components"] = weapon["components"];
    placed["children"] = weapon["children"];
    shelf["children"].push_back(std::move(placed));
    shelf["children"].push_back(
        {{"name", t.name + " Label"},
         {"position", Vec({cx, cy - 1.2f, 0})},
         {"components",
          Json::array({{{"type", "WorldText"},
                        {"fields", {{"text", std::to_string(i + 1) + ". " + t.gunName + "  (" + std::to_string(t.capacity) + ")"},
                                    {"fontSize", 34},
                                    {"scaleWithDistance", false},
                                    {"color", "#FFFFFF"},
                                    {"outlineColor", "#1D2733"},
                                    {"outlineWidth", 3}}}}})}});
    if (withGun) {
      const Vector3 muzzleAt = at + Quaternion::Euler(0, kYaw, 0) * muzzle;
      const std::string name = t.name + " Target";
      Vector3 centre = muzzleAt + along * (kTargetGap + kTargetHalf);
      // The rocket's blast reaches 3 units either way in depth and 10 across: its target
      // stands 4 units back (and a unit lower, to look level from the camera above) so
      // that the blast takes it alone rather than half the shelf.
      if (t.name == "RocketLauncher") centre = centre + Vector3(0, -1, 4);
      targets["children"].push_back(ShowroomTarget(name, centre, kTargetHalf));
      guns.push_back("Armory/" + t.name);
      aims.push_back("Targets/" + name);
    }
  }
  const float viewHeight = rows * kRowHeight + 1.0f;
  const float fov = 24.0f;
  const float distance = viewHeight * 0.5f / std::tan(fov * 0.5f * Mathf::Deg2Rad);
  Json camera = Json::array({{{"type", "Camera"},
                              {"fields", {{"fieldOfView", fov},
                                          {"farClipPlane", Round(distance * 2, 1)},
                                          {"backgroundColor", "#8FB9D9"}}}}});
  if (withGun) camera.push_back({{"type", "AudioListener"}});
  Json objects = Json::array();
  objects.push_back({{"name", "Main Camera"},
                     {"tag", "MainCamera"},
                     {"position", Vec({0, distance * std::sin(kPitch * Mathf::Deg2Rad), -distance * std::cos(kPitch * Mathf::Deg2Rad)})},
                     {"rotation", Json::array({kPitch, 0, 0})},
                     {"components", std::move(camera)}});
  objects.push_back({{"name", "Directional Light"},
                     {"tag", "Light"},
                     {"rotation", Json::array({35, 25, 0})},
                     {"components", Json::array({{{"type", "Light"},
                                                  {"fields", {{"color", "#FFF6E8"}, {"intensity", 1.05},
                                                              {"shadowStrength", 0.35}}}}})}});
  objects.push_back({{"name", "Lighting"},
                     {"components", Json::array({{{"type", "SceneLighting"},
                                                  {"fields", {{"fog", false}, {"ambientLight", "#C3CCD9"}}}}})}});
  objects.push_back(std::move(shelf));
  if (withGun) {
    objects.push_back(FeedbackManagers());
    objects.push_back(std::move(targets));
    objects.push_back({{"name", "Range"},
                       {"components", Json::array({{{"type", "ArmoryRange"},
                                                    {"fields", {{"guns", std::move(guns)}, {"targets", std::move(aims)}}}}})}});
  }
  return {{"objects", std::move(objects)}};
}


// ---------------------------------------------------------------- the shop

// The shop's preview: every weapon's base and skin models on one turntable, in gun
// order (base, then skin), each centred on the turntable, and one virtual camera per
// weapon that frames it in the upper third of a portrait screen, where the preview
// shows above the rows. `skins[i]` is the skin of `tiers[i]`.
Json BuildShowcase(const std::vector<Tier>& tiers, const std::vector<Tier>& skins) {
  constexpr float kFov = 40.0f, kPitch = 12.0f;
  // Screen heights from the centre (half-height units) where the weapon's middle sits,
  // and the share of the screen's width its length may take when side on.
  constexpr float kPreviewCentre = 0.47f, kWidthShare = 0.55f, kAspect = 9.0f / 16.0f;
  const float halfTan = std::tan(kFov * 0.5f * Mathf::Deg2Rad);
  Json models = Json::array(), names = Json::array(), paths = Json::array(), cameras = Json::array();
  for (size_t i = 0; i < tiers.size(); ++i) {
    const Tier& base = tiers[i];
    for (const Tier* variant : {&base, &skins[i]}) {
      const Tier& t = *variant;
      Json model = BuildTier(t, Use::Shape, t.root);
      model["position"] = Vec(Vector3::zero() - t.bounds.Centre() - Vector3(0, t.height, 0));
      model["components"] = Json::array({{{"type", "GunObject"}}});
      if (!models.empty()) model["active"] = false;
      paths.push_back("Showcase/Turntable/" + t.root);
      names.push_back(t.gunName);
      models.push_back(std::move(model));
    }
    // Far enough that the weapon, turning, always fits the screen's width.
    const Vector3 size = base.bounds.Size();
    const float span = std::max({size.x, size.z, size.y * 1.5f, 1.5f});
    const float distance = span / (2.0f * kWidthShare * halfTan * kAspect);
    const float pitch = kPitch * Mathf::Deg2Rad;
    const Vector3 at{0, distance * std::sin(pitch), -distance * std::cos(pitch)};
    // Looking down past the weapon by the angle that lifts it into the preview.
    const float lift = std::atan(kPreviewCentre * halfTan) * Mathf::Rad2Deg;
    Json camera = {{"name", base.name + " Camera"},
                   {"position", Vec(at)},
                   {"rotation", Json::array({Round(kPitch + lift, 0.1), 0, 0})},
                   {"components", Json::array({{{"type", "VirtualCamera"},
                                                {"fields", {{"lens", {{"fieldOfView", kFov}}}}}}})}};
    if (i > 0) camera["active"] = false;
    cameras.push_back(std::move(camera));
  }
  Json turntable = {{"name", "Turntable"},
                    {"components", Json::array({{{"type", "GunSelector"}, {"fields", {{"guns", paths}, {"gunNames", names}}}},
                                                {{"type", "ConstantRotator"}, {"fields", {{"axis", Json::array({0, 36, 0})}}}}})},
                    {"children", std::move(models)}};
  return {{"name", "Showcase"},
          {"children", Json::array({std::move(turntable), {{"name", "Cameras"}, {"children", std::move(cameras)}}})}};
}

// The colour a skin's picture is shown in: the most vivid of its colours (saturation
// times brightness), so that the picture reads on the dark button.
std::string PictureColor(const Skin& skin) {
  std::string best;
  float bestScore = -1;
  auto consider = [&](const std::string& hex) {
    Color c;
    if (!Color::FromHex(hex.c_str(), c)) return;
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const float score = hi > 0 ? (hi - lo) : 0;  // saturation (hi - lo) / hi, times brightness hi
    if (score > bestScore + 1e-6f) {
      bestScore = score;
      best = hex;
    }
  };
  for (const auto& [key, hex] : skin.colors) consider(hex);
  if (!skin.accent.empty()) consider(skin.accent);
  return best;
}

Json UiRect(Vector2 anchor, Vector2 position, Vector2 size) {
  return {{"type", "RectTransform"},
          {"fields", {{"anchorMin", Json::array({anchor.x, anchor.y})},
                      {"anchorMax", Json::array({anchor.x, anchor.y})},
                      {"anchoredPosition", Json::array({Round(position.x, 0.1), Round(position.y, 0.1)})},
                      {"sizeDelta", Json::array({Round(size.x, 0.1), Round(size.y, 0.1)})}}}};
}
Json UiImage(const std::string& sprite, const std::string& color, bool raycast, bool sliced = false) {
  Json f = {{"sprite", sprite}, {"color", color}, {"raycastTarget", raycast}};
  if (sliced) f["type"] = "Sliced";
  else f["preserveAspect"] = true;
  return {{"type", "Image"}, {"fields", std::move(f)}};
}
Json UiObject(const std::string& name, Json components, bool active = true) {
  Json o = {{"name", name}, {"layer", "UI"}, {"components", std::move(components)}};
  if (!active) o["active"] = false;
  return o;
}

// The weapon rows of the shop, in gun order: five to a line, three lines. Each row is
// a card, the weapon's name over its two variant buttons: the base weapon above, its
// skin below. A button holds the weapon's picture (white for the base, in the skin's
// colour for the skin), its locked silhouette, its lock and its equipped mark; the skin
// also carries the video mark while it is locked. Buttons are named
// "<Type>BaseButton" and "<Type>SkinButton".
Json BuildShopRows(const std::vector<Tier>& tiers) {
  constexpr int kColumns = 5;
  constexpr float kScale = 0.5f, kColumnStep = 200.0f, kLineStep = 345.0f, kTopGap = 12.0f;
  constexpr float kCardWidth = 330.0f, kCardHeight = 660.0f, kButton = 270.0f;
  Json rows = Json::array();
  for (size_t i = 0; i < tiers.size(); ++i) {
    const Tier& t = tiers[i];
    const std::string rowName = t.name + "Row", root = "Rows/" + rowName;
    const int col = static_cast<int>(i) % kColumns, line = static_cast<int>(i) / kColumns;
    const std::string picture = "Weapon" + t.name;
    const std::string skinColor = PictureColor(t.skin);
    auto variant = [&](const std::string& kind, float y, const std::string& tint, bool skin) {
      const std::string name = t.name + kind + "Button";
      Json children = Json::array();
      children.push_back(UiObject("Silhouette", Json::array({UiRect({0.5f, 0.5f}, {0, 0}, {240, 106}),
                                                             UiImage(picture, "#FFFFFF", false)}), false));
      children.push_back(UiObject("Picture", Json::array({UiRect({0.5f, 0.5f}, {0, 0}, {240, 106}),
                                                          UiImage(picture, tint, false)})));
      children.push_back(UiObject("Lock", Json::array({UiRect({0.5f, 0.5f}, {0, 0}, {110, 110}),
                                                       UiImage("Lock", "#FFFFFFE6", false)}), false));
      children.push_back(UiObject("Equipped", Json::array({UiRect({1, 1}, {-44, -44}, {64, 64}),
                                                           UiImage("Check", "#3CC85A", false)}), false));
      if (skin)
        children.push_back(UiObject("Video", Json::array({UiRect({0, 1}, {48, -44}, {76, 76}),
                                                          UiImage("Video", "#FFFFFF", false)})));
      Json call = {{"target", root}, {"component", "SkinSelector"}, {"method", "SelectSkin"}, {"argument", skin ? 1 : 0}};
      Json button = UiObject(name, Json::array({UiRect({0.5f, 0.5f}, {0, y}, {kButton, kButton}),
                                                UiImage("RoundedPanel", skin ? "#3B2F52" : "#2F3A4A", true, true),
                                                {{"type", "Button"}, {"fields", {{"onClick", Json::array({call})}}}}}));
      button["children"] = std::move(children);
      return button;
    };
    const std::string up = root + "/" + t.name + "BaseButton", down = root + "/" + t.name + "SkinButton";
    Json fields = {{"upButton", up},
                   {"downButton", down},
                   {"upButtonLockedImage", up + "/Lock"},
                   {"downButtonLockedImage", down + "/Lock"},
                   {"upButtoncontent", Json::array({up + "/Silhouette", up + "/Picture"})},
                   {"downButtoncontent", Json::array({down + "/Silhouette", down + "/Picture"})},
                   {"rewardedVideoVisualContent", down + "/Video"},
                   {"upButtonEquippedObject", up + "/Equipped"},
                   {"downButtonEquippedObject", down + "/Equipped"},
                   {"gunTypeText", root + "/Caption"},
                   {"vcamIndex", static_cast<int>(i)},
                   {"gunIndex", static_cast<int>(2 * i)}};
    Json rect = UiRect({0.5f, 1}, {(col - (kColumns - 1) * 0.5f) * kColumnStep, -kTopGap - kCardHeight * kScale * 0.5f - line * kLineStep},
                       {kCardWidth, kCardHeight});
    Json row = {{"name", rowName},
                {"layer", "UI"},
                {"scale", Vec({kScale, kScale, 1})},
                {"components", Json::array({std::move(rect), UiImage("RoundedPanel", "#FFFFFF1F", false, true),
                                            {{"type", "SkinSelector"}, {"fields", std::move(fields)}}})}};
    row["children"] = Json::array(
        {UiObject("Caption", Json::array({UiRect({0.5f, 1}, {0, -52}, {kCardWidth - 20, 96}),
                                          {{"type", "Text"},
                                           {"fields", {{"text", t.gunName}, {"fontSize", 44}, {"bold", true},
                                                       {"wrap", true}, {"bestFit", true}, {"minFontSize", 28},
                                                       {"raycastTarget", false}, {"outlineWidth", 4},
                                                       {"outlineColor", "#1A1A26FF"}}}}})),
         variant("Base", 95, "#FFFFFF", false), variant("Skin", -200, skinColor, true)});
    rows.push_back(std::move(row));
  }
  return {{"name", "Rows"},
          {"layer", "UI"},
          {"components", Json::array({{{"type", "RectTransform"},
                                       {"fields", {{"anchorMin", Json::array({0, 0})},
                                                   {"anchorMax", Json::array({1, 1})},
                                                   {"anchoredPosition", Json::array({0, 0})},
                                                   {"sizeDelta", Json::array({0, 0})}}}}})},
          {"children", std::move(rows)}};
}

}  // namespace

const std::vector<std::string>& WeaponGenerator::TierNames() {
  // The ladder is the table of what each weapon type needs, in order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const TypeNeeds& t : Types()) n.push_back(t.type);
    return n;
  }();
  return names;
}

bool WeaponGenerator::Generate(const Json& recipe, const std::string& file, std::vector<Output>& out,
                               std::string& error, std::vector<TierSummary>* summaries) {
  Reader r(file);
  out.clear();
  if (summaries) summaries->clear();
  auto failed = [&] {
    error = r.error();
    out.clear();
    if (summaries) summaries->clear();
    return false;
  };
  if (!recipe.is_object()) return r.Fail("", "expected an object"), failed();
  const Json* withGun = r.Member(recipe, "gunComponents", "");
  if (!withGun) return failed();
  if (!withGun->is_boolean()) return r.Fail("/gunComponents", "expected true or false"), failed();
  float height = 1.5f;
  if (!r.Number(recipe, "height", "", 0, 5, height, false)) return failed();
  const Json* list = r.Member(recipe, "tiers", "");
  if (!list) return failed();
  if (!list->is_array() || list->size() != kTierCount)
    return r.Fail("/tiers", "expected the " + std::to_string(kTierCount) + " tiers, Pistol to Minigun"), failed();

  std::vector<Tier> tiers(kTierCount);
  for (int i = 0; i < kTierCount; ++i) {
    const std::string p = "/tiers/" + std::to_string(i);
    Tier& t = tiers[i];
    if (!r.String((*list)[i], "name", p, t.name)) return failed();
    if (t.name != TierNames()[i])
      return r.Fail(p + "/name", "expected \"" + TierNames()[i] + "\": the tiers are listed in ladder order"),
             failed();
    // The ladder first: a capacity out of step is the fault, not the segments that fit it.
    if (!r.Int((*list)[i], "capacity", p, 1, 500, t.capacity)) return failed();
    if (i > 0 && t.capacity < tiers[i - 1].capacity + 2)
      return r.Fail(p + "/capacity", "expected at least " + std::to_string(tiers[i - 1].capacity + 2) +
                                         ": each tier holds at least two more than the one before"),
             failed();
    if (!ReadTier(r, (*list)[i], p, height, t)) return failed();
  }

  // Each tier's skin, made once for its template and for the shop's preview.
  std::vector<Tier> skins;
  skins.reserve(tiers.size());
  for (const Tier& t : tiers) skins.push_back(Skinned(t));
  const Use use = withGun->get<bool>() ? Use::Game : Use::Shape;
  auto emitTier = [&](const Tier& t) {
    out.push_back({"assets/prefabs/weapons/" + t.root + ".json", LevelGenerator::Format(BuildTier(t, use, t.root))});
  };

  Json lengths = Json::array();
  for (const Tier& t : tiers) {
    emitTier(t);
    const float length = t.bounds.max.z - t.bounds.min.z;
    const int rounded = static_cast<int>(std::ceil(length - 1e-3f));
    lengths.push_back(rounded);
    if (summaries)
      summaries->push_back({t.name, t.gunName, t.capacity, t.damage, t.fireInterval, t.range, length, rounded});
  }
  // The skins follow the fifteen base tiers, in the same order.
  for (const Tier& t : skins) emitTier(t);
  out.push_back({"assets/scenes/Armory.json", LevelGenerator::Format(BuildArmory(tiers, withGun->get<bool>()))});
  out.push_back({"assets/prefabs/Shop/Showcase.json", LevelGenerator::Format(BuildShowcase(tiers, skins))});
  out.push_back({"assets/prefabs/Shop/Rows.json", LevelGenerator::Format(BuildShopRows(tiers))});
  out.push_back({"tools/weapons/lengths.json", LevelGenerator::Format({{"weponLenghts", lengths}})});
  return true;
}

bool WeaponGenerator::GenerateFromFile(const std::string& recipeFile, std::vector<Output>& out, std::string& error,
                                       std::vector<TierSummary>* tiers) {
  Json recipe;
  if (!RecipeReader::ReadFile(recipeFile, recipe, error)) return false;
  return Generate(recipe, recipeFile, out, error, tiers);
}

}  // namespace rs
