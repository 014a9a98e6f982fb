/*
 * Reads the recipe's finish plans and turns a plan into the JSON object tree that closes a level's
 * track. Read must succeed first: it checks the shared values and stores one plan per level, and
 * the builders rely on its guarantees, such as colour, material and stickman lists that are not
 * empty. Main and Bonus look a plan up, and Build styles the finish line and hands over to
 * BuildRoad or BuildCross. Objects refer to each other by full path strings, so the names written
 * into the tree and the names used in those paths must stay the same.
 */
#include "core/LevelFinishGenerator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/LevelJson.h"
#include "levelend/BreakableLevelEnd.h"
#include "levelend/EndRoad.h"
#include "levelend/Muliplier.h"

namespace rs {
namespace {

using LevelJson::Box;
using LevelJson::Round;
using LevelJson::Vec;

// Plain slabs and rails from z0 to z1 (local), in pieces that alternate `colors`.
void Ground(Json& children, const std::string& prefix, double width, double z0, double z1,
            const std::vector<std::string>& colors) {
  // The slab is centred half its thickness below zero, which puts its top at y = 0.
  constexpr double kPiece = 20, kThickness = 0.5;
  int piece = 0;
  // The small tolerance keeps rounding residue from adding a sliver at the end. From 0.8 to 45 the
  // pieces are 20, 20 and 4.2 long.
  for (double z = z0; z < z1 - 1e-6; z += kPiece, ++piece) {
    const double len = std::min(kPiece, z1 - z);
    children.push_back(Box(prefix + " " + std::to_string(piece + 1), Vec(0, -kThickness / 2, z + len / 2),
                           Vec(width, kThickness, len), colors[static_cast<size_t>(piece) % colors.size()]));
  }
  // 0.2 is half the rail's width of 0.4, so the rail's inner face meets the road's edge: a road 8
  // wide has rails at -4.2 and 4.2.
  const double railX = width / 2 + 0.2, mid = (z0 + z1) / 2, len = z1 - z0;
  children.push_back(Box(prefix + " Rail Left", Vec(-railX, 0.3, mid), Vec(0.4, 0.6, len), "RoadSide", true));
  children.push_back(Box(prefix + " Rail Right", Vec(railX, 0.3, mid), Vec(0.4, 0.6, len), "RoadSide", true));
}

// The templates are laid out for the standard road of 8; wider roads stretch them across.
constexpr double kTemplateWidth = 8;
// Only x is scaled, so depth and height keep the template's size: width 10 gives a scale of 1.25.
// At the standard width no "scale" member is written.
void FitWidth(Json& instance, double width) {
  if (std::fabs(width - kTemplateWidth) > 1e-9) instance["scale"] = Vec(width / kTemplateWidth, 1, 1);
}

// The blocks start just past the finish line; the throw starts 1 unit past it.
constexpr double kFirstBlock = 1.0;
// Plain road left after the last block.
constexpr double kRoadTail = 6.0;
constexpr double kThrowStart = 1.0;
// Pads start this far from the road's top, on the lower side; the MultiplierManager's curve
// describes their rise.
constexpr double kPadsBelow = -0.8;
// Both are measured from the "Pads" object, not from the finish line: the first three pads stand
// at 1.5, 4.5 and 7.5.
constexpr double kPadSpacing = 3.0, kFirstPad = 1.5;
constexpr double kRunwayBeyondPads = 14.0;
// Must match the obstacles in the RoadBlock template, because the overrides address them by path,
// from "Wall/Obstacle 1" to "Wall/Obstacle 3".
constexpr int kWallObstacles = 3;

}  // namespace

// Reads the part of an entry that main and bonus finishes share. A cross plan leaves blocks and
// health at their defaults, since BuildCross takes its size from the weapon tier instead.
bool LevelFinishGenerator::ReadPlan(RecipeReader& r, const Json& j, const std::string& p, Plan& out) {
  std::string kind;
  if (!r.String(j, "kind", p, kind)) return false;
  // "no" and "index" are accepted here because Read has already taken them from the entry.
  std::set<std::string> known = {"no", "index", "kind"};
  if (kind == "road") {
    out.kind = Plan::Kind::Road;
    // At least two blocks leave an ordinary one before the end wall, and the health limit keeps
    // the first wall weaker than that end wall.
    if (!r.Int(j, "blocks", p, 2, 100, out.blocks) || !r.Int(j, "health", p, 1, kEndWallHealth - 1, out.health))
      return false;
    known.insert({"blocks", "health"});
  } else if (kind == "cross") {
    out.kind = Plan::Kind::Cross;
  } else {
    return r.Fail(p + "/kind", "expected \"road\" or \"cross\"");
  }
  // A misspelt member is reported with its path instead of being silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key()))
      return r.Fail(p + "/" + it.key(), "unknown member (road: kind, blocks, health; cross: kind)");
  return true;
}

// Appends to the member lists without clearing them, so call it once on a fresh object. After a
// failure the lists may be partly filled and the object must not be used for building.
bool LevelFinishGenerator::Read(RecipeReader& r, const Json& recipe, int levelCount,
                                const std::vector<int>& bonusIndices) {
  const Json* j = r.Member(recipe, "finishes", "");
  if (!j) return false;
  const std::string p = "/finishes";
  if (!j->is_object()) return r.Fail(p, "expected an object");
  if (!r.Number(*j, "blockDepth", p, 1, 100, blockDepth_) || !r.Number(*j, "healthGrowth", p, 1, 10, healthGrowth_) ||
      !r.Int(*j, "damageEvery", p, 1, 100, damageEvery_) || !r.Number(*j, "padStep", p, 0, 10, padStep_))
    return false;

  const Json* most = r.Member(*j, "mostStickmen", p);
  if (!most) return false;
  if (!most->is_array() || most->empty()) return r.Fail(p + "/mostStickmen", "expected a list: one count per weapon tier");
  // The position in the list is the weapon tier, so the order of the counts matters.
  for (size_t i = 0; i < most->size(); ++i) {
    const Json& v = (*most)[i];
    if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 1000)
      return r.Fail(p + "/mostStickmen/" + std::to_string(i), "expected a count from 1 to 1000");
    mostStickmen_.push_back(v.get<int>());
  }
  // Reads one non-empty list of strings, either colours checked by ColorText or non-empty material
  // names. Empty lists are refused because the builders pick entries with a modulo by the list's
  // size.
  auto list = [&](const char* key, bool colors, std::vector<std::string>& out) {
    const Json* l = r.Member(*j, key, p);
    if (!l) return false;
    if (!l->is_array() || l->empty()) return r.Fail(p + "/" + key, "expected a list");
    for (size_t i = 0; i < l->size(); ++i) {
      const std::string ip = p + "/" + key + "/" + std::to_string(i);
      std::string s;
      if (colors) {
        if (!r.ColorText((*l)[i], ip, s)) return false;
      } else {
        if (!(*l)[i].is_string() || (*l)[i].get<std::string>().empty()) return r.Fail(ip, "expected a material's name");
        s = (*l)[i].get<std::string>();
      }
      out.push_back(std::move(s));
    }
    return true;
  };
  if (!list("blockColors", true, blockColors_) || !list("padMaterials", false, padMaterials_)) return false;

