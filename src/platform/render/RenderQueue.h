#pragma once
// The renderer's CPU half, kept apart from any graphics library so that it can
// be tested and measured headless: it walks a world's renderers, lights and
// particle systems once a frame and lays out what the GPU needs — per-instance
// matrices and colours grouped by mesh, stickman bone palettes, transparent
// objects sorted back to front, particle billboards, the light's shadow volume,
// fog and light settings. Its vectors keep their memory from frame to frame.
//
// Instances of each mesh come in three runs: shadow casters outside the view,
// casters in view, then in-view objects that cast no shadow. The shadow pass
// draws the first two runs, the main pass the last two.
//
// Merged meshes (MergedMeshRenderer) come in the same three runs, one item per
// merged renderer, each drawn from its own buffers. World sprites
// (SpriteRenderer) are transparent: their corners are laid out in world space in
// drawing order, so that sprites next to each other in that order share a draw.
//
// Stickmen are skinned here, on the CPU: their vertices come out in world space,
// so the GPU only projects them (software rasterisers run vertex shaders on one
// thread, and bone lookups there cost more than this loop). Near figures are
// drawn with a finer mesh; shadows always use the far mesh, so a near figure
// that casts is also skinned once more, coarsely, into the far mesh's first run.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StickmanRig.h"

namespace rs {

class Camera;
class MergedMeshRenderer;
class Mesh;
class SpriteRenderer;
class Texture;
class SceneGraph;
struct Sprite;

/// One drawn object, laid out as the shader reads it.
struct MeshInstance {
  float rows[3][4];      ///< object → world, the three rows of a 3 × 4 matrix
  float normal[3][3];    ///< columns of the normal matrix (inverse transpose)
  float color[4];
};

/// One particle billboard, laid out as the shader reads it.
struct ParticleInstance {
  float position[3];
  float size;
  float rotation;  ///< radians
  float square;    ///< 0 soft disc, 1 square
  float color[4];
};

enum RenderRun { kCastOnly = 0, kCastVisible = 1, kVisibleOnly = 2, kRunCount = 3 };

struct InstanceRuns {
  std::array<std::vector<MeshInstance>, kRunCount> runs;
  void Clear() { for (auto& r : runs) r.clear(); }
  size_t Count(int run) const { return runs[run].size(); }
};

/// A stickman vertex in world space, laid out as the shader reads it.
struct SkinnedVertex {
  float position[3];
  float normal[3];   ///< not normalised (the shader does)
  uint32_t color;    ///< RGBA8, r in the lowest byte
};

/// Stickmen skinned with one level of detail: `figures` copies of its mesh, one
/// after the other.
struct FigureRun {
  std::vector<SkinnedVertex> vertices;
  size_t figures = 0;
  void Clear() { vertices.clear(); figures = 0; }
  size_t Count() const { return figures; }
};

/// A merged mesh to draw: the mesh (kept alive while queued) and its instance.
struct CustomMeshItem {
  std::shared_ptr<const Mesh> mesh;
  MeshInstance instance;
};

/// A corner of a world sprite, laid out as the shader reads it.
struct SpriteVertex {
  float position[3];  ///< world space
  float uv[2];
  uint32_t color;     ///< RGBA8, r in the lowest byte
};

enum class TransparentKind : uint8_t {
  Primitive,  ///< transparentInstances[index] of `mesh`
  Figure,     ///< figure `index` of transparentFigures[lod]
  Custom,     ///< transparentCustom[index]
  Sprite,     ///< sprite `index`: spriteVertices[4 * index] to [4 * index + 3]
};

/// A transparent object, drawn in back-to-front order (sprites next to each
/// other in that order share a draw).
struct TransparentItem {
  PrimitiveMesh mesh;
  TransparentKind kind;
  int lod;
  uint32_t index;
  float distance;
};

/// Draw calls of a frame's 3-D passes, as the GL backend makes them for a queue
/// (the widgets are drawn apart).
struct DrawCalls {
  size_t shadow = 0;  ///< the shadow depth pass
  size_t main = 0;    ///< the scene: opaque, sky, transparent, particles
  size_t total() const { return shadow + main; }
};

struct RenderViewData {
  Matrix4x4 view, projection, viewProjection;
  Vector3 cameraPosition;
  Color background{0.52f, 0.80f, 0.98f, 1.0f};
  bool fog = false;
  Color fogColor;
  float fogStart = 0, fogEnd = 1;
  Color ambient;
  bool hasLight = false;
  Vector3 lightDirection{0, -1, 0};  ///< the way light travels
  Color lightColor;                  ///< intensity included
  bool shadows = false;
  float shadowStrength = 0;
  int shadowMapSize = 0;
  Matrix4x4 shadowViewProjection;    ///< world → light clip space
  float shadowTexelWorld = 0;        ///< world size of one shadow-map texel
};

class RenderQueue {
 public:
  static constexpr int kMeshKinds = 7;
  static constexpr int kStickmanLods = StickmanRig::kLodCount;
  /// Most stickmen of one level of detail in one draw (a longer run takes more).
  static constexpr size_t kMaxFiguresPerDraw = 1024;
  /// Most sprites in one draw (a longer run of sprites takes more).
  static constexpr size_t kMaxSpritesPerDraw = 1024;
  /// Stickmen further than these from the camera (in units of their own size)
  /// use the middle and the far mesh. Shadows always use the far mesh.
  float lodMiddleDistance = 11.0f;
  float lodFarDistance = 24.0f;
  /// Shadows are drawn within this distance in front of the camera.
  float shadowDistance = 40.0f;

