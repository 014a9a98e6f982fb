/*
 * Turns short track entries of a level's JSON into scene-object JSON built on prefab templates.
 * One table gives each kind its name, template and permitted members, and the kind of an entry is
 * the first table member it contains. Read checks an entry and keeps a copy in the Item; Build
 * reads that copy without checking it again, so it needs an item that passed Read. Most results
 * are one template instance with overrides for its components, while coins, crates and parts
 * become a group of instances.
 */
#include "core/TrackPlacement.h"

#include <cmath>
#include <map>
#include <set>

#include "core/LevelJson.h"
#include "track/MathGate.h"

namespace rs {
namespace {

// One kind: its member, its template, the other members it takes, whether it needs
// a gallery's scene.
struct Kind {
  const char* member;
  // Empty for a hazard, as is the template: both come from Hazards() once the hazard's name is
  // known.
  const char* name;
  const char* templ;
  // Members allowed beside `member`; Read adds z, x and `member` itself to them.
  std::set<std::string> members;
  bool galleryOnly = false;
};

const std::vector<Kind>& Kinds() {
  // Order decides the kind when an entry has two kind members. With both "gates" and "wall" it
  // counts as gates, and Read then rejects "wall" as an unknown member.
  static const std::vector<Kind> kinds = {
      {"gates", "Gates", "prefabs/track/MathGates", {}},
      {"hazard", "", "", {"damage"}},
      {"ramp", "Ramp", "prefabs/track/JumpRamp", {"height", "time"}},
      {"coins", "Coins", "prefabs/track/Coin", {"formation"}},
      {"barrel", "Barrel", "prefabs/track/Barrel", {"damage", "blast", "rewards"}},
      {"skinCase", "SkinCase", "prefabs/track/SkinCase", {"damage", "skin"}},
      {"safe", "Safe", "prefabs/track/Safe", {"damage", "money"}},
      {"giant", "Giant", "prefabs/track/Giant", {"shed", "size"}},
      {"platform", "Platform", "prefabs/track/TurnPlatform", {}},
      {"wall", "Wall", "prefabs/track/BreakableWall", {}},
      {"crates", "Crates", "prefabs/track/Crate", {"formation"}, true},
      {"parts", "Parts", "prefabs/track/StackPart", {"formation"}, true},
      {"pad", "Pad", "prefabs/track/PaymentZone", {}, true},
  };
  return kinds;
}

// Hazards by name: their template and the objects inside it that carry an Obstacle.
struct Hazard {
  const char* name;
  const char* templ;
  std::vector<std::string> obstacles;  // paths inside the instance ("" = its root)
};
// Keyed by the value of an entry's "hazard" member.
const std::map<std::string, Hazard>& Hazards() {
  static const std::map<std::string, Hazard> hazards = {
      {"saw", {"Saw", "prefabs/track/Saw", {""}}},
      {"spikes", {"Spikes", "prefabs/track/Spikes", {""}}},
      {"slidingBar", {"SlidingBar", "prefabs/track/SlidingBar", {"Bar"}}},
      {"rotatingSaws", {"RotatingSaws", "prefabs/track/RotatingSaws", {"Arm/Blade Left", "Arm/Blade Right"}}},
  };
  return hazards;
}

// Null for anything that is not an object or has no kind member. The pointer leads into the static
// table, so it stays valid after the call.
const Kind* KindOf(const Json& j) {
  if (!j.is_object()) return nullptr;
  for (const Kind& k : Kinds())
    if (j.contains(k.member)) return &k;
  return nullptr;
}

using LevelJson::Rewards;
using LevelJson::Round;
using LevelJson::Vec;


// Things in a row across the road or in a line along it, 1.1 apart.
Json Group(const std::string& name, const std::string& templ, const std::string& itemName, int count, bool line,
           double x, double z, double y = 0) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) {
    // Centres a row on the group's position: 3 items sit at -1.1, 0 and 1.1, and 2 items at -0.55
    // and 0.55. A line is not centred; it starts at the group's position and runs along z: 0, 1.1,
    // 2.2.
    const double offset = (i - (count - 1) / 2.0) * 1.1;
    items.push_back({{"template", templ},
                     {"name", itemName + " " + std::to_string(i + 1)},
                     {"position", line ? Vec(0, 0, i * 1.1) : Vec(offset, 0, 0)}});
  }
  return {{"name", name}, {"position", Vec(x, y, z)}, {"children", std::move(items)}};
}

// An empty path is left out of the result, which makes the override apply to the root of the
// instance.
Json Override(const std::string& path, const std::string& component, Json fields) {
  Json o = Json::object();
  if (!path.empty()) o["path"] = path;
  o["component"] = component;
  o["fields"] = std::move(fields);
  return o;
}

