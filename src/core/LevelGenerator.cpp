/*
 * Turns one recipe into finished JSON text for the main levels, bonus levels, galleries and the
 * environments prefab. It works in two stages: the Read functions check the recipe and fill plain
 * structs, then the Build functions turn those structs into object trees without further checks.
 * Style and environments are read first because levels take defaults and limits from them, and
 * finishes are read once the bonus indices are known. Errors collect in one RecipeReader, and a
 * failed run hands back no outputs. Objects refer to each other by path, so names and paths must
 * change together.
 */
#include "core/LevelGenerator.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/LevelFinishGenerator.h"
#include "core/LevelJson.h"
#include "core/RecipeReader.h"
#include "core/TrackPlacement.h"
#include "platform/math/Math.h"
#include "platform/scene/Random.h"

namespace rs {
namespace {

// ---------------------------------------------------------------- reading the recipe

struct Style {
  double roadWidth = 8, pieceLength = 20, thickness = 0.5;
  std::vector<std::string> roadColors;
  double railWidth = 0.4, railHeight = 0.6;
  std::string railColor;
  double startLength = 10;
  std::string startColor, finishColor, finishStripeColor;
  std::string stickmanTemplate;  // what track stickmen and hidden rewards are instances of
};

// Scenery repeated every `spacing` units along the track on both sides, at a distance from the
// centre drawn between xMin and xMax.
struct Prop {
  std::string name;
  double spacing = 30, xMin = 10, xMax = 20;
  Json parts = Json::array();  // objects, ready to write
};

// The name doubles as the object's name and as the last part of the path "Environments/<name>".
struct Environment {
  std::string name, backgroundColor, groundColor;
  std::vector<Prop> props;
};

// One thing placed on the main track: a group of stickmen to pick up, a
// breakable target with stickmen hidden inside, or another track object.
struct TrackObject {
  // The kind decides which of the fields below have meaning; the others keep their defaults.
  enum class Kind { Stickmen, Target, Placed } kind = Kind::Stickmen;
  double x = 0, z = 0;
  int count = 1;                 // stickmen in the group
  bool line = false;             // stickmen one behind the other instead of side by side
  std::string targetTemplate;    // "prefabs/Targets/Block"
  int health = 1, damage = 1, rewards = 0;
  TrackPlacement::Item placed;   // Kind::Placed
};

// Everything BuildLevel needs to know about one level. ReadLevel fills it except for the names,
// the gallery flag and the finish, which Generate sets.
struct LevelPlan {
  std::string rootName;  // "Level 7"
  std::string file;      // "Levels/7.json"
  // For a varianted level this is only the common part; shortLength or longLength comes on top of
  // it.
  double length = 100, width = 8;
  int maxGunIndex = 0, environmentIndex = 0;
  bool varianted = false;
  bool gallery = false;  // a gallery's scene brings the carried pile and the forward line
  double shortLength = 0, longLength = 0;
  std::vector<TrackObject> track;
  // The variant sections' own objects, z from the section's start.
  std::vector<TrackObject> shortTrack, longTrack;
  LevelFinishGenerator::Plan finish;
};

using Reader = RecipeReader;

const std::set<std::string>& MeshNames() {
  static const std::set<std::string> names = {"Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};
  return names;
}

// Fills the style shared by all levels. It must run before any level is read, since ReadLevel
// takes its default width and the stickman template from it.
bool ReadStyle(Reader& r, const Json& recipe, Style& s) {
  const Json* j = r.Member(recipe, "style", "");
  if (!j) return false;
  const std::string p = "/style";
  if (!r.Number(*j, "roadWidth", p, 1, 100, s.roadWidth) || !r.Number(*j, "roadPieceLength", p, 1, 1000, s.pieceLength) ||
      !r.Number(*j, "roadThickness", p, 0.01, 10, s.thickness) || !r.Number(*j, "railWidth", p, 0.01, 10, s.railWidth) ||
      !r.Number(*j, "railHeight", p, 0.01, 10, s.railHeight) || !r.ColorMember(*j, "railColor", p, s.railColor) ||
      !r.Number(*j, "startLength", p, 0, 1000, s.startLength) || !r.ColorMember(*j, "startColor", p, s.startColor) ||
      !r.ColorMember(*j, "finishColor", p, s.finishColor) ||
      !r.ColorMember(*j, "finishStripeColor", p, s.finishStripeColor))
    return false;
  // Optional here, because a recipe without stickmen does not need it; ReadTrackObject demands it
  // once an entry uses stickmen or hidden rewards.
  if (r.Member(*j, "stickmanTemplate", p, false) && !r.String(*j, "stickmanTemplate", p, s.stickmanTemplate))
    return false;
  const Json* colors = r.Member(*j, "roadColors", p);
  if (!colors) return false;
  // Section picks colours with a modulo by this list's size, so an empty list would divide by
  // zero.
  if (!colors->is_array() || colors->empty()) return r.Fail(p + "/roadColors", "expected a list of colours");
  for (size_t i = 0; i < colors->size(); ++i) {
    std::string c;
    if (!r.ColorText((*colors)[i], p + "/roadColors/" + std::to_string(i), c)) return false;
    s.roadColors.push_back(c);
  }
  return true;
}

// Adds the part's pose and renderer to `out`, an object that already holds its name.
bool ReadPart(Reader& r, const Json& j, const std::string& p, Json& out) {
  std::string mesh, color;
  if (!r.String(j, "mesh", p, mesh)) return false;
  if (!MeshNames().count(mesh)) return r.Fail(p + "/mesh", "expected one of Box, Sphere, Cylinder, Capsule, Plane, Quad");
  if (!r.ColorMember(j, "color", p, color)) return false;
  // Rotation starts as null and is written only when given, whereas position and scale have
  // defaults that are always written.
  Json position = Json::array({0, 0, 0}), rotation, scale = Json::array({1, 1, 1});
  if (!r.Vector3Member(j, "position", p, position) || !r.Vector3Member(j, "rotation", p, rotation) ||
      !r.Vector3Member(j, "scale", p, scale))
    return false;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "mesh" && it.key() != "color" && it.key() != "position" && it.key() != "rotation" &&
        it.key() != "scale")
      return r.Fail(p + "/" + it.key(), "unknown member (a part has mesh, color, position, rotation, scale)");
  out["position"] = position;
  if (!rotation.is_null()) out["rotation"] = rotation;
  out["scale"] = scale;
  out["components"] = Json::array({{{"type", "MeshRenderer"}, {"fields", {{"mesh", mesh}, {"color", color}}}}});
  return true;
}

bool ReadEnvironments(Reader& r, const Json& recipe, double& groundWidth, double& sceneryStart, double& sceneryEnd,
                      std::vector<Environment>& envs) {
  const Json* j = r.Member(recipe, "environments", "");
  if (!j) return false;
  const std::string p = "/environments";
  // sceneryEnd takes the value just read for sceneryStart as its lower limit, so the scenery's
  // length cannot be negative.
  if (!r.Number(*j, "groundWidth", p, 1, 10000, groundWidth) ||
      !r.Number(*j, "sceneryStart", p, -10000, 10000, sceneryStart) ||
      !r.Number(*j, "sceneryEnd", p, sceneryStart, 10000, sceneryEnd))
    return false;
  const Json* list = r.Member(*j, "list", p);
  if (!list) return false;
  if (!list->is_array() || list->empty()) return r.Fail(p + "/list", "expected a list of environments");
  std::set<std::string> names;
  for (size_t e = 0; e < list->size(); ++e) {
    const Json& ej = (*list)[e];
    const std::string ep = p + "/list/" + std::to_string(e);
    Environment env;
    if (!r.String(ej, "name", ep, env.name) || !r.ColorMember(ej, "backgroundColor", ep, env.backgroundColor) ||
        !r.ColorMember(ej, "groundColor", ep, env.groundColor))
      return false;
    // A '/' would split the name into two steps of a path, and a repeated name would make two
    // environments share one path.
    if (env.name.find('/') != std::string::npos || !names.insert(env.name).second)
      return r.Fail(ep + "/name", "expected a unique name without '/'");
    const Json* props = r.Member(ej, "props", ep);
    if (!props) return false;
    if (!props->is_array()) return r.Fail(ep + "/props", "expected a list of props");
    for (size_t k = 0; k < props->size(); ++k) {
      const Json& pj = (*props)[k];
      const std::string pp = ep + "/props/" + std::to_string(k);
      Prop prop;
      // A spacing of at least 1 also makes sure that the placing loop in BuildEnvironments moves
      // forward.
      if (!r.String(pj, "name", pp, prop.name) || !r.Number(pj, "spacing", pp, 1, 10000, prop.spacing)) return false;
      const Json* x = r.Member(pj, "x", pp);
      if (!x) return false;
      // Size and types are tested before the values are read; the short-circuit order keeps
      // get<double> away from anything that is not a number.
      if (!x->is_array() || x->size() != 2 || !(*x)[0].is_number() || !(*x)[1].is_number() ||
          (*x)[0].get<double>() < 0 || (*x)[1].get<double>() < (*x)[0].get<double>())
        return r.Fail(pp + "/x", "expected [nearest, farthest] distances from the track centre, 0 <= nearest <= farthest");
      prop.xMin = (*x)[0].get<double>();
      prop.xMax = (*x)[1].get<double>();
      const Json* parts = r.Member(pj, "parts", pp);
      if (!parts) return false;
      if (!parts->is_array() || parts->empty()) return r.Fail(pp + "/parts", "expected a list of parts");
      for (size_t q = 0; q < parts->size(); ++q) {
        Json part = {{"name", "Part " + std::to_string(q)}};
        if (!ReadPart(r, (*parts)[q], pp + "/parts/" + std::to_string(q), part)) return false;
        prop.parts.push_back(std::move(part));
      }
      env.props.push_back(std::move(prop));
    }
    envs.push_back(std::move(env));
  }
  return true;
}

// One entry of a level's "track" list: {"stickmen": 3, "z": 20} or
// {"target": "prefabs/Targets/Block", "z": 40, "health": 6, "damage": 2, "rewards": 2}.
TrackPlacement::LevelInfo PlacementInfo(const LevelPlan& plan, const Style& style) {
  // Copies values out of the plan, so its width, maxGunIndex and gallery flag must be set before
  // the first track object is read.
  return {plan.maxGunIndex, plan.width, plan.gallery, style.stickmanTemplate};
}

// `zMost`: the length of the track the object stands on (the common part or a section).
bool ReadTrackObject(Reader& r, const Json& j, const std::string& p, const Style& style, const LevelPlan& plan,
                     double zMost, TrackObject& out) {
  if (!j.is_object()) return r.Fail(p, "expected an object");
  // x counts from the road's centre: a road 8 wide accepts -4 to 4. It may be left out and is then
  // 0.
  const double halfWidth = plan.width / 2;
  if (!r.Number(j, "z", p, 0, zMost, out.z) || !r.Number(j, "x", p, -halfWidth, halfWidth, out.x, false))
    return false;
  // Entries of the TrackPlacement kinds are handed over whole, so the member checks further down
  // do not apply to them. Their position has already been checked and is copied first.
  if (TrackPlacement::IsPlacement(j)) {
    out.kind = TrackObject::Kind::Placed;
    out.placed.x = out.x;
    out.placed.z = out.z;
    return TrackPlacement::Read(r, j, p, PlacementInfo(plan, style), out.placed);
  }
  const bool stickmen = j.contains("stickmen"), target = j.contains("target");
  // Equal flags mean that both members are present or neither is; an entry needs exactly one of
  // them.
  if (stickmen == target)
    return r.Fail(p, "expected either \"stickmen\" (a count) or \"target\" (a template), or one of the track objects (" +
                         TrackPlacement::KindNames() + ")");
  // The accepted members grow with the kind, so "health" on a stickmen entry is refused as
  // unknown.
  std::set<std::string> known = {"z", "x"};
  if (stickmen) {
    out.kind = TrackObject::Kind::Stickmen;
    std::string formation = "row";
    if (!r.Int(j, "stickmen", p, 1, 100, out.count)) return false;
    if (j.contains("formation") && !r.String(j, "formation", p, formation)) return false;
    if (formation != "row" && formation != "line") return r.Fail(p + "/formation", "expected \"row\" or \"line\"");
    out.line = formation == "line";
    known.insert({"stickmen", "formation"});
  } else {
    out.kind = TrackObject::Kind::Target;
    // Health starts at 1, while damage may be 0 for a target that costs no stickmen. Rewards may
    // be left out, which means none.
    if (!r.String(j, "target", p, out.targetTemplate) || !r.Int(j, "health", p, 1, 1000000000, out.health) ||
        !r.Int(j, "damage", p, 0, 1000, out.damage) || !r.Int(j, "rewards", p, 0, 20, out.rewards, false))
      return false;
    known.insert({"target", "health", "damage", "rewards"});
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key()))
      return r.Fail(p + "/" + it.key(), "unknown member (stickmen: z, x, stickmen, formation; targets: z, x, "
                                        "target, health, damage, rewards)");
  // Checked after both branches because targets need the template too, but only when they hide
  // rewards.
  if ((stickmen || out.rewards > 0) && style.stickmanTemplate.empty())
    return r.Fail(p, "stickmen need /style/stickmanTemplate");
  return true;
}

bool ReadLevel(Reader& r, const Json& j, const std::string& p, const Style& style, int environmentCount,
               LevelPlan& plan) {
  // The default must be in place before the read, since "width" is optional and an absent member
  // leaves the value alone.
  plan.width = style.roadWidth;
  if (!r.Number(j, "length", p, 1, 10000, plan.length) || !r.Number(j, "width", p, 1, 100, plan.width, false) ||
      !r.Int(j, "maxGunIndex", p, 0, LevelGenerator::kHighestGunIndex, plan.maxGunIndex) ||
      !r.Int(j, "environmentIndex", p, 0, environmentCount - 1, plan.environmentIndex))
    return false;
  // A list of track objects at `member` of `owner`, checked against a track of `length`
  // and moved `offset` along the road (a variant section starts where the common part ends).
  auto readTrack = [&](const Json& owner, const std::string& member, const std::string& at, double length,
                       double offset, std::vector<TrackObject>& out) {
    // A level or section without a track list is valid and simply stays empty.
    const Json* track = r.Member(owner, member, at, false);
    if (!track) return true;
    if (!track->is_array()) return r.Fail(at + "/" + member, "expected a list of track objects");
    for (size_t i = 0; i < track->size(); ++i) {
      TrackObject object;
      if (!ReadTrackObject(r, (*track)[i], at + "/" + member + "/" + std::to_string(i), style, plan, length, object))
        return false;
      // Both copies of z move, because a placed object is built from `placed` and the other kinds
      // from the outer fields. With a common part of 100, a section's z of 20 becomes 120.
      object.z += offset;
      object.placed.z += offset;
      out.push_back(std::move(object));
    }
    return true;
  };
  if (const Json* v = r.Member(j, "variants", p, false)) {
    plan.varianted = true;
    const std::string vp = p + "/variants";
    // Each section's objects are checked against that section's own length, then shifted by the
    // length of the common part.
    if (!r.Number(*v, "short", vp, 1, 10000, plan.shortLength) || !r.Number(*v, "long", vp, 1, 10000, plan.longLength) ||
        !readTrack(*v, "shortTrack", vp, plan.shortLength, plan.length, plan.shortTrack) ||
        !readTrack(*v, "longTrack", vp, plan.longLength, plan.length, plan.longTrack))
      return false;
  }
  if (!readTrack(j, "track", p, plan.length, 0, plan.track)) return false;
  // An error recorded along the way fails the level even if no call above returned false.
  return r.error().empty();
}

// ---------------------------------------------------------------- writing objects

using LevelJson::Box;
using LevelJson::Round;
using LevelJson::Vec;


// Road pieces from z0 to z1 (the road's top is y = 0), the two rails beside them,
// and the level's finish (when given). `piece` carries the colour alternation on.
Json Section(const std::string& name, const Style& s, double width, double z0, double z1, int& piece, Json finish) {
  Json children = Json::array();
  // The last piece is cut to fit: 100 to 150 with pieces of 20 gives 20, 20 and 10. The tolerance
  // avoids a sliver from rounding. `piece` is the caller's counter and leaves this loop three
  // higher in that case.
  for (double z = z0; z < z1 - 1e-6; z += s.pieceLength, ++piece) {
    const double len = std::min(s.pieceLength, z1 - z);
    children.push_back(Box("Road " + std::to_string(piece), Vec(0, -s.thickness / 2, z + len / 2),
                           Vec(width, s.thickness, len), s.roadColors[piece % s.roadColors.size()]));
  }
  // Half the rail's width beyond the road's edge makes the two touch: 4.2 for a road of 8 and
  // rails of 0.4. The rails' centre at half their height sets them down on y = 0.
  const double railX = width / 2 + s.railWidth / 2;
  const double mid = (z0 + z1) / 2, len = z1 - z0;
  children.push_back(Box("Rail Left", Vec(-railX, s.railHeight / 2, mid), Vec(s.railWidth, s.railHeight, len), s.railColor));
  children.push_back(Box("Rail Right", Vec(railX, s.railHeight / 2, mid), Vec(s.railWidth, s.railHeight, len), s.railColor));
  // A null finish means that the road continues, as the common part of a varianted level does.
  if (!finish.is_null()) children.push_back(std::move(finish));
  return {{"name", name}, {"children", std::move(children)}};
}

// Stickmen stand 1.1 apart: side by side across the road, or one behind the other.
constexpr double kStickmanSpacing = 1.1;

// The track objects of a level (or of one variant section, `section` its child of
// the root) under one parent, so they read as a group in the file.
Json BuildTrackObjects(const LevelPlan& plan, const std::vector<TrackObject>& track, const std::string& section,
                       const Style& s) {
  // Must spell the path of the object returned at the end, such as "Level 7/Track Objects" or
  // "Level 7/Short/Track Objects", because reward references are built from it.
  const std::string parent = plan.rootName + "/" + (section.empty() ? "" : section + "/") + "Track Objects";
  Json children = Json::array();
  int groups = 0, targets = 0;
  std::map<std::string, int> placed;  // objects of each kind so far, for their names
  for (const TrackObject& o : track) {
    if (o.kind == TrackObject::Kind::Placed) {
      const Json& e = o.placed.entry;
      // Hazards are counted by their own type and other placements by kind, so each sort gets its
      // own numbering from 1.
      const std::string key = o.placed.kind == "hazard" ? e["hazard"].get<std::string>() : o.placed.kind;
      children.push_back(TrackPlacement::Build(o.placed, parent, ++placed[key], PlacementInfo(plan, s)));
      continue;
    }
    if (o.kind == TrackObject::Kind::Stickmen) {
      Json men = Json::array();
      for (int i = 0; i < o.count; ++i) {
        // Centres a row on the group's x: three stickmen stand at -1.1, 0 and 1.1, two at -0.55
        // and 0.55. A line ignores this offset and runs forward from the group's z at 0, 1.1, 2.2.
        const double offset = (i - (o.count - 1) / 2.0) * kStickmanSpacing;
        men.push_back({{"template", s.stickmanTemplate},
                       {"name", "Stickman " + std::to_string(i + 1)},
                       {"position", o.line ? Vec(0, 0, i * kStickmanSpacing) : Vec(offset, 0, 0)},
                       {"rotation", Vec(0, 180, 0)}});
      }
      children.push_back({{"name", "Stickmen " + std::to_string(++groups)},
                          {"position", Vec(o.x, 0, o.z)},
                          {"children", std::move(men)}});
      continue;
    }
    const std::string name = "Target " + std::to_string(++targets);
    Json rewards = Json::array(), rewardPaths = Json::array();
    // Fills two matching lists: the reward objects, which become the target's children, and their
    // paths, which go into its breakeRewards field. The target's name has to be settled first, as
    // it is part of those paths.
    LevelJson::Rewards(parent + "/" + name, o.rewards, 0.5, 0, s.stickmanTemplate, rewards, rewardPaths);
    Json target = {{"template", o.targetTemplate},
                   {"name", name},
                   {"position", Vec(o.x, 0, o.z)},
                   {"overrides", Json::array({{{"component", "BreakableObstacle"},
                                               {"fields", {{"health", o.health},
                                                           {"damage", o.damage},
                                                           {"breakeRewards", std::move(rewardPaths)}}}}})}};
    // A target without rewards gets no "children" member at all.
    if (!rewards.empty()) target["children"] = std::move(rewards);
    children.push_back(std::move(target));
  }
  return {{"name", "Track Objects"}, {"children", std::move(children)}};
}

// Assembles the level's root: start slab, common road, track objects and, for a varianted level,
// the two sections. All z values count from the start of the common road, because neither the
// sections nor the track groups carry a position of their own.
Json BuildLevel(const LevelPlan& plan, const Style& s, const LevelFinishGenerator& finishes) {
  // The finish at the end of the section `section` (a child of the level's root).
  auto finishAt = [&](const std::string& section, double z) {
    // The parent path has to name the section the finish is really put into, since the finish's
    // references begin with it.
    return finishes.Build(plan.finish, plan.rootName + "/" + section, z, plan.width, plan.maxGunIndex, s.roadColors,
                          s.finishColor, s.finishStripeColor);
  };
  Json fields = {{"maxGunIndex", plan.maxGunIndex},
                 {"environmentIndex", plan.environmentIndex},
                 {"isVarianted", plan.varianted}};
  // The order is fixed by Level::VariantIndex, where 0 means short and 1 means long.
  if (plan.varianted)
    fields["variants"] = Json::array({plan.rootName + "/Short", plan.rootName + "/Long"});
  fields["roadWidth"] = Round(plan.width);

  Json children = Json::array();
  // The slab lies before the track, from -startLength to 0; a length of 10 centres it at -5.
  // Length 0 writes no slab.
  if (s.startLength > 0)
    children.push_back(Box("Start", Vec(0, -s.thickness / 2, -s.startLength / 2),
                           Vec(plan.width, s.thickness, s.startLength), s.startColor));
  int piece = 0;
  // A varianted level passes null here, because each of its sections ends with a finish of its
  // own.
  children.push_back(
      Section("Track", s, plan.width, 0, plan.length, piece, plan.varianted ? Json() : finishAt("Track", plan.length)));
  if (!plan.track.empty()) children.push_back(BuildTrackObjects(plan, plan.track, "", s));
  if (plan.varianted) {
    // Both sections continue from the same count, so colours and numbers carry on from the common
    // road whichever one is shown: after pieces 0 to 4, each starts at 5.
    int shortPiece = piece, longPiece = piece;
    // The section spans from the end of the common part onwards: with 100 and 50 it runs from 100
    // to 150, and its finish stands at 150.
    Json shortPart = Section("Short", s, plan.width, plan.length, plan.length + plan.shortLength, shortPiece,
                             finishAt("Short", plan.length + plan.shortLength));
    Json longPart = Section("Long", s, plan.width, plan.length, plan.length + plan.longLength, longPiece,
                            finishAt("Long", plan.length + plan.longLength));
    // These objects already had the common length added to their z in ReadLevel, so it must not be
    // added again here.
    if (!plan.shortTrack.empty()) shortPart["children"].push_back(BuildTrackObjects(plan, plan.shortTrack, "Short", s));
    if (!plan.longTrack.empty()) longPart["children"].push_back(BuildTrackObjects(plan, plan.longTrack, "Long", s));
    // Both sections are written inactive, and Level::Awake switches on the chosen one. An active
    // section here would lie on top of the other.
    shortPart["active"] = false;
    longPart["active"] = false;
    children.push_back(std::move(shortPart));
    children.push_back(std::move(longPart));
  }
  return {{"name", plan.rootName},
          // The target manager sits on the root so every target of the level, the
          // level-end road's included, lies below it.
          {"components", Json::array({{{"type", "Level"}, {"fields", std::move(fields)}},
                                      {{"type", "BreakableObstacleManager"}}})},
          {"children", std::move(children)}};
}

// Builds every environment with its ground and scattered props. All random draws come from one
// source in recipe order, so adding or changing a prop also shifts the draws of everything after
// it.
Json BuildEnvironments(const std::vector<Environment>& envs, double groundWidth, double zStart, double zEnd,
                       uint64_t seed) {
  RandomSource random(seed);
  Json datas = Json::array();
  Json children = Json::array();
  for (const Environment& env : envs) {
    datas.push_back({{"environmentObject", "Environments/" + env.name}, {"backgroundColor", env.backgroundColor}});
    Json scenery = Json::array();
    const double length = zEnd - zStart;
    // A slab 1 thick centred at -1.5 has its top at -1, one unit under the road's surface at 0.
    scenery.push_back(Box("Ground", Vec(0, -1.5, zStart + length / 2), Vec(groundWidth, 1, length), env.groundColor));
    for (const Prop& prop : env.props) {
      int n = 0;
      for (double z = zStart; z <= zEnd; z += prop.spacing) {
        // The counter runs across both sides, so even numbers stand on the left (negative x) and
        // odd ones on the right.
        for (int side : {-1, 1}) {
          const double x = side * random.Range(static_cast<float>(prop.xMin), static_cast<float>(prop.xMax));
          // Moves a prop by up to 30% of the spacing. With a spacing of 30 that is 9 units either
          // way, so neighbours on one side stay at least 12 apart, but the outermost props may
          // pass the scenery's ends.
          const double dz = random.Range(-0.3f, 0.3f) * prop.spacing;
          const double yaw = std::round(random.Range(0.0f, 359.0f));
          scenery.push_back({{"name", prop.name + " " + std::to_string(n++)},
                             {"position", Vec(x, 0, z + dz)},
                             {"rotation", Vec(0, yaw, 0)},
                             {"children", prop.parts}});
        }
      }
    }
    // Written inactive, like the level variants; the EnvironmentManager data above refers to each
    // environment by its path.
    children.push_back({{"name", env.name}, {"active", false}, {"children", std::move(scenery)}});
  }
  return {{"name", "Environments"},
          {"components", Json::array({{{"type", "EnvironmentManager"}, {"fields", {{"environmentDatas", datas}}}}})},
          {"children", std::move(children)}};
}

// ---------------------------------------------------------------- formatting

constexpr size_t kLineWidth = 110;

// One line, with a space after each ',' and ':'.
std::string Flat(const Json& v) {
  // Plain values end the recursion; only objects and arrays go on.
  if (!v.is_structured()) return v.dump();
  std::string out = v.is_object() ? "{" : "[";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    // Dumping the key as a JSON string adds the quotes and escapes special characters.
    if (v.is_object()) out += Json(it.key()).dump() + ": ";
    out += Flat(*it);
  }
  return out + (v.is_object() ? "}" : "]");
}