  const Json* mainList = r.Member(*j, "main", p);
  if (!mainList) return false;
  // An exact count, together with the check of "no" below, lets Main find level `no` directly at
  // position no - 1.
  if (!mainList->is_array() || static_cast<int>(mainList->size()) != levelCount)
    return r.Fail(p + "/main", "expected one finish for each of the " + std::to_string(levelCount) + " main levels");
  for (size_t i = 0; i < mainList->size(); ++i) {
    const std::string ip = p + "/main/" + std::to_string(i);
    int no = 0;
    if (!r.Int((*mainList)[i], "no", ip, 1, levelCount, no)) return false;
    if (no != static_cast<int>(i) + 1)
      return r.Fail(ip + "/no", "expected " + std::to_string(i + 1) + ": finishes are listed in level order");
    Plan plan;
    if (!ReadPlan(r, (*mainList)[i], ip, plan)) return false;
    main_.push_back(plan);
  }
  const Json* bonusList = r.Member(*j, "bonus", p);
  if (!bonusList) return false;
  if (!bonusList->is_array()) return r.Fail(p + "/bonus", "expected a list of bonus-level finishes");
  for (size_t i = 0; i < bonusList->size(); ++i) {
    const std::string ip = p + "/bonus/" + std::to_string(i);
    int index = 0;
    if (!r.Int((*bonusList)[i], "index", ip, 0, 1000000, index)) return false;
    // Three checks make a one-to-one match with the bonus levels: the index must exist, must not
    // repeat, and, after the loop, no bonus level may be left without an entry.
    if (std::find(bonusIndices.begin(), bonusIndices.end(), index) == bonusIndices.end())
      return r.Fail(ip + "/index", "expected the index of a bonus level");
    for (const auto& [known, plan] : bonus_)
      if (known == index) return r.Fail(ip + "/index", "expected an index not used before");
    Plan plan;
    if (!ReadPlan(r, (*bonusList)[i], ip, plan)) return false;
    bonus_.emplace_back(index, plan);
  }
  for (int index : bonusIndices)
    if (std::none_of(bonus_.begin(), bonus_.end(), [index](const auto& b) { return b.first == index; }))
      return r.Fail(p + "/bonus", "expected a finish for bonus level " + std::to_string(index));
  return true;
}