// Coins inside the safe's template.
constexpr int kSafeCoins = 3;

// The type is not checked here, so call it only after the reader has accepted the member.
int IntOr(const Json& j, const char* key, int fallback) { return j.contains(key) ? j[key].get<int>() : fallback; }

}  // namespace

bool TrackPlacement::IsPlacement(const Json& j) { return KindOf(j) != nullptr; }

std::string TrackPlacement::KindNames() {
  std::string names;
  for (const Kind& k : Kinds()) names += (names.empty() ? "" : ", ") + std::string(k.member);
  return names;
}

// A kind not in the table comes back unchanged. "hazard" gives an empty string, which is why Build
// takes a hazard's name from Hazards() instead.
std::string TrackPlacement::NameOf(const std::string& kind) {
  for (const Kind& k : Kinds())
    if (kind == k.member) return k.name;
  return kind;
}

// `out.kind` and `out.entry` are set before the checks run, so use `out` only when the result is
// true. The item's x and z are not set here.
bool TrackPlacement::Read(RecipeReader& r, const Json& j, const std::string& p, const LevelInfo& level, Item& out) {
  const Kind* kind = KindOf(j);
  if (!kind) return r.Fail(p, "expected a track object");
  out.kind = kind->member;
  out.entry = j;
  const std::string m = p + "/" + kind->member;
  // A copy, so the additions below do not alter the shared table. The set is sorted, so the
  // message for an unknown member of a ramp lists "height, ramp, time, x, z".
  std::set<std::string> known = kind->members;
  known.insert({"z", "x", kind->member});
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) {
      std::string list;
      for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
      return r.Fail(p + "/" + it.key(), "unknown member of a " + std::string(kind->member) + " entry (it takes " + list + ")");
    }
  if (kind->galleryOnly && !level.gallery)
    return r.Fail(m, std::string(kind->member) + " need the carried pile and the forward line of a gallery's scene; "
                     "place them in a gallery");
  // Receives the whole numbers only for the checks here; Build reads the values from the entry
  // again.
  int v = 0;
  const std::string k = kind->member;
  if (k == "gates") {
    const Json& g = j["gates"];
    if (!g.is_array() || g.size() != 2 || !g[0].is_number_integer() || !g[1].is_number_integer())
      return r.Fail(m, "expected [left, right]: each gate of the pair needs its value, a whole number");
    for (int i = 0; i < 2; ++i) {
      // Read as 64 bits so that a value such as 5000000000 is compared with the limits whole.
      // Build can then read it as an int, since only -1000 to 1000 gets through.
      const int64_t value = g[static_cast<size_t>(i)].get<int64_t>();
      if (value < -1000 || value > 1000)
        return r.Fail(m + "/" + std::to_string(i), "expected a gate value from -1000 to 1000");
    }
    return true;
  }
  if (k == "hazard") {
    std::string name;
    if (!r.String(j, "hazard", p, name)) return false;
    // The names in this message are written by hand, so a new hazard has to be added here as well
    // as in Hazards().
    if (!Hazards().count(name)) return r.Fail(m, "expected one of saw, spikes, slidingBar, rotatingSaws");
    return r.Int(j, "damage", p, 0, 1000, v, false);
  }
  if (k == "ramp") {
    double range = 0, height = 0, time = 0;
    if (!r.Number(j, "ramp", p, 1, 100, range) || !r.Number(j, "height", p, 0.1, 50, height, false) ||
        !r.Number(j, "time", p, 0.1, 10, time, false))
      return false;
    if (level.maxGunIndex < kRampGunIndex)
      return r.Fail(m, "a ramp opens at weapon tier " + std::to_string(kRampGunIndex) + " and this level's top tier is " +
                           std::to_string(level.maxGunIndex) + ": it would never open");
    return true;
  }
  if (k == "coins" || k == "crates" || k == "parts") {
    if (!r.Int(j, k, p, 1, 50, v)) return false;
    if (j.contains("formation")) {
      std::string f;
      if (!r.String(j, "formation", p, f)) return false;
      if (f != "row" && f != "line") return r.Fail(p + "/formation", "expected \"row\" or \"line\"");
    }
    return true;
  }
  if (k == "barrel") {
    if (!r.Int(j, "barrel", p, 1, 1000000000, v) || !r.Int(j, "damage", p, 0, 1000, v, false) ||
        !r.Int(j, "blast", p, 0, 1000000000, v, false) || !r.Int(j, "rewards", p, 0, 20, v, false))
      return false;
    // Only a barrel that really drops stickmen needs the template; absent rewards count as 0 and
    // pass.
    if (IntOr(j, "rewards", 0) > 0 && level.stickmanTemplate.empty())
      return r.Fail(p + "/rewards", "stickmen need /style/stickmanTemplate");
    return true;
  }
  if (k == "skinCase") {
    if (!r.Int(j, "skinCase", p, 1, 1000000000, v) || !r.Int(j, "damage", p, 0, 1000, v, false) ||
        !r.Int(j, "skin", p, 0, 14, v))
      return false;
    // `v` holds the skin because that was the last number read above; with another read order this
    // would compare health or damage with the tier.
    if (v > level.maxGunIndex)
      return r.Fail(p + "/skin", "the skin is for weapon tier " + std::to_string(v) + ", above this level's top tier " +
                                     std::to_string(level.maxGunIndex));
    return true;
  }
  if (k == "safe") {
    if (!r.Int(j, "safe", p, 1, 1000000000, v) || !r.Int(j, "damage", p, 0, 1000, v, false)) return false;
    // A missing "money" gets its own message, and the next line checks the value. The 3 in the
    // text is written by hand and has to follow kSafeCoins.
    if (!j.contains("money")) return r.Fail(p, "a safe needs \"money\", the coins inside it (1 to 3)");
    return r.Int(j, "money", p, 1, kSafeCoins, v);
  }
  if (k == "giant") {
    double size = 0;
    if (!r.Int(j, "giant", p, 1, 1000000000, v) || !r.Int(j, "shed", p, 0, 50, v) ||
        !r.Number(j, "size", p, 2, 10, size, false))
      return false;
    if (level.stickmanTemplate.empty()) return r.Fail(p, "a giant sheds stickmen: it needs /style/stickmanTemplate");
    return true;
  }
  if (k == "platform") {
    if (!r.Int(j, "platform", p, 0, 8, v)) return false;
    if (v > 0 && level.stickmanTemplate.empty()) return r.Fail(m, "stickmen need /style/stickmanTemplate");
    return true;
  }
  if (k == "wall") return r.Int(j, "wall", p, 1, 1000000000, v);
  if (k == "pad") return r.Int(j, "pad", p, 1, 1000000000, v);
  // Reached only by a kind that is in the table but has no branch above, so a new table row also
  // needs a branch here.
  return r.Fail(m, "unknown track object");
}