// Writes a value on one line when it fits and otherwise puts each member on its own line, deciding
// again for every member. Small vectors therefore stay compact inside large objects.
void FormatInto(const Json& v, size_t indent, std::string& out) {
  std::string flat = Flat(v);
  // Empty containers stay flat at any depth. The width counts the indent and the value but not the
  // key before it, so a line can run somewhat past the limit.
  if (!v.is_structured() || v.empty() || indent + flat.size() <= kLineWidth) {
    out += flat;
    return;
  }
  const std::string pad(indent + 2, ' ');
  out += v.is_object() ? "{\n" : "[\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    if (v.is_object()) out += Json(it.key()).dump() + ": ";
    FormatInto(*it, indent + 2, out);
  }
  out += "\n" + std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}

}  // namespace

std::string LevelGenerator::Format(const Json& value) {
  std::string out;
  FormatInto(value, 0, out);
  out += "\n";
  return out;
}

bool LevelGenerator::Generate(const Json& recipe, const std::string& file, std::vector<Output>& out,
                              std::string& error) {
  Reader r(file);
  // Cleared at the start and again by `failed`, so a caller gets either the full set of outputs or
  // none.
  out.clear();
  auto failed = [&] {
    error = r.error();
    out.clear();
    return false;
  };
  if (!recipe.is_object()) {
    r.Fail("", "expected an object");
    return failed();
  }
  int seed = 1;
  Style style;
  double groundWidth = 0, sceneryStart = 0, sceneryEnd = 0;
  std::vector<Environment> envs;
  // The short-circuit stops at the first problem. Environments must be known before the levels,
  // whose environmentIndex is checked against their number.
  if (!r.Int(recipe, "seed", "", 0, 1 << 30, seed) || !ReadStyle(r, recipe, style) ||
      !ReadEnvironments(r, recipe, groundWidth, sceneryStart, sceneryEnd, envs))
    return failed();

  const Json* levels = r.Member(recipe, "levels", "");
  if (!levels) return failed();
  // The comma operator runs Fail first to record the message; failed() then copies it to `error`
  // and supplies the false that is returned.
  if (!levels->is_array() || levels->size() != kLevelCount)
    return r.Fail("/levels", "expected the " + std::to_string(kLevelCount) + " main levels"), failed();
  std::vector<LevelPlan> plans;  // the main levels, then the bonus levels
  for (size_t i = 0; i < levels->size(); ++i) {
    const std::string p = "/levels/" + std::to_string(i);
    int no = 0;
    if (!r.Int((*levels)[i], "no", p, 1, kLevelCount, no)) return failed();
    // Forces position i to hold level i + 1, which the lookup of finishes further down relies on.
    if (no != static_cast<int>(i) + 1)
      return r.Fail(p + "/no", "expected " + std::to_string(i + 1) + ": levels are listed in order"), failed();
    LevelPlan plan;
    plan.rootName = "Level " + std::to_string(no);
    plan.file = "Levels/" + std::to_string(no) + ".json";
    if (!ReadLevel(r, (*levels)[i], p, style, static_cast<int>(envs.size()), plan)) return failed();
    plans.push_back(std::move(plan));
  }

  const Json* bonus = r.Member(recipe, "bonusLevels", "");
  if (!bonus) return failed();
  if (!bonus->is_array()) return r.Fail("/bonusLevels", "expected a list of bonus levels"), failed();
  // The set finds repeated indices, while the vector keeps the list's order, which is needed later
  // to match a plan to its index.
  std::set<int> indices;
  std::vector<int> bonusIndex;  // in the list's order
  for (size_t i = 0; i < bonus->size(); ++i) {
    const std::string p = "/bonusLevels/" + std::to_string(i);
    int index = 0;
    if (!r.Int((*bonus)[i], "index", p, 0, 1000000, index)) return failed();
    if (!indices.insert(index).second) return r.Fail(p + "/index", "expected an index not used before"), failed();
    bonusIndex.push_back(index);
    LevelPlan plan;
    plan.rootName = "Bonus Level " + std::to_string(index);
    plan.file = "Levels/Bonus_" + std::to_string(index) + ".json";
    if (!ReadLevel(r, (*bonus)[i], p, style, static_cast<int>(envs.size()), plan)) return failed();
    plans.push_back(std::move(plan));
  }

  // Every level's finish, then the levels.
  LevelFinishGenerator finishes;
  // Reads all finishes before anything is built, so each bonus index is known to have a plan when
  // Bonus is called.
  if (!finishes.Read(r, recipe, kLevelCount, std::vector<int>(indices.begin(), indices.end()))) return failed();
  for (size_t i = 0; i < plans.size(); ++i) {
    LevelPlan& plan = plans[i];
    // Plans from position kLevelCount on are bonus levels: the first of them takes bonusIndex[0],
    // the second bonusIndex[1].
    plan.finish = i < kLevelCount ? finishes.Main(static_cast<int>(i) + 1) : finishes.Bonus(bonusIndex[i - kLevelCount]);
    out.push_back({plan.file, Format(BuildLevel(plan, style, finishes))});
  }

  // Galleries: short tracks of every kind for a scene of their own ("Levels/<name>").
  if (const Json* galleries = r.Member(recipe, "galleries", "", false)) {
    if (!galleries->is_array()) return r.Fail("/galleries", "expected a list of galleries"), failed();
    std::set<std::string> names;
    for (size_t i = 0; i < galleries->size(); ++i) {
      const std::string p = "/galleries/" + std::to_string(i);
      LevelPlan plan;
      if (!r.String((*galleries)[i], "name", p, plan.rootName)) return failed();
      // Letters only, so a gallery's file cannot collide with a numbered level or with "Bonus_N",
      // whose names contain digits.
      if (plan.rootName.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") != std::string::npos ||
          !names.insert(plan.rootName).second)
        return r.Fail(p + "/name", "expected a unique name of letters"), failed();
      Json level = (*galleries)[i];
      level.erase("name");
      plan.file = "Levels/" + plan.rootName + ".json";
      // Set before ReadLevel, because track placements receive this flag while they are being
      // read.
      plan.gallery = true;
      if (!ReadLevel(r, level, p, style, static_cast<int>(envs.size()), plan)) return failed();
      // A gallery ends on the cross finish: the run is won without more money.
      plan.finish.kind = LevelFinishGenerator::Plan::Kind::Cross;
      out.push_back({plan.file, Format(BuildLevel(plan, style, finishes))});
    }
  }

  // One prefab holds all environments, and levels choose among them by environmentIndex, the
  // position in this list.
  out.push_back({"prefabs/Environments.json",
                 Format(BuildEnvironments(envs, groundWidth, sceneryStart, sceneryEnd, static_cast<uint64_t>(seed)))});
  return true;
}

// If the file cannot be read, `out` keeps its earlier content, since only Generate clears it. The
// file name is passed on for use by the reader that reports errors.
bool LevelGenerator::GenerateFromFile(const std::string& recipeFile, std::vector<Output>& out, std::string& error) {
  Json recipe;
  if (!RecipeReader::ReadFile(recipeFile, recipe, error)) return false;
  return Generate(recipe, recipeFile, out, error);
}

}  // namespace rs