// Searches by index because bonus indices may have gaps and stand in any order. The returned
// reference points into this object and lasts no longer than it does.
const LevelFinishGenerator::Plan& LevelFinishGenerator::Bonus(int index) const {
  for (const auto& [known, plan] : bonus_)
    if (known == index) return plan;
  return bonus_.front().second;  // Read checked that every bonus level has one
}

Json LevelFinishGenerator::Build(const Plan& plan, const std::string& parentPath, double z, double width,
                                 int maxGunIndex, const std::vector<std::string>& roadColors,
                                 const std::string& lineColor, const std::string& stripeColor) const {
  // Every reference built below starts with this path, for example "Level 3/Track/Level End".
  const std::string path = parentPath + "/Level End";
  // Makes an override that recolours one named part of the template; the part names must exist in
  // both finish templates.
  auto colored = [](const char* part, const std::string& color) {
    return Json{{"path", part}, {"component", "MeshRenderer"}, {"fields", {{"color", color}}}};
  };
  Json finish = {{"template", plan.kind == Plan::Kind::Road ? "prefabs/LevelEnd/Finish" : "prefabs/LevelEnd/CrossFinish"},
                 {"name", "Finish"},
                 {"overrides", Json::array({colored("Line", lineColor), colored("Stripe", stripeColor),
                                            colored("Post Left", lineColor), colored("Post Right", lineColor)})}};
  // Must come before the return below, which moves `finish` into the chosen builder.
  FitWidth(finish, width);
  return plan.kind == Plan::Kind::Road ? BuildRoad(plan, path, z, width, std::move(finish))
                                       : BuildCross(path, z, width, maxGunIndex, roadColors, std::move(finish));
}

Json LevelFinishGenerator::BuildRoad(const Plan& plan, const std::string& path, double z, double width,
                                     Json finish) const {
  Json children = Json::array();
  children.push_back(std::move(finish));

  Json roads = Json::array();
  for (int k = 0; k < plan.blocks; ++k) {
    // The last block closes the road: it takes the fixed end-wall health and damage and is not a
    // vault, whatever its position.
    const bool endWall = k == plan.blocks - 1;
    const int multiplier = k + 2;
    const std::string name = "Block " + std::to_string(k + 1);
    const std::string& color = blockColors_[static_cast<size_t>(k) % blockColors_.size()];
    // Growth compounds per block and is rounded: health 10 with growth 1.3 gives 10, 13, 17 and
    // 22.
    const int health = endWall ? kEndWallHealth
                               : static_cast<int>(std::lround(plan.health * std::pow(healthGrowth_, k)));
    // Integer division makes steps: with damageEvery 3, the first three blocks cost 1 stickman,
    // the next three 2.
    const int damage = endWall ? kEndWallDamage : 1 + k / damageEvery_;
    // With 10 blocks, k = 5 to 8 are vaults and k = 9 is the end wall.
    const bool vault = !endWall && k >= plan.blocks / 2;
    Json overrides = Json::array({
        {{"component", "EndRoad"}, {"fields", {{"multiplier", multiplier}}}},
        {{"path", "Multiplier"}, {"component", "WorldText"}, {"fields", {{"text", EndRoad::Label(multiplier)}}}},
        {{"path", "Slab Left"}, {"component", "MeshRenderer"}, {"fields", {{"color", color}}}},
        {{"path", "Slab Right"}, {"component", "MeshRenderer"}, {"fields", {{"color", color}}}},
    });
    for (int i = 1; i <= kWallObstacles; ++i) {
      const std::string obstacle = "Wall/Obstacle " + std::to_string(i);
      overrides.push_back({{"path", obstacle},
                           {"component", "BreakableObstacle"},
                           {"fields", {{"health", health}, {"damage", damage}, {"isVault", vault}}}});
      if (endWall)
        overrides.push_back(
            {{"path", obstacle + "/Model"}, {"component", "MeshRenderer"}, {"fields", {{"color", "#3A3F4A"}}}});
      else if (vault)
        overrides.push_back(
            {{"path", obstacle + "/Model"}, {"component", "MeshRenderer"}, {"fields", {{"color", "#E0A526"}}}});
    }
    // With a depth of 8 the blocks stand at 1, 9, 17 and so on from the finish line.
    Json block = {{"template", "prefabs/LevelEnd/RoadBlock"},
                  {"name", name},
                  {"position", Vec(0, 0, kFirstBlock + k * blockDepth_)},
                  {"overrides", std::move(overrides)}};
    FitWidth(block, width);
    children.push_back(std::move(block));
    // Kept in road order, so a position in endRoads is the block's place along the road.
    roads.push_back(path + "/" + name);
  }
  // Ten blocks of depth 8 end at 81, and the tail runs on to 87.
  const double end = kFirstBlock + plan.blocks * blockDepth_;
  Ground(children, "Road End", width, end, end + kRoadTail, {blockColors_.back()});
  Json sign = {{"template", "prefabs/LevelEnd/HighScoreSign"},
               {"name", "High Score"},
               {"position", Vec(0, 0, kFirstBlock + BreakableLevelEnd::kSignAhead)}};
  FitWidth(sign, width);
  children.push_back(std::move(sign));

  return {{"name", "Level End"},
          {"position", Vec(0, 0, z)},
          {"components", Json::array({{{"type", "BreakableLevelEnd"},
                                       {"fields", {{"endRoads", std::move(roads)}, {"highScoreSign", path + "/High Score"}}}}})},
          {"children", std::move(children)}};
}