// `number` ends the object's name, as in "Barrel 2". The entry must still be an object with a kind
// member, because the table row is used without a null test.
Json TrackPlacement::Build(const Item& item, const std::string& parentPath, int number, const LevelInfo& level) {
  const Json& j = item.entry;
  const std::string& k = item.kind;
  const Kind* kind = KindOf(j);
  // at() throws for a name outside the table; Read has already turned such names away.
  const Hazard* hazard = k == "hazard" ? &Hazards().at(j["hazard"].get<std::string>()) : nullptr;
  std::string name = (hazard ? std::string(hazard->name) : NameOf(k)) + " " + std::to_string(number);
  // Without a "formation" the items stand in a row.
  const bool line = j.contains("formation") && j["formation"] == "line";

  if (k == "coins") return Group(name, kind->templ, "Coin", j["coins"].get<int>(), line, item.x, item.z);
  if (k == "crates") return Group(name, kind->templ, "Crate", j["crates"].get<int>(), line, item.x, item.z);
  // Parts float at the height the forward line holds them at.
  if (k == "parts") return Group(name, kind->templ, "Part", j["parts"].get<int>(), line, item.x, item.z, 1.0);

  std::string templ = kind->templ;
  Json overrides = Json::array();
  Json children = Json::array();
  // Full path of the new object, used for reward lists: parent "Track" and name "Safe 2" give
  // "Track/Safe 2/Coin 1". Override paths, by contrast, start inside the instance.
  const std::string path = parentPath + "/" + name;
  double x = item.x;
  if (k == "gates") {
    // What the pair's authoring step writes: each gate's value, its text and the
    // material of its sign.
    const int left = j["gates"][0].get<int>(), right = j["gates"][1].get<int>();
    x = 0;  // a pair spans the road
    overrides.push_back(Override("", "MathGates", {{"leftGateValue", left}, {"rightGateValue", right}}));
    for (const auto& [side, value] : {std::pair<std::string, int>{"Left Gate", left}, {"Right Gate", right}}) {
      overrides.push_back(Override(side, "MathGate", {{"gateValue", value}}));
      overrides.push_back(Override(side + "/Value", "WorldText", {{"text", MathGate::ValueText(value)}}));
      // Zero counts as positive: a pair of 0 and -5 gets GatePositive on the left and GateNegative
      // on the right.
      overrides.push_back(
          Override(side + "/Pane", "MeshRenderer", {{"material", value >= 0 ? "GatePositive" : "GateNegative"}}));
    }
  } else if (k == "hazard") {
    templ = hazard->templ;
    // One override for each object that carries an Obstacle, so a damage of 20 on rotatingSaws is
    // written twice, once per blade. Without "damage" no override is made and the template's value
    // stands.
    if (j.contains("damage"))
      for (const std::string& at : hazard->obstacles) overrides.push_back(Override(at, "Obstacle", {{"damage", j["damage"]}}));
  } else if (k == "ramp") {
    // Height and time are written only when the entry gives them; otherwise the template keeps its
    // own.
    Json fields = {{"jumpRange", j["ramp"]}};
    if (j.contains("height")) fields["jumpHeight"] = j["height"];
    if (j.contains("time")) fields["jumpTime"] = j["time"];
    overrides.push_back(Override("", "JumpRamp", std::move(fields)));
  } else if (k == "barrel") {
    Json fields = {{"health", j["barrel"]}};
    if (j.contains("damage")) fields["damage"] = j["damage"];
    if (j.contains("blast")) fields["exlosionDamage"] = j["blast"];
    Json paths = Json::array();
    // Has to run before `paths` is moved into the fields. The stickmen go into `children`, which
    // is attached to the object at the end.
    Rewards(path, IntOr(j, "rewards", 0), 0.5, 0, level.stickmanTemplate, children, paths);
    fields["breakeRewards"] = std::move(paths);
    overrides.push_back(Override("", "ExplosiveBarrel", std::move(fields)));
  } else if (k == "skinCase") {
    Json fields = {{"health", j["skinCase"]}, {"skinIndex", j["skin"]}};
    if (j.contains("damage")) fields["damage"] = j["damage"];
    overrides.push_back(Override("", "SkinCase", std::move(fields)));
  } else if (k == "safe") {
    Json fields = {{"health", j["safe"]}};
    if (j.contains("damage")) fields["damage"] = j["damage"];
    // The first `coins` of the template's coins stay inside; the others go.
    const int coins = j["money"].get<int>();
    Json paths = Json::array();
    for (int i = 1; i <= coins; ++i) paths.push_back(path + "/Coin " + std::to_string(i));
    fields["breakeRewards"] = std::move(paths);
    overrides.push_back(Override("", "Safe", std::move(fields)));
    // With money 2 the rewards list Coin 1 and Coin 2, and this loop runs once, for i = 3, to
    // switch off Coin 3. With money 3 it does not run.
    for (int i = coins + 1; i <= kSafeCoins; ++i) overrides.push_back({{"path", "Coin " + std::to_string(i)}, {"active", false}});
  } else if (k == "giant") {
    Json fields = {{"health", j["giant"]}, {"rewardStickmanAmount", j["shed"]},
                   {"collectableStickman", level.stickmanTemplate}};
    if (j.contains("size")) {
      // The giant's authoring step: its model takes its size.
      const double s = j["size"].get<double>();
      fields["giantSize"] = Round(s);
      // The size goes to the component and to the model's scale together, so the two agree;
      // without "size" neither is overridden.
      overrides.push_back({{"path", "Turn/Model"}, {"scale", Vec(s, s, s)}});
    }
    // Built last because the size step may still add to `fields`, but put first so that the
    // component's override comes before the model's scale.
    overrides.insert(overrides.begin(), Override("", "EscapingGiant", std::move(fields)));
  } else if (k == "platform") {
    Json paths = Json::array();
    Rewards(path, j["platform"].get<int>(), 1.3, 0.2, level.stickmanTemplate, children, paths, true);
    // The list is written even for a platform of 0 stickmen.
    overrides.push_back(Override("", "TurnPlatform", {{"breakeRewards", std::move(paths)}}));
  } else if (k == "wall") {
    overrides.push_back(Override("", "BreakbableWall", {{"health", j["wall"]}}));
    // A wall is placed at x = 0, as gates and a pad are: Read accepts an "x" in such an entry, but
    // it does not move the object.
    x = 0;
  } else if (k == "pad") {
    // The price belongs to a component on the child "Pad", not on the root of the instance.
    overrides.push_back(Override("Pad", "PaymentArea", {{"_price", j["pad"]}}));
    x = 0;
  }
  Json out = {{"template", templ}, {"name", name}, {"position", Vec(x, 0, item.z)}};
  // Empty lists are left out: a saw without damage comes to just a template, a name and a
  // position.
  if (!overrides.empty()) out["overrides"] = std::move(overrides);
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

}  // namespace rs