  /// Collects everything `camera` sees in `world` for a screen of the given size.
  /// `shadows` asks for the shadow volume and casters (when a light casts them).
  void Build(SceneGraph& world, const Camera& camera, bool shadows, int shadowMapSize);

  RenderViewData view;
  std::array<InstanceRuns, kMeshKinds> meshes;
  std::array<std::array<FigureRun, kRunCount>, kStickmanLods> stickmen;
  std::vector<MeshInstance> transparentInstances;
  std::array<FigureRun, kStickmanLods> transparentFigures;
  std::vector<TransparentItem> transparent;
  std::vector<ParticleInstance> particlesAlpha;
  std::vector<ParticleInstance> particlesAdditive;
  std::array<std::vector<CustomMeshItem>, kRunCount> customMeshes;
  std::vector<CustomMeshItem> transparentCustom;
  std::vector<SpriteVertex> spriteVertices;
  /// The texture every sprite samples (the sprite atlas's); null without sprites.
  const Texture* spriteTexture = nullptr;

  /// Objects drawn in the main pass this frame (instances, merged meshes,
  /// stickmen, transparent objects and sprites).
  size_t visibleCount() const;
  /// Sprites drawn this frame.
  size_t spriteCount() const { return spriteVertices.size() / 4; }
  /// The draw calls the GL backend makes for this frame's 3-D passes.
  DrawCalls drawCalls() const;

 private:
  struct Plane { Vector3 n; float d; };
  void Clear();
  void ExtractFrustum(const Matrix4x4& vp);
  bool InView(Vector3 center, float radius) const;
  bool InShadowVolume(Vector3 center, float radius) const;
  void SetupShadows(const Camera& camera, int mapSize);
  void AddMesh(MeshRenderer& r);
  void AddMerged(MergedMeshRenderer& r);
  void AddSprite(SpriteRenderer& s);
  void LayOutSprites();
  void AddStickman(MeshRenderer& r, const StickmanRig::Bones& bones);
  void AddParticles(SceneGraph& world);
  int LodFor(float distanceSquared, float scale) const;

  std::array<Plane, 6> frustum_{};
  Matrix4x4 lightView_;
  float shadowRadius_ = 0, shadowDepth_ = 0;
  bool castShadows_ = false;
  std::vector<std::pair<float, const ParticleSystem*>> systems_;
  struct Figure {
    float distance;
    MeshRenderer* renderer;
    const StickmanRig::Bones* bones;
  };
  std::vector<Figure> figures_;
  struct QueuedSprite {
    const SpriteRenderer* renderer;
    const Sprite* sprite;
  };
  std::vector<QueuedSprite> sprites_;
};

}  // namespace rs
