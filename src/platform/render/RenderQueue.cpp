/*
 * Turns a world into the draw lists of one frame. Build empties the previous lists, fills the
 * view, light and shadow data, then tests the renderers' bounding spheres against the camera
 * frustum and the shadow volume. Opaque objects land in runs chosen by visibility and casting;
 * translucent ones go into lists by type, plus one shared item list sorted back to front. The Add
 * methods read the frustum, camera position and light volume, so these must be set first, and
 * sprite corners can be laid out only after the sort.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/DrawDeferred.h"
#include "platform/render/Light.h"
#include "platform/render/MergedMeshRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace rs {

namespace {

struct Sphere {
  Vector3 center;
  float radius;
};

// Bounding sphere of each primitive in its own space.
const Sphere& LocalBounds(PrimitiveMesh kind) {
  // Worked out once, on the first call, and kept. The sphere has the box's centre and half its
  // diagonal as radius, so it encloses the whole box: a unit cube gives about 0.87.
  static const auto spheres = [] {
    std::array<Sphere, RenderQueue::kMeshKinds> s{};
    for (int i = 0; i < RenderQueue::kMeshKinds; ++i) {
      Vector3 lo, hi;
      Mesh::Primitive(PrimitiveMesh(i)).Bounds(lo, hi);
      s[size_t(i)] = {(lo + hi) * 0.5f, (hi - lo).Magnitude() * 0.5f};
    }
    return s;
  }();
  return spheres[size_t(kind)];
}

// Length of the longest axis column, used to grow bounding radii: scales of 1, 3 and 2 give 3.
// Comparing squared lengths leaves a single square root.
float MaxScale(const Matrix4x4& m) {
  return std::sqrt(
      std::max({m.GetColumn(0).SqrMagnitude(), m.GetColumn(1).SqrMagnitude(), m.GetColumn(2).SqrMagnitude()}));
}

// The matrix is stored as m[column][row], hence the swapped indices. The bottom row is dropped, so
// the matrix must be affine.
void WriteRows(const Matrix4x4& m, float rows[3][4]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) rows[r][c] = m.m[c][r];
}

void WriteInstance(const Matrix4x4& m, Color color, MeshInstance& out) {
  WriteRows(m, out.rows);
  // The inverse transpose of the 3 × 3 part, up to a positive factor (the shader
  // normalises): its columns are the cross products of the matrix's columns.
  Vector3 a = m.GetColumn(0), b = m.GetColumn(1), c = m.GetColumn(2);
  Vector3 n0 = Vector3::Cross(b, c), n1 = Vector3::Cross(c, a), n2 = Vector3::Cross(a, b);
  float det = Vector3::Dot(a, n0);
  // The cube root keeps the determinant's sign, which a mirrored matrix needs for its normals to
  // point the same way as with the true inverse transpose. An object flattened along an axis has a
  // determinant near zero and skips the division.
  float inv = std::fabs(det) > 1e-20f ? 1.0f / std::cbrt(det) : 1.0f;  // keeps magnitudes near 1
  const Vector3 cols[3] = {n0 * inv, n1 * inv, n2 * inv};
  for (int i = 0; i < 3; ++i) {
    out.normal[i][0] = cols[i].x;
    out.normal[i][1] = cols[i].y;
    out.normal[i][2] = cols[i].z;
  }
  out.color[0] = color.r;
  out.color[1] = color.g;
  out.color[2] = color.b;
  out.color[3] = color.a;
}

// Three rows of four floats for each bone; the fourth number of a row is the translation.
struct BoneRows {
  float r[StickmanRig::kBoneCount][12];
};

// Copies the bone matrices out of the transforms once per figure, so the vertex loop reads one
// flat array, and a figure skinned with two meshes reuses it.
void ReadBones(const StickmanRig::Bones& bones, BoneRows& out) {
  for (int i = 0; i < StickmanRig::kBoneCount; ++i)
    WriteRows(bones[size_t(i)]->localToWorldMatrix(), reinterpret_cast<float(*)[4]>(out.r[i]));
}

// Appends one figure: every vertex moved by its bone's matrix.
void Skin(const Mesh& mesh, const BoneRows& bones, uint32_t color, FigureRun& out) {
  // Figures are packed one after another, so the new one starts where the last ended. The resize
  // may move the storage, which is why the write pointer is taken after it.
  size_t start = out.vertices.size();
  out.vertices.resize(start + mesh.vertexCount());
  SkinnedVertex* v = out.vertices.data() + start;
  const Vector3* p = mesh.positions.data();
  const Vector3* n = mesh.normals.data();
  const uint8_t* b = mesh.bones.data();
  for (size_t i = 0, count = mesh.vertexCount(); i < count; ++i) {
    // Each vertex follows exactly one bone, with no blended weights. The mesh must give every
    // vertex a bone index below kBoneCount; it is not checked here.
    const float* m = bones.r[b[i]];
    v[i].position[0] = m[0] * p[i].x + m[1] * p[i].y + m[2] * p[i].z + m[3];
    v[i].position[1] = m[4] * p[i].x + m[5] * p[i].y + m[6] * p[i].z + m[7];
    v[i].position[2] = m[8] * p[i].x + m[9] * p[i].y + m[10] * p[i].z + m[11];
    // Normals are directions, so the translation in m[3], m[7] and m[11] is left out.
    v[i].normal[0] = m[0] * n[i].x + m[1] * n[i].y + m[2] * n[i].z;
    v[i].normal[1] = m[4] * n[i].x + m[5] * n[i].y + m[6] * n[i].z;
    v[i].normal[2] = m[8] * n[i].x + m[9] * n[i].y + m[10] * n[i].z;
    v[i].color = color;
  }
  ++out.figures;
}

}  // namespace

// Emptying the merged-mesh lists also releases their share in the meshes, which are thus held from
// one Build to the next.
void RenderQueue::Clear() {
  for (auto& m : meshes) m.Clear();
  for (auto& lod : stickmen)
    for (auto& run : lod) run.Clear();
  transparentInstances.clear();
  for (auto& run : transparentFigures) run.Clear();
  transparent.clear();
  particlesAlpha.clear();
  particlesAdditive.clear();
  for (auto& run : customMeshes) run.clear();
  transparentCustom.clear();
  spriteVertices.clear();
  // LayOutSprites sets this only when sprites are queued, so it must be reset here to be null in a
  // frame without any.
  spriteTexture = nullptr;
  systems_.clear();
  figures_.clear();
  sprites_.clear();
}

// The transparent list already holds one item for each translucent object and sprite, so their own
// lists are not added. Casters outside the view and particles are not counted.
size_t RenderQueue::visibleCount() const {
  size_t n = transparent.size();
  for (const auto& m : meshes) n += m.Count(kCastVisible) + m.Count(kVisibleOnly);
  for (const auto& lod : stickmen) n += lod[kCastVisible].Count() + lod[kVisibleOnly].Count();
  n += customMeshes[kCastVisible].size() + customMeshes[kVisibleOnly].size();
  return n;
}

DrawCalls RenderQueue::drawCalls() const {
  DrawCalls d;
  // Division rounded up: with at most 1024 per draw, 1025 figures take 2 draws and 0 take none.
  auto batches = [](size_t count, size_t most) { return (count + most - 1) / most; };
  for (const auto& m : meshes) {
    // The comparison adds 0 or 1, since all instances of a primitive mesh share one draw.
    d.shadow += m.Count(kCastOnly) + m.Count(kCastVisible) > 0;
    d.main += m.Count(kCastVisible) + m.Count(kVisibleOnly) > 0;
  }
  for (const auto& lod : stickmen) {
    d.shadow += batches(lod[kCastOnly].Count() + lod[kCastVisible].Count(), kMaxFiguresPerDraw);
    d.main += batches(lod[kCastVisible].Count() + lod[kVisibleOnly].Count(), kMaxFiguresPerDraw);
  }
  d.shadow += customMeshes[kCastOnly].size() + customMeshes[kCastVisible].size();
  d.main += customMeshes[kCastVisible].size() + customMeshes[kVisibleOnly].size();
  if (!view.shadows) d.shadow = 0;
  d.main += 1;  // the sky
  // Only neighbouring sprites share a draw; every other item costs one. The order sprite, sprite,
  // figure, sprite therefore makes 3 draws.
  for (size_t i = 0; i < transparent.size();) {
    size_t run = 1;
    if (transparent[i].kind == TransparentKind::Sprite)
      while (i + run < transparent.size() && run < kMaxSpritesPerDraw &&
             transparent[i + run].kind == TransparentKind::Sprite)
        ++run;
    ++d.main;
    i += run;
  }
  d.main += !particlesAlpha.empty();
  d.main += !particlesAdditive.empty();
  return d;
}

// A point is inside the view when its clip x, y and z each lie between -w and w. Each bound
// becomes a plane made of the matrix's fourth row plus or minus another row, with its normal
// pointing inwards.
void RenderQueue::ExtractFrustum(const Matrix4x4& vp) {
  auto row = [&](int r) { return Vector4{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto plane = [](Vector4 a, Vector4 b, float s) {
    Vector3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
    float d = a.w + s * b.w;
    // Dividing by the normal's length makes plane distances come out in world units, so InView can
    // compare them with a radius.
    float len = n.Magnitude();
    return Plane{n / len, d / len};
  };
  frustum_ = {plane(r3, r0, 1), plane(r3, r0, -1), plane(r3, r1, 1),
              plane(r3, r1, -1), plane(r3, r2, 1), plane(r3, r2, -1)};
}

// Rejects a sphere only when it lies wholly behind one plane: a centre 2 units outside with radius
// 3 stays. A sphere near a corner may pass without being seen, which costs a draw but loses
// nothing.
bool RenderQueue::InView(Vector3 c, float radius) const {
  for (const Plane& p : frustum_)
    if (Vector3::Dot(p.n, c) + p.d < -radius) return false;
  return true;
}

// Tests against a box in light space: shadowRadius_ to each side and from 0 to shadowDepth_ along
// the light, widened by the sphere's radius. The early return keeps an earlier frame's volume from
// being used.
bool RenderQueue::InShadowVolume(Vector3 c, float radius) const {
  if (!castShadows_) return false;
  Vector3 p = lightView_.MultiplyPoint3x4(c);
  float reach = shadowRadius_ + radius;
  return std::fabs(p.x) <= reach && std::fabs(p.y) <= reach && p.z >= -radius && p.z <= shadowDepth_ + radius;
}

void RenderQueue::SetupShadows(const Camera& camera, int mapSize) {
  const Transform& ct = camera.transform();
  // The sphere around the slice of the view that gets shadows.
  float d = std::min(shadowDistance, camera.farClipPlane);
  float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
  float aspect = Camera::ScreenAspect();
  float mid = d * 0.5f;
  // Distance from the middle of the slice to its corner at depth z. With a 90° field of view, a
  // square screen and d = 40, the far corner is at sqrt(40² + 40² + 20²) = 60.
  auto cornerDistance = [&](float z) {
    float h = z * tanHalf, w = h * aspect;
    return std::sqrt(w * w + h * h + (z - mid) * (z - mid));
  };
  // The radius depends on the lens and not on the camera's direction, so the texel size stays the
  // same while the camera turns.
  float radius = std::max(cornerDistance(camera.nearClipPlane), cornerDistance(d));
  Vector3 center = ct.position() + ct.forward() * mid;

  Vector3 dir = view.lightDirection;
  // The up vector must not run parallel to the light, so a light within about 8° of vertical uses
  // forward instead.
  Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
  // Snap the centre to whole shadow texels, so shadows do not crawl as the camera moves.
  float texel = 2.0f * radius / float(std::max(1, mapSize));
  // Snapping is done along the light's own axes. Its z is left alone, as moving along the light
  // does not shift the texel grid.
  Vector3 local = Quaternion::Inverse(rot) * center;
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  center = rot * local;

  const float behind = 80.0f;  // casters between the light and the volume
  shadowRadius_ = radius;
  // The volume starts at the eye, radius + 80 before the centre, and ends one radius past it. A
  // radius of 60 puts the eye 140 away and makes the depth 200.
  shadowDepth_ = 2.0f * radius + behind;
  Vector3 eye = center - dir * (radius + behind);
  lightView_ = Matrix4x4::TRS(eye, rot, Vector3::one()).Inverse();
  Matrix4x4 ortho;
  ortho.m[0][0] = 1.0f / radius;
  ortho.m[1][1] = 1.0f / radius;
  // Together with the -1 below, this maps light depth 0 to -1 and shadowDepth_ to 1.
  ortho.m[2][2] = 2.0f / shadowDepth_;
  ortho.m[3][2] = -1.0f;
  view.shadowViewProjection = ortho * lightView_;
  view.shadowMapSize = mapSize;
  view.shadowTexelWorld = texel;
  castShadows_ = true;
}

void RenderQueue::AddMesh(MeshRenderer& r) {
  const Matrix4x4& m = r.transform().localToWorldMatrix();
  const Sphere& local = LocalBounds(r.mesh);
  Vector3 center = m.MultiplyPoint3x4(local.center);
  float radius = local.radius * MaxScale(m);
  bool visible = InView(center, radius);
  if (r.color.a < 0.999f) {
    // Translucent objects cast no shadow, so being out of view is enough to drop them.
    if (!visible || r.color.a <= 0.0f) return;
    transparentInstances.emplace_back();
    WriteInstance(m, r.color, transparentInstances.back());
    // Squared distances sort in the same order as real ones and need no root. The index names the
    // instance just appended.
    transparent.push_back({r.mesh, TransparentKind::Primitive, 0, uint32_t(transparentInstances.size() - 1),
                           (center - view.cameraPosition).SqrMagnitude()});
    return;
  }
  bool caster = r.castShadows && InShadowVolume(center, radius);
  if (!visible && !caster) return;
  // A caster outside the view is kept, since its shadow may still fall into it.
  int run = caster ? (visible ? kCastVisible : kCastOnly) : kVisibleOnly;
  auto& list = meshes[size_t(r.mesh)].runs[size_t(run)];
  list.emplace_back();
  WriteInstance(m, r.color, list.back());
}

void RenderQueue::AddMerged(MergedMeshRenderer& r) {
  const std::shared_ptr<const Mesh>& mesh = r.sharedMesh();
  // A null or empty mesh is skipped, so every queued item has something to draw.
  if (!mesh || mesh->indices.empty()) return;
  const Matrix4x4& m = r.transform().localToWorldMatrix();
  Vector3 center = m.MultiplyPoint3x4(r.boundsCenter());
  float radius = r.boundsRadius() * MaxScale(m);
  bool visible = InView(center, radius);
  if (r.color.a < 0.999f) {
    if (!visible || r.color.a <= 0.0f) return;
    transparentCustom.push_back({mesh, {}});
    WriteInstance(m, r.color, transparentCustom.back().instance);
    transparent.push_back({r.mesh, TransparentKind::Custom, 0, uint32_t(transparentCustom.size() - 1),
                           (center - view.cameraPosition).SqrMagnitude()});
    return;
  }
  bool caster = r.castShadows && InShadowVolume(center, radius);
  if (!visible && !caster) return;
  int run = caster ? (visible ? kCastVisible : kCastOnly) : kVisibleOnly;
  auto& list = customMeshes[size_t(run)];
  list.push_back({mesh, {}});
  WriteInstance(m, r.color, list.back().instance);
}

void RenderQueue::AddSprite(SpriteRenderer& s) {
  if (s.color.a <= 0.0f) return;
  const Sprite* sprite = s.activeSprite();
  if (!sprite) return;
  const Matrix4x4& m = s.transform().localToWorldMatrix();
  Vector3 center = m.MultiplyPoint3x4(Vector3::zero());
  // Half the diagonal, so the sphere covers the sprite however it is turned: a size of 3 × 4 gives
  // 2.5 before scaling.
  float radius = 0.5f * std::sqrt(s.size.x * s.size.x + s.size.y * s.size.y) * MaxScale(m);
  if (!InView(center, radius)) return;
  // For now the index points into sprites_; LayOutSprites replaces it with the sprite's place in
  // drawing order.
  transparent.push_back({PrimitiveMesh::Quad, TransparentKind::Sprite, 0, uint32_t(sprites_.size()),
                         (center - view.cameraPosition).SqrMagnitude()});
  sprites_.push_back({&s, sprite});
}

// Writes the queued sprites' corners in drawing order, so that neighbours in the
// back-to-front order are neighbours in the vertex buffer too.
void RenderQueue::LayOutSprites() {
  if (sprites_.empty()) return;
  spriteTexture = &SpriteAtlas::Default().texture();
  uint32_t drawn = 0;
  for (TransparentItem& item : transparent) {
    if (item.kind != TransparentKind::Sprite) continue;
    const QueuedSprite& q = sprites_[item.index];
    const SpriteRenderer& s = *q.renderer;
    const Matrix4x4& m = s.transform().localToWorldMatrix();
    const float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
    const uint32_t color = PackColor(s.color);
    // Bottom-left, bottom-right, top-right, top-left, seen from -z.
    const Vector3 corners[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
    const Vector2 uv[4] = {q.sprite->uvMin, {q.sprite->uvMax.x, q.sprite->uvMin.y}, q.sprite->uvMax,
                           {q.sprite->uvMin.x, q.sprite->uvMax.y}};
    for (int c = 0; c < 4; ++c) {
      Vector3 p = m.MultiplyPoint3x4(corners[c]);
      spriteVertices.push_back({{p.x, p.y, p.z}, {uv[c].x, uv[c].y}, color});
    }
    // From here on the index counts sprites in drawing order, and its corners start at 4 * index.
    // Sprites queued as 0, 1, 2 but sorted as 2, 0, 1 get 0, 1, 2. Running this twice on one queue
    // would look up the wrong sprites.
    item.index = drawn++;
  }
}

void RenderQueue::AddStickman(MeshRenderer& r, const StickmanRig::Bones& bones) {
  // The first bone stands for the whole figure: its position and scale give the bounding sphere,
  // the level of detail and the sorting distance.
  const Transform& hips = *bones[0];
  float scale = MaxScale(hips.localToWorldMatrix());
  Vector3 center = hips.position();
  float radius = StickmanRig::kBoundingRadius * scale;
  bool visible = InView(center, radius);
  bool translucent = r.color.a < 0.999f;
  bool caster = !translucent && r.castShadows && InShadowVolume(center, radius);
  if (!visible && !caster) return;
  if (translucent && r.color.a <= 0.0f) return;
  float dist2 = (center - view.cameraPosition).SqrMagnitude();
  int lod = LodFor(dist2, scale);
  constexpr int kFar = kStickmanLods - 1;
  BoneRows rows;
  ReadBones(bones, rows);
  uint32_t color = PackColor(r.color);
  if (translucent) {
    FigureRun& out = transparentFigures[size_t(lod)];
    // Must come before Skin, which raises the count: until then Count() is the index the new
    // figure will get.
    transparent.push_back({PrimitiveMesh::Stickman, TransparentKind::Figure, lod, uint32_t(out.Count()), dist2});
    Skin(StickmanRig::SkinMesh(lod), rows, color, out);
    return;
  }
  // Both passes use the far mesh here, so one skinned copy serves the view and the shadow.
  if (visible && lod == kFar) {
    Skin(StickmanRig::SkinMesh(kFar), rows, color, stickmen[kFar][caster ? kCastVisible : kVisibleOnly]);
    return;
  }
  // A nearer figure that casts is split in two: the fine copy goes where only the main pass draws
  // it, the coarse one where only the shadow pass does.
  if (visible) Skin(StickmanRig::SkinMesh(lod), rows, color, stickmen[size_t(lod)][kVisibleOnly]);
  if (caster) Skin(StickmanRig::SkinMesh(kFar), rows, color, stickmen[kFar][kCastOnly]);
}

// Compares squares, so the scale is squared too. With the default distances, a figure of scale 1
// changes mesh beyond 11 and 24 units, and one of scale 2 beyond 22 and 48.
int RenderQueue::LodFor(float d2, float scale) const {
  float s2 = std::max(scale * scale, 1e-6f);
  if (d2 > lodFarDistance * lodFarDistance * s2) return 2;
  if (d2 > lodMiddleDistance * lodMiddleDistance * s2) return 1;
  return 0;
}

void RenderQueue::AddParticles(SceneGraph& world) {
  for (const ParticleSystem* ps : ParticleSystem::Enabled()) {
    if (ps->particleCount() == 0 || &ps->gameObject().world() != &world) continue;
    if (ps->onScreenCanvas()) continue;  // a UI effect: the widget pass draws it
    systems_.push_back({(ps->transform().position() - view.cameraPosition).SqrMagnitude(), ps});
  }
  // Furthest first, so nearer alpha-blended systems are laid over those behind. Whole systems are
  // ordered, not single particles across them.
  std::sort(systems_.begin(), systems_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, ps] : systems_) {
    auto& out = ps->blend == ParticleBlend::Additive ? particlesAdditive : particlesAlpha;
    const float square = ps->look == ParticleLook::Square ? 1.0f : 0.0f;
    ps->ForEachDrawn([&](const Particle& p, Vector3 pos, float size, float alpha) {
      out.push_back(
          {{pos.x, pos.y, pos.z}, size, p.rotation * Mathf::Deg2Rad, square, {p.color.r, p.color.g, p.color.b, alpha}});
    });
  }
}

void RenderQueue::Build(SceneGraph& world, const Camera& camera, bool shadows, int shadowMapSize) {
  // Poses and turns that waited for a draw reach the transforms read below.
  DrawDeferred::PrepareForDraw(world);
  Clear();
  const Transform& ct = camera.transform();
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  view.viewProjection = view.projection * view.view;
  view.cameraPosition = ct.position();
  view.background = camera.backgroundColor;
  view.fog = RenderSettings::fog;
  view.fogColor = RenderSettings::fogColor;
  view.fogStart = RenderSettings::fogStartDistance;
  // Keeps the end at least slightly past the start, so a linear fade never has an empty range to
  // divide by.
  view.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 1e-3f);
  view.ambient = RenderSettings::ambientLight;
  ExtractFrustum(view.viewProjection);

  Light* light = Light::Main(world);
  view.hasLight = light != nullptr;
  if (light) {
    view.lightDirection = light->direction().Normalized();
    // A negative intensity counts as no light.
    float k = std::max(0.0f, light->intensity);
    view.lightColor = {light->color.r * k, light->color.g * k, light->color.b * k, 1.0f};
  } else {
    view.lightColor = Color::black();
  }
  // Reset every frame before objects are added; only SetupShadows turns it on again.
  castShadows_ = false;
  view.shadows = shadows && light && light->shadows && shadowMapSize > 0;
  view.shadowStrength = light ? Mathf::Clamp01(light->shadowStrength) : 0.0f;
  // Reads view.lightDirection, so it must follow the light block, and must precede the renderers,
  // whose caster tests use the volume it sets.
  if (view.shadows) SetupShadows(camera, shadowMapSize);

  for (MeshRenderer* r : MeshRenderer::Enabled()) {
    if (&r->gameObject().world() != &world) continue;
    if (MergedMeshRenderer* merged = r->merged()) {
      AddMerged(*merged);
      continue;
    }
    // A skinned renderer without bones falls through to AddMesh and is drawn as its plain mesh.
    if (SkinnedMeshRenderer* skin = r->skinned())
      if (const StickmanRig::Bones* bones = skin->bones()) {
        figures_.push_back({((*bones)[0]->position() - view.cameraPosition).SqrMagnitude(), r, bones});
        continue;
      }
    AddMesh(*r);
  }
  // Near figures first: in a crowd the depth test then skips the hidden ones' pixels.
  std::sort(figures_.begin(), figures_.end(), [](const Figure& a, const Figure& b) { return a.distance < b.distance; });
  for (const Figure& f : figures_) AddStickman(*f.renderer, *f.bones);
  for (SpriteRenderer* s : SpriteRenderer::Enabled())
    if (&s->gameObject().world() == &world) AddSprite(*s);
  // Needs every translucent mesh, figure and sprite to be queued already. Items at equal distance
  // come out in no fixed order.
  std::sort(transparent.begin(), transparent.end(),
            [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
  LayOutSprites();
  AddParticles(world);
}

}  // namespace rs