Json LevelFinishGenerator::BuildCross(const std::string& path, double z, double width, int maxGunIndex,
                                      const std::vector<std::string>& roadColors, Json finish) const {
  // A tier beyond the list uses its last entry: with five counts, maxGunIndex 7 reads the fifth.
  // Read refuses an empty list, so the upper bound is at least 0.
  const int tier = std::clamp(maxGunIndex, 0, static_cast<int>(mostStickmen_.size()) - 1);
  const int pads = mostStickmen_[static_cast<size_t>(tier)];
  Json children = Json::array();
  children.push_back(std::move(finish));
  children.push_back({{"name", "Throw"}, {"position", Vec(0, 0, kThrowStart)}, {"components", Json::array({{{"type", "LevelEnd"}}})}});
  // The runway's length follows the pad count: 10 pads end it at 1 + 1.5 + 30 + 14 = 46.5.
  Ground(children, "Runway", width, 0.8, kThrowStart + kFirstPad + pads * kPadSpacing + kRunwayBeyondPads, roadColors);

  Json padList = Json::array(), padObjects = Json::array();
  for (int k = 0; k < pads; ++k) {
    const std::string name = "Pad " + std::to_string(k + 1);
    // With padStep 0.2 the fourth pad (k = 3) has 1.6. The stored number and the visible label
    // both come from this value, so they agree.
    const double factor = 1.0 + padStep_ * k;
    padObjects.push_back(
        {{"template", "prefabs/LevelEnd/MultiplierPad"},
         {"name", name},
         {"position", Vec(0, kPadsBelow, kFirstPad + k * kPadSpacing)},
         {"overrides",
          Json::array({{{"component", "Muliplier"},
                        {"fields",
                         {{"multiplier", Round(factor)},
                          {"multiplierMat", padMaterials_[static_cast<size_t>(k) % padMaterials_.size()]}}}},
                       {{"path", "Text"}, {"component", "WorldText"}, {"fields", {{"text", Muliplier::Label(static_cast<float>(factor))}}}}})}});
    // The "/Pads/" step is needed because the pads become children of the "Pads" object created
    // below.
    padList.push_back(path + "/Pads/" + name);
  }
  // The pads' rise: quick, a little past the road, then settling.
  const Json curve = Json::array({{{"time", 0}, {"value", 0}, {"outTangent", 2.6}},
                                  {{"time", 0.7}, {"value", 1.08}},
                                  {{"time", 1}, {"value", 1}}});
  children.push_back({{"name", "Pads"},
                      {"position", Vec(0, 0, kThrowStart)},
                      {"components", Json::array({{{"type", "MultiplierManager"},
                                                   {"fields", {{"mulipliers", std::move(padList)}, {"animationCurve", curve}}}}})},
                      {"children", std::move(padObjects)}});
  return {{"name", "Level End"}, {"position", Vec(0, 0, z)}, {"children", std::move(children)}};
}

}  // namespace rs
