#include "app/LevelOverview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppSession.h"
#include "core/EnvironmentManager.h"
#include "core/Level.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "gun/CollectableStickmanManager.h"
#include "levelend/MultiplierManager.h"
#include "platform/assets/Assets.h"
#include "platform/backends/gl/PngWriter.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/Tweens.h"
#include "platform/world/World.h"

namespace rs {
namespace {

// The camera looks down at this angle below the horizon from far away through a
// narrow lens, so the picture is nearly a parallel projection: one scale all along
// the track, and upright things (target numbers, gate panes, the finish banner)
// still show their faces.
constexpr float kPitch = 55.0f;
constexpr float kDistance = 4000.0f;
constexpr float kDepthReach = 300.0f;  // clip planes this far before and beyond the track
// World units across one column: the widest road with its rails and a margin.
constexpr float kColumnUnits = 14.0f;
// Frames drawn after a level is built, before its pictures: starts, merged meshes,
// billboards turned to the camera.
constexpr int kSettleFrames = 3;

// The sheet's layout, in pixels.
constexpr int kTilesPerRow = 10;
constexpr int kSheetWidth = 4000;  // fewer tiles a row when ten wide tiles would pass it
constexpr int kPadding = 6;      // around and between tiles
constexpr int kColumnGap = 2;    // between a tile's columns
constexpr int kLabelHeight = 22;
constexpr int kGlyphScale = 2;
constexpr uint8_t kBackground[3] = {0x1E, 0x22, 0x27};
constexpr uint8_t kLabelBand[3] = {0x33, 0x39, 0x41};
constexpr uint8_t kLabelText[3] = {0xF2, 0xF4, 0xF6};
constexpr uint8_t kMissingText[3] = {0xFF, 0x6B, 0x5E};

// Digits of 5 × 7 pixels, rows top to bottom, the leftmost pixel in bit 4.
constexpr uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

// The pictures of one level, one per column, bottom of the track in the first.
struct LevelShots {
  int levelNo = 0;
  bool loaded = false;
  std::vector<std::vector<uint8_t>> columns;
};

class Sheet {
 public:
  Sheet(int width, int height) : width_(width), height_(height), rgba_(size_t(width) * size_t(height) * 4) {
    Fill(0, 0, width, height, kBackground);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& rgba() const { return rgba_; }

  void Fill(int x, int y, int w, int h, const uint8_t (&rgb)[3]) {
    for (int row = std::max(0, y); row < std::min(height_, y + h); ++row)
      for (int col = std::max(0, x); col < std::min(width_, x + w); ++col) {
        uint8_t* p = &rgba_[(size_t(row) * size_t(width_) + size_t(col)) * 4];
        p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
      }
  }
  // Copies a picture of w × h pixels (RGBA, rows top to bottom) with its top-left corner at (x, y).
  void Paste(int x, int y, int w, int h, const std::vector<uint8_t>& picture) {
    for (int row = 0; row < h; ++row) {
      if (y + row < 0 || y + row >= height_) continue;
      for (int col = 0; col < w; ++col) {
        if (x + col < 0 || x + col >= width_) continue;
        const uint8_t* from = &picture[(size_t(row) * size_t(w) + size_t(col)) * 4];
        uint8_t* to = &rgba_[(size_t(y + row) * size_t(width_) + size_t(x + col)) * 4];
        to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
      }
    }
  }
  // Writes a number in the digit font, its top-left corner at (x, y).
  void Number(int x, int y, int value, const uint8_t (&rgb)[3]) {
    const std::string digits = std::to_string(value);
    for (char c : digits) {
      const uint8_t* glyph = kDigits[c - '0'];
      for (int row = 0; row < 7; ++row)
        for (int bit = 0; bit < 5; ++bit)
          if (glyph[row] & (0x10 >> bit)) Fill(x + bit * kGlyphScale, y + row * kGlyphScale, kGlyphScale, kGlyphScale, rgb);
      x += 6 * kGlyphScale;
    }
  }

 private:
  int width_, height_;
  std::vector<uint8_t> rgba_;
};

// The z range of the level's visible pieces (stickmen left out: they stand on the road).
bool TrackRange(const GameObject& level, float& zMin, float& zMax) {
  std::vector<MeshRenderer*> renderers;
  level.GetComponentsInChildren(renderers);
  bool any = false;
  for (MeshRenderer* r : renderers) {
    if (r->skinned() || r->mesh == PrimitiveMesh::Stickman || !r->enabled()) continue;
    Vector3 lo, hi;
    Mesh::Primitive(r->mesh).Bounds(lo, hi);
    const Matrix4x4& m = r->transform().localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      float z = m.MultiplyPoint3x4(p).z;
      zMin = any ? std::min(zMin, z) : z;
      zMax = any ? std::max(zMax, z) : z;
      any = true;
    }
  }
  return any;
}

// Puts the camera so that the ground from z − length / 2 to z + length / 2 fills the
// picture from its bottom edge to its top edge, the road's centre line down its middle.
void PlaceCamera(Camera& camera, float zCentre, float length) {
  const float pitch = kPitch * Mathf::Deg2Rad;
  const Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  const Vector3 target{0.0f, 0.0f, zCentre};
  camera.transform().SetPositionAndRotation(target - forward * kDistance, Quaternion::Euler(kPitch, 0.0f, 0.0f));
  const float across = length * std::sin(pitch);
  camera.fieldOfView = 2.0f * std::atan(across * 0.5f / kDistance) * Mathf::Rad2Deg;
  camera.nearClipPlane = kDistance - kDepthReach;
  camera.farClipPlane = kDistance + kDepthReach;
}

// Shows the level's environment alone, without fog (the camera is far away).
void DressFor(const Level& level) {
  if (EnvironmentManager* environments = EnvironmentManager::Instance()) {
    for (const EnvironmentData& data : environments->environmentDatas)
      if (GameObject* scenery = data.environmentObject.Get()) scenery->SetActive(false);
    environments->SelectEnvironment(level.environmentIndex);
  }
  RenderSettings::fog = false;
}

// What the level looks like in play: the stickmen in the colour the game gives them at
// the start, a cross finish's pads risen (they wait below the road for the throw).
void ShowAsPlayed(GameObject& level) {
  if (CollectableStickmanManager* stickmen = CollectableStickmanManager::Instance()) {
    std::vector<CollectableStickman*> found;
    level.GetComponentsInChildren(found);
    stickmen->stickmen.assign(found.begin(), found.end());
    for (CollectableStickman* s : found) s->Init();
    stickmen->ChangeStickmenColor(stickmen->stickmanColor);
  }
  std::vector<MultiplierManager*> rows;
  level.GetComponentsInChildren(rows);
  for (MultiplierManager* row : rows) {
    row->ActivateMultipliers(int(row->mulipliers.size()));
    for (const Ref<Muliplier>& pad : row->mulipliers)
      if (pad) Tweens::Complete(pad->transform());
  }
}

}  // namespace

bool LevelOverview::ParseFlag(const std::vector<std::string>& args, size_t& i, LevelOverviewOptions& options,
                              bool& known, std::string& error) {
  const std::string& a = args[i];
  known = a == "--overview" || a == "--levels";
  if (!known) return true;
  if (i + 1 >= args.size()) {
    error = a + " needs a value";
    return false;
  }
  const std::string& v = args[++i];
  if (a == "--overview") {
    if (v.empty() || v.rfind("--", 0) == 0) {
      error = "--overview needs a file name, got '" + v + "'";
      return false;
    }
    options.out = v;
    return true;
  }
  int first = 0, last = 0;
  if (!ParseLevelRange(v, SceneController::kLastLevelNo, first, last)) {
    error = "--levels got '" + v + "' (expected A-B or N, levels 1 to " + std::to_string(SceneController::kLastLevelNo) +
            ", A not above B)";
    return false;
  }
  options.firstLevel = first;
  options.lastLevel = last;
  options.levelsGiven = true;
  return true;
}

int LevelOverview::Take(World& world, const LevelOverviewOptions& options, const DrawFrame& draw) {
  Camera* camera = Camera::Main();
  if (!camera || !EnvironmentManager::Instance()) {
    std::fprintf(stderr, "runshot: the overview needs the %s scene (a camera and the environments)\n", kScene);
    return 1;
  }
  int exitCode = 0;
  std::vector<uint8_t> picture;
  int w = 0, h = 0;
  std::vector<LevelShots> shots;
  int mostColumns = 1;
  GameObject* previous = nullptr;
  for (int no = options.firstLevel; no <= options.lastLevel; ++no) {
    LevelShots& shot = shots.emplace_back();
    shot.levelNo = no;
    if (previous) world.DestroyImmediate(previous);
    previous = nullptr;

    const std::string path = LevelManager::MainLevelPath(no);
    std::string error;
    std::shared_ptr<const Template> t = Assets::LoadTemplate(path, error);
    GameObject* object = t ? Assets::Instantiate(*t, Vector3::zero(), Quaternion::identity()) : nullptr;
    Level* level = object ? object->GetComponent<Level>() : nullptr;
    float zMin = 0, zMax = 0;
    if (!level || !TrackRange(*object, zMin, zMax)) {
      std::fprintf(stderr, "runshot: %s cannot be shown (%s)\n", path.c_str(),
                   !object ? (error.empty() ? "it cannot be built" : error.c_str())
                   : !level ? "it has no Level"
                            : "it draws nothing");
      if (object) world.DestroyImmediate(object);
      exitCode = 1;
      continue;
    }
    previous = object;
    // The long section of a varianted level.
    if (level->isVarianted) {
      for (int k = 0; k < 2; ++k)
        if (GameObject* section = level->variants[size_t(k)].Get()) section->SetActive(k == Level::VariantIndex(false));
      TrackRange(*object, zMin, zMax);
    }
    DressFor(*level);
    ShowAsPlayed(*object);

    // The ground one column covers follows from the window's shape.
    auto columnLength = [&] {
      const float aspect = w > 0 && h > 0 ? float(h) / float(w) : float(kColumnHeight) / float(kColumnWidth);
      return kColumnUnits * aspect / std::sin(kPitch * Mathf::Deg2Rad);
    };
    for (int frame = 0; frame < kSettleFrames; ++frame) {
      PlaceCamera(*camera, zMin + columnLength() * 0.5f, columnLength());
      if (!draw(picture, w, h) || w <= 0 || h <= 0) {
        std::fprintf(stderr, "runshot: cannot read the window for the overview\n");
        return 1;
      }
    }
    const float length = columnLength();
    const int columns = std::max(1, int(std::ceil((zMax - zMin) / length - 0.01f)));
    for (int k = 0; k < columns; ++k) {
      PlaceCamera(*camera, zMin + length * (float(k) + 0.5f), length);
      int cw = 0, ch = 0;
      if (!draw(picture, cw, ch) || cw != w || ch != h) {
        std::fprintf(stderr, "runshot: cannot read the window for the overview\n");
        return 1;
      }
      shot.columns.push_back(picture);
    }
    shot.loaded = true;
    mostColumns = std::max(mostColumns, columns);
  }
  if (previous) world.DestroyImmediate(previous);
  if (w <= 0 || h <= 0) w = kColumnWidth, h = kColumnHeight;

  const int count = int(shots.size());
  const int tileWidth = mostColumns * w + (mostColumns - 1) * kColumnGap;
  const int perRow = std::clamp(kSheetWidth / (tileWidth + kPadding), 1, std::min(kTilesPerRow, count));
  const int rows = (count + perRow - 1) / perRow;
  const int tileHeight = kLabelHeight + h;
  Sheet sheet(kPadding + perRow * (tileWidth + kPadding), kPadding + rows * (tileHeight + kPadding));
  for (int i = 0; i < count; ++i) {
    const LevelShots& shot = shots[size_t(i)];
    const int x = kPadding + (i % perRow) * (tileWidth + kPadding);
    const int y = kPadding + (i / perRow) * (tileHeight + kPadding);
    sheet.Fill(x, y, tileWidth, kLabelHeight, kLabelBand);
    sheet.Number(x + 4, y + (kLabelHeight - 7 * kGlyphScale) / 2, shot.levelNo, shot.loaded ? kLabelText : kMissingText);
    for (size_t k = 0; k < shot.columns.size(); ++k)
      sheet.Paste(x + int(k) * (w + kColumnGap), y + kLabelHeight, w, h, shot.columns[k]);
  }
  std::string error;
  if (!PngWriter::Write(options.out, sheet.width(), sheet.height(), sheet.rgba(), error)) {
    std::fprintf(stderr, "runshot: cannot save the overview %s: %s\n", options.out.c_str(), error.c_str());
    return 1;
  }
  std::printf("runshot: saved %s (%dx%d, levels %d to %d, %d columns a tile)\n", options.out.c_str(), sheet.width(),
              sheet.height(), options.firstLevel, options.lastLevel, mostColumns);
  return exitCode;
}

}  // namespace rs
