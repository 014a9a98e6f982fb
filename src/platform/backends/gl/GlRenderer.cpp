/*
 * Draws a frame of the scene with OpenGL. Render has the queue built for the main camera,
 * UploadFrame packs that queue into a few streamed buffers and notes where each group starts, and
 * the draw methods then run as shadow, opaque, sky, transparent and particle passes, with the UI
 * last. The noted starts are valid only for the queue uploaded last, so uploading has to come
 * before drawing. Init has to succeed first, since it makes the programs, vertex arrays and fixed
 * buffers the passes use. Scene targets, the shadow map and merged meshes are made when first
 * needed and kept between frames.
 */
#include "platform/backends/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "platform/backends/gl/GlShaders.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/StickmanRig.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace rs {

namespace {

// Caps how many copies of a figure's indices an index buffer holds; DrawFigures splits longer runs
// into several draws.
constexpr size_t kMaxFiguresPerDraw = RenderQueue::kMaxFiguresPerDraw;
constexpr int kSkyRows = 24;
constexpr uint64_t kForgetMeshAfterFrames = 600;  // a merged mesh not drawn for ~10 s leaves the GPU
// Lies just past the per-instance attributes 3 to 9, so a mesh can have a colour per vertex as
// well as one per instance.
constexpr GLuint kVertexColorAttribute = 10;

struct MeshVertex {
  float position[3];
  float normal[3];
};

// Takes 28 bytes against 24 for MeshVertex: the colour is four bytes, which the attribute set up
// in Upload turns into values from 0 to 1.
struct ColoredMeshVertex {
  float position[3];
  float normal[3];
  uint32_t color;
};

// While a vertex buffer is bound, OpenGL reads the pointer argument of VertexAttribPointer as a
// byte offset into that buffer.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Binds a buffer with fresh storage for this frame's data: at least `bytes`
// (growing by doubling, so the size settles after a few frames). Fresh storage
// lets the driver keep drawing last frame's data instead of waiting for it.
void Reserve(GLenum target, GLuint buffer, size_t& capacity, size_t bytes) {
  gl::BindBuffer(target, buffer);
  // With a capacity of 1000, a need of 1200 gives 2000 and a need of 5000 gives 5000. It never
  // shrinks.
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  // The contents are undefined from here until the caller fills them, and the buffer stays bound
  // so that BufferSubData can follow directly.
  gl::BufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
}

// Fills the bound vertex buffer with one V per vertex of `mesh`; returns the stride.
template <class V, class Make>
GLsizei BufferVertices(const Mesh& mesh, Make make) {
  // Normals are read with the index of the position, so a mesh needs at least as many normals as
  // positions.
  std::vector<V> vertices(mesh.vertexCount());
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = make(i, mesh.positions[i], mesh.normals[i]);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(V)), vertices.data(), GL_STATIC_DRAW);
  return GLsizei(sizeof(V));
}

}  // namespace

GlRenderer::~GlRenderer() {
  // A null entry point means the OpenGL functions were not loaded, so there is nothing to release.
  // Otherwise the context must still be current, both here and while the program members are
  // destroyed after this body.
  if (!gl::DeleteBuffers) return;
  DestroyTargets();
  auto drop = [](GpuMesh& m) {
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  };
  for (auto& m : meshes_) drop(m);
  for (auto& [key, m] : customMeshes_) drop(m.gpu);
  for (auto& f : figureIndices_) {
    if (f.vao) gl::DeleteVertexArrays(1, &f.vao);
    if (f.ibo) gl::DeleteBuffers(1, &f.ibo);
  }
  // OpenGL skips zero names in these lists, so the handles need no test one by one.
  GLuint buffers[] = {quadVbo_, skyVbo_, particleVbo_, instanceVbo_, figureVbo_, spriteVbo_, spriteIbo_};
  gl::DeleteBuffers(7, buffers);
  GLuint arrays[] = {skyVao_, particleVao_, spriteVao_};
  gl::DeleteVertexArrays(3, arrays);
  if (shadowMap_) gl::DeleteTextures(1, &shadowMap_);
  if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
}

bool GlRenderer::BuildMeshProgram(MeshProgram& p, const char* defines, std::string& error) {
  // The defines go ahead of the lighting code so that its conditional parts can see them too.
  std::string prelude = std::string(defines) + GlShaders::kMeshLighting;
  if (!p.program.Build(GlShaders::kMeshVertex, GlShaders::kMeshFragment, prelude, error)) return false;
  const GlProgram& g = p.program;
  // A uniform that a variant does not use gets location -1, and OpenGL ignores values set there.
  // That lets all the variants share this one list.
  p.viewProjection = g.Uniform("uViewProjection");
  p.shadowViewProjection = g.Uniform("uShadowViewProjection");
  p.shadowNormalOffset = g.Uniform("uShadowNormalOffset");
  p.cameraPosition = g.Uniform("uCameraPosition");
  p.lightDirection = g.Uniform("uLightDirection");
  p.lightColor = g.Uniform("uLightColor");
  p.ambient = g.Uniform("uAmbient");
  p.fogColor = g.Uniform("uFogColor");
  p.fog = g.Uniform("uFog");
  p.shadows = g.Uniform("uShadows");
  p.shadowStrength = g.Uniform("uShadowStrength");
  p.shadowTaps = g.Uniform("uShadowTaps");
  p.shadowTexel = g.Uniform("uShadowTexel");
  p.shadowMap = g.Uniform("uShadowMap");
  return true;
}

// Records the mesh's buffers and attribute layout in a new vertex array. The per-instance
// attributes are switched on but get no pointers here, so BindInstances has to run with this
// vertex array bound before a draw. Names already in `out` are overwritten without being deleted,
// so pass an empty one.
void GlRenderer::Upload(const Mesh& mesh, GpuMesh& out) {
  gl::GenVertexArrays(1, &out.vao);
  gl::GenBuffers(1, &out.vbo);
  gl::GenBuffers(1, &out.ibo);
  gl::BindVertexArray(out.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, out.vbo);
  GLsizei stride = 0;
  // Colours count only when there is exactly one per vertex. Otherwise attribute 10 stays disabled
  // in this vertex array and the shader reads the constant white that Init sets.
  if (mesh.colors.size() == mesh.vertexCount()) {
    stride = BufferVertices<ColoredMeshVertex>(mesh, [&](size_t i, const Vector3& p, const Vector3& n) {
      return ColoredMeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, mesh.colors[i]};
    });
    gl::EnableVertexAttribArray(kVertexColorAttribute);
    gl::VertexAttribPointer(kVertexColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            Offset(offsetof(ColoredMeshVertex, color)));
  } else {
    stride = BufferVertices<MeshVertex>(mesh, [](size_t, const Vector3& p, const Vector3& n) {
      return MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}};
    });
  }
  // The index buffer binding is stored in the vertex array, so this has to happen while out.vao is
  // bound.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
  // Both vertex layouts start with the position and the normal.
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  // Per-instance attributes: the matrix rows, the normal matrix and the colour.
  for (GLuint a = 3; a <= 9; ++a) {
    gl::EnableVertexAttribArray(a);
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    gl::VertexAttribDivisor(a, 1);
  }
  // Unbinding keeps a later index buffer binding from changing this mesh's vertex array.
  gl::BindVertexArray(0);
  out.indexCount = GLsizei(mesh.indices.size());
  out.vertexCount = GLsizei(mesh.vertexCount());
}

// Searches for part of the name because drivers put further details around it. It relies on the
// name that Init reads.
bool GlRenderer::softwareDevice() const {
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"})
    if (deviceName_.find(name) != std::string::npos) return true;
  return false;
}

bool GlRenderer::Init(std::string& error) {
  // GetString can return null, in which case the name is left as it was.
  if (const GLubyte* name = gl::GetString(gl::DeviceNameQuery())) deviceName_ = reinterpret_cast<const char*>(name);
  // Four variants of one shader pair: instanced meshes or vertices already in world space, each
  // with full shading or depth only. The first failure stops the chain and leaves its message in
  // `error`.
  if (!BuildMeshProgram(rigid_, "", error) || !BuildMeshProgram(skinned_, "#define WORLD_SPACE\n", error) ||
      !BuildMeshProgram(rigidDepth_, "#define DEPTH_ONLY\n", error) ||
      !BuildMeshProgram(skinnedDepth_, "#define WORLD_SPACE\n#define DEPTH_ONLY\n", error))
    return false;
  if (!sky_.Build(GlShaders::kSkyVertex, GlShaders::kSkyFragment, "", error)) return false;
  skyInverse_ = sky_.Uniform("uInverseViewProjection");
  skyCamera_ = sky_.Uniform("uCameraPosition");
  skyTop_ = sky_.Uniform("uTop");
  skyHorizon_ = sky_.Uniform("uHorizon");
  if (!particles_.Build(GlShaders::kParticleVertex, GlShaders::kParticleFragment, "", error)) return false;
  partViewProjection_ = particles_.Uniform("uViewProjection");
  partRight_ = particles_.Uniform("uCameraRight");
  partUp_ = particles_.Uniform("uCameraUp");
  partCamera_ = particles_.Uniform("uCameraPosition");
  partFogColor_ = particles_.Uniform("uFogColor");
  partFog_ = particles_.Uniform("uFog");
  partAdditive_ = particles_.Uniform("uAdditive");
  if (!sprites_.Build(GlShaders::kSpriteVertex, GlShaders::kSpriteFragment, "", error)) return false;
  spriteViewProjection_ = sprites_.Uniform("uViewProjection");
  spriteTexture_ = sprites_.Uniform("uTexture");
  spriteCamera_ = sprites_.Uniform("uCameraPosition");
  spriteFogColor_ = sprites_.Uniform("uFogColor");
  spriteFog_ = sprites_.Uniform("uFog");
  if (!uiPass_.Init(error)) return false;
  // Meshes without colours per vertex read this constant for them.
  gl::VertexAttrib4f(kVertexColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);

  // The slot in meshes_ is the PrimitiveMesh value, the same number that indexes the queue's mesh
  // kinds.
  for (int i = 0; i < RenderQueue::kMeshKinds; ++i) Upload(Mesh::Primitive(PrimitiveMesh(i)), meshes_[size_t(i)]);
  gl::GenBuffers(1, &instanceVbo_);
  gl::GenBuffers(1, &figureVbo_);
  for (auto& f : figureIndices_) {
    gl::GenVertexArrays(1, &f.vao);
    gl::GenBuffers(1, &f.ibo);
    gl::BindVertexArray(f.vao);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, f.ibo);
    // Figures carry position, normal and colour in each vertex. Attribute 9 has no divisor here,
    // unlike in the vertex arrays made by Upload, so it advances per vertex. The index buffers
    // stay empty until EnsureFigureIndices fills them.
    for (GLuint a : {0u, 1u, 9u}) gl::EnableVertexAttribArray(a);
  }

  // The sky: a strip of rows from the bottom of the screen to the top.
  std::vector<float> rows;
  // Row 0 is at y = -1, row 12 at 0 and row 24 at 1. That makes 25 rows of two vertices, 50 in
  // all, which is the count DrawSky asks for.
  for (int r = 0; r <= kSkyRows; ++r) {
    float y = -1.0f + 2.0f * float(r) / float(kSkyRows);
    rows.insert(rows.end(), {-1.0f, y, 1.0f, y});
  }
  gl::GenVertexArrays(1, &skyVao_);
  gl::GenBuffers(1, &skyVbo_);
  gl::BindVertexArray(skyVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(rows.size() * sizeof(float)), rows.data(), GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, Offset(0));

  // Corners of a quad as a triangle strip, for the particle billboards.
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  gl::GenBuffers(1, &quadVbo_);
  gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

  gl::GenVertexArrays(1, &particleVao_);
  gl::GenBuffers(1, &particleVbo_);
  gl::BindVertexArray(particleVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  gl::EnableVertexAttribArray(0);
  // The vertex array remembers which buffer this pointer refers to, so attribute 0 keeps reading
  // the corners after DrawParticles binds the particle buffer for the others.
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, Offset(0));
  for (GLuint a = 1; a <= 3; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribDivisor(a, 1);
  }
  gl::BindVertexArray(0);

  // World sprites: corners streamed each frame; the quads' indices made once.
  std::vector<uint32_t> quads;
  quads.reserve(RenderQueue::kMaxSpritesPerDraw * 6);
  // Each sprite has four corners and two triangles. Sprite 0 uses 0, 1, 2, 0, 2, 3 and sprite 1
  // uses 4, 5, 6, 4, 6, 7.
  for (uint32_t q = 0; q < RenderQueue::kMaxSpritesPerDraw; ++q)
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) quads.push_back(4 * q + i);
  gl::GenVertexArrays(1, &spriteVao_);
  gl::GenBuffers(1, &spriteVbo_);
  gl::GenBuffers(1, &spriteIbo_);
  gl::BindVertexArray(spriteVao_);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(uint32_t)), quads.data(), GL_STATIC_DRAW);
  // Only enabled here; DrawSprites sets the pointers, because the first sprite differs from draw
  // to draw.
  for (GLuint a = 0; a <= 2; ++a) gl::EnableVertexAttribArray(a);
  gl::BindVertexArray(0);

  // OpenGL holds an error until it is read, so one check covers the calls above. An error still
  // pending from before Init would be reported here too.
  if (gl::GetError() != GL_NO_ERROR) {
    error = "OpenGL reported an error while setting up";
    return false;
  }
  return true;
}

// A minimised window can report a size of 0 by 0. The lower limit of 1 keeps the viewport, the
// render size and the read-back buffer from becoming empty.
void GlRenderer::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void GlRenderer::DestroyTargets() {
  if (sceneFbo_) gl::DeleteFramebuffers(1, &sceneFbo_);
  if (resolveFbo_) gl::DeleteFramebuffers(1, &resolveFbo_);
  GLuint rbs[] = {sceneColor_, sceneDepth_, resolveColor_};
  for (GLuint rb : rbs)
    if (rb) gl::DeleteRenderbuffers(1, &rb);
  // The handles are zeroed because EnsureTargets and Render test them to learn whether a target
  // exists.
  sceneFbo_ = resolveFbo_ = sceneColor_ = sceneDepth_ = resolveColor_ = 0;
  targetWidth_ = targetHeight_ = 0;
  // No real sample count is -1, so the next EnsureTargets call cannot mistake this state for a
  // matching target.
  targetSamples_ = -1;
}

// Makes the offscreen colour and depth buffers, plus a single-sample colour buffer when
// multisampling is on. Returns false when the driver rejects them, and the caller then draws to
// the window.
bool GlRenderer::EnsureTargets(int width, int height, int samples) {
  // An unchanged request returns the earlier outcome. After a failure sceneFbo_ is 0, so the same
  // size gives false again without another attempt each frame.
  if (width == targetWidth_ && height == targetHeight_ && samples == targetSamples_) return sceneFbo_ != 0;
  DestroyTargets();
  targetWidth_ = width;
  targetHeight_ = height;
  targetSamples_ = samples;
  auto storage = [&](GLuint rb, GLenum format, int s) {
    gl::BindRenderbuffer(GL_RENDERBUFFER, rb);
    if (s > 0) gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
    else gl::RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  gl::GenFramebuffers(1, &sceneFbo_);
  gl::GenRenderbuffers(1, &sceneColor_);
  gl::GenRenderbuffers(1, &sceneDepth_);
  storage(sceneColor_, GL_RGBA8, samples);
  storage(sceneDepth_, GL_DEPTH_COMPONENT24, samples);
  gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Multisampled colour cannot be scaled while it is being resolved, so it needs a stop of its own
  // size before the copy to the window.
  if (ok && samples > 0) {
    gl::GenFramebuffers(1, &resolveFbo_);
    gl::GenRenderbuffers(1, &resolveColor_);
    storage(resolveColor_, GL_RGBA8, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // Only the first failure is logged, even if other sizes fail later.
    if (!targetsFailed_) Log::Error("Renderer: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                    " scene target; drawing straight to the window");
    targetsFailed_ = true;
    DestroyTargets();
    // DestroyTargets has just cleared the remembered size, so it is stored again to mark this
    // request as already tried.
    targetWidth_ = width;
    targetHeight_ = height;
    targetSamples_ = samples;
    return false;
  }
  return true;
}

void GlRenderer::EnsureShadowMap(int size) {
  // The framebuffer object is made once and kept; only the texture is replaced when the size
  // changes.
  if (size == shadowSize_ && shadowFbo_) return;
  if (shadowMap_) gl::DeleteTextures(1, &shadowMap_);
  if (!shadowFbo_) gl::GenFramebuffers(1, &shadowFbo_);
  gl::GenTextures(1, &shadowMap_);
  gl::BindTexture(GL_TEXTURE_2D, shadowMap_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now returns the result of comparing a reference depth with the stored one, not the
  // depth itself. Together with linear filtering this can blend neighbouring results, which
  // softens the shadow's edge.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, and desktop OpenGL can treat a framebuffer as incomplete if it
  // still names one to draw to or read from. Both settings belong to this framebuffer, so setting
  // them once is enough.
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = size;
}

// Works in two steps for each kind of data: add up the sizes and reserve storage once, then copy
// the groups in a fixed order while noting their starts. A group added to the copying must be
// added to the sum as well, or the copy runs past the storage.
void GlRenderer::UploadFrame() {
  const RenderQueue& q = queue_;
  // Mesh instances: every run of every mesh, the transparent ones, then the
  // merged meshes' (one each, by run, then the transparent ones).
  size_t total = q.transparentInstances.size() + q.transparentCustom.size();
  for (const auto& m : q.meshes)
    for (const auto& r : m.runs) total += r.size();
  for (const auto& r : q.customMeshes) total += r.size();
  // Room for at least one instance is asked for, so the storage is not zero-sized when the queue
  // is empty.
  Reserve(GL_ARRAY_BUFFER, instanceVbo_, instanceBytes_, std::max<size_t>(total, 1) * sizeof(MeshInstance));
  size_t at = 0;
  auto put = [&](const std::vector<MeshInstance>& v) {
    if (!v.empty())
      gl::BufferSubData(GL_ARRAY_BUFFER, GLintptr(at * sizeof(MeshInstance)),
                        GLsizeiptr(v.size() * sizeof(MeshInstance)), v.data());
    at += v.size();
  };
  for (int k = 0; k < RenderQueue::kMeshKinds; ++k)
    for (int r = 0; r < kRunCount; ++r) {
      // Starts count instances, not bytes. Runs of one mesh lie side by side: with 5, 3 and 2
      // instances from position 0 they start at 0, 5 and 8, so the last two can be drawn together
      // as 5 instances from 5.
      instanceStart_[size_t(k)][size_t(r)] = at;
      put(q.meshes[size_t(k)].runs[size_t(r)]);
    }
  transparentInstanceStart_ = at;
  put(q.transparentInstances);
  auto putItems = [&](const std::vector<CustomMeshItem>& items) {
    for (const CustomMeshItem& item : items) {
      // Copied one at a time because each instance sits inside an item that also holds its mesh.
      gl::BufferSubData(GL_ARRAY_BUFFER, GLintptr(at * sizeof(MeshInstance)), sizeof(MeshInstance), &item.instance);
      ++at;
    }
  };
  for (int r = 0; r < kRunCount; ++r) {
    customInstanceStart_[size_t(r)] = at;
    putItems(q.customMeshes[size_t(r)]);
  }
  transparentCustomStart_ = at;
  putItems(q.transparentCustom);

  // World sprites' corners.
  if (!q.spriteVertices.empty()) {
    // Skipped when there are no sprites, as no draw will then read this buffer.
    Reserve(GL_ARRAY_BUFFER, spriteVbo_, spriteBytes_, q.spriteVertices.size() * sizeof(SpriteVertex));
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(q.spriteVertices.size() * sizeof(SpriteVertex)),
                      q.spriteVertices.data());
  }

  // Stickmen: every run's skinned vertices, then the transparent figures.
  size_t vertices = 0;
  for (const auto& lod : q.stickmen)
    for (const auto& r : lod) vertices += r.vertices.size();
  for (const auto& r : q.transparentFigures) vertices += r.vertices.size();
  Reserve(GL_ARRAY_BUFFER, figureVbo_, figureBytes_, std::max<size_t>(vertices, 1) * sizeof(SkinnedVertex));
  size_t vat = 0;
  auto putFigures = [&](const FigureRun& run) {
    if (!run.vertices.empty())
      gl::BufferSubData(GL_ARRAY_BUFFER, GLintptr(vat * sizeof(SkinnedVertex)),
                        GLsizeiptr(run.vertices.size() * sizeof(SkinnedVertex)), run.vertices.data());
    vat += run.vertices.size();
  };
  for (int lod = 0; lod < RenderQueue::kStickmanLods; ++lod) {
    for (int r = 0; r < kRunCount; ++r) {
      // Figure starts count vertices, whereas the runs' Count() is in figures.
      figureStart_[size_t(lod)][size_t(r)] = vat;
      putFigures(q.stickmen[size_t(lod)][size_t(r)]);
    }
    // Finds the largest number of figures one DrawFigures call will want. Counts of 10, 30 and 20
    // give 40 for the first pair of runs and 50 for the second, so 50. Transparent figures are
    // drawn singly, so one copy is enough for them.
    size_t most = std::max({q.stickmen[size_t(lod)][0].Count() + q.stickmen[size_t(lod)][1].Count(),
                            q.stickmen[size_t(lod)][1].Count() + q.stickmen[size_t(lod)][2].Count(),
                            q.transparentFigures[size_t(lod)].Count() > 0 ? size_t(1) : size_t(0)});
    // This changes the bound vertex array but not the GL_ARRAY_BUFFER binding, which is not part
    // of a vertex array, so the figure uploads that follow still reach figureVbo_.
    EnsureFigureIndices(lod, most);
  }
  for (int lod = 0; lod < RenderQueue::kStickmanLods; ++lod) {
    transparentFigureStart_[size_t(lod)] = vat;
    putFigures(q.transparentFigures[size_t(lod)]);
  }

  // Particles: the alpha-blended ones, then the additive ones.
  size_t particles = q.particlesAlpha.size() + q.particlesAdditive.size();
  Reserve(GL_ARRAY_BUFFER, particleVbo_, particleBytes_, std::max<size_t>(particles, 1) * sizeof(ParticleInstance));
  if (!q.particlesAlpha.empty())
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(q.particlesAlpha.size() * sizeof(ParticleInstance)),
                      q.particlesAlpha.data());
  // The additive particles share the buffer and begin right after the alpha-blended ones.
  particleAdditiveStart_ = q.particlesAlpha.size();
  if (!q.particlesAdditive.empty())
    gl::BufferSubData(GL_ARRAY_BUFFER, GLintptr(particleAdditiveStart_ * sizeof(ParticleInstance)),
                      GLsizeiptr(q.particlesAdditive.size() * sizeof(ParticleInstance)), q.particlesAdditive.data());
}

void GlRenderer::SetMeshUniforms(const MeshProgram& p, bool depthOnly) {
  const RenderViewData& v = queue_.view;
  p.program.Use();
  gl::UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &v.viewProjection.m[0][0]);
  gl::UniformMatrix4fv(p.shadowViewProjection, 1, GL_FALSE, &v.shadowViewProjection.m[0][0]);
  // The depth variants write no colour, so lighting, fog and shadow lookup values are left out.
  if (depthOnly) return;
  // One and a half shadow texels in world units: a texel 0.02 wide gives an offset of 0.03. Tying
  // it to the texel keeps it in step with the shadow map's resolution.
  gl::Uniform1f(p.shadowNormalOffset, v.shadowTexelWorld * 1.5f);
  gl::Uniform3f(p.cameraPosition, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
  gl::Uniform3f(p.lightDirection, v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
  gl::Uniform3f(p.lightColor, v.lightColor.r, v.lightColor.g, v.lightColor.b);
  gl::Uniform3f(p.ambient, v.ambient.r, v.ambient.g, v.ambient.b);
  gl::Uniform3f(p.fogColor, v.fogColor.r, v.fogColor.g, v.fogColor.b);
  gl::Uniform3f(p.fog, v.fogStart, v.fogEnd, v.fog ? 1.0f : 0.0f);
  gl::Uniform1i(p.shadows, v.shadows ? 1 : 0);
  gl::Uniform1f(p.shadowStrength, v.shadowStrength);
  gl::Uniform1i(p.shadowTaps, shadowTaps_);
  // The step between neighbouring texels in texture coordinates, 1/2048 for a map of 2048. A size
  // of zero gives 0 instead of a division by zero.
  gl::Uniform1f(p.shadowTexel, v.shadowMapSize > 0 ? 1.0f / float(v.shadowMapSize) : 0.0f);
  // Texture unit 1, where Render binds the shadow map. Unit 0 is left for sprites.
  gl::Uniform1i(p.shadowMap, 1);
}

// Points the per-instance attributes of the bound vertex array at instance `first`. Neither OpenGL
// 3.3 nor ES 3.0 can start an instanced draw at a later instance, so the offset goes into the
// pointers and has to be set again for each group.
void GlRenderer::BindInstances(size_t first) {
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const auto stride = GLsizei(sizeof(MeshInstance));
  size_t base = first * sizeof(MeshInstance);
  // Attributes 3 to 5 take the three matrix rows, 6 to 8 the normal matrix and 9 the colour.
  for (int r = 0; r < 3; ++r)
    gl::VertexAttribPointer(GLuint(3 + r), 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(MeshInstance, rows) + size_t(r) * 4 * sizeof(float)));
  for (int c = 0; c < 3; ++c)
    gl::VertexAttribPointer(GLuint(6 + c), 3, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(MeshInstance, normal) + size_t(c) * 3 * sizeof(float)));
  gl::VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, color)));
}

// Repeats the figure's index list so that many figures, each with its own skinned vertices, fit in
// one draw. The buffer only grows, up to kMaxFiguresPerDraw copies.
void GlRenderer::EnsureFigureIndices(int lod, size_t figures) {
  FigureIndices& f = figureIndices_[size_t(lod)];
  figures = std::min(figures, kMaxFiguresPerDraw);
  if (figures <= f.figures) return;
  // Holding 20 copies, a request for 25 makes 40 unless the cap is lower. Doubling avoids a
  // rebuild each time a few more figures appear.
  size_t copies = std::min(kMaxFiguresPerDraw, std::max(figures, f.figures * 2));
  const Mesh& mesh = StickmanRig::SkinMesh(lod);
  std::vector<uint32_t> indices;
  indices.reserve(copies * mesh.indices.size());
  // Copy c is shifted by c times the vertex count: with 500 vertices, index 7 becomes 1007 in copy
  // 2.
  for (size_t c = 0; c < copies; ++c)
    for (uint32_t i : mesh.indices) indices.push_back(i + uint32_t(c * mesh.vertexCount()));
  // Init bound f.ibo inside this vertex array, so binding the array makes that buffer the target
  // of the upload.
  gl::BindVertexArray(f.vao);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  gl::BindVertexArray(0);
  f.figures = copies;
}

// Draws `count` figures whose vertices lie one after another from firstVertex. UploadFrame must
// have made at least one index copy for this level, since the loop advances by f.figures and would
// not end with zero.
void GlRenderer::DrawFigures(int lod, size_t firstVertex, size_t count) {
  if (count == 0) return;
  const FigureIndices& f = figureIndices_[size_t(lod)];
  const Mesh& mesh = StickmanRig::SkinMesh(lod);
  gl::BindVertexArray(f.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, figureVbo_);
  const auto stride = GLsizei(sizeof(SkinnedVertex));
  // With 64 copies available, 150 figures go out as draws of 64, 64 and 22.
  for (size_t done = 0; done < count; done += f.figures) {
    size_t n = std::min(f.figures, count - done);
    // The indices start at zero in each draw, so the attribute pointers move forward to reach the
    // later figures.
    size_t base = (firstVertex + done * mesh.vertexCount()) * sizeof(SkinnedVertex);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(SkinnedVertex, position)));
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(SkinnedVertex, normal)));
    gl::VertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(base + offsetof(SkinnedVertex, color)));
    gl::DrawElements(GL_TRIANGLES, GLsizei(n * mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += int64_t(n * mesh.triangleCount());
  }
}

// Expects the mesh's vertex array to be bound and BindInstances to have chosen the first instance.
void GlRenderer::DrawInstanced(const GpuMesh& mesh, size_t count) {
  if (count == 0) return;
  gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
  ++stats_.drawCalls;
  stats_.triangles += int64_t(mesh.indexCount / 3) * int64_t(count);
}

void GlRenderer::DrawMeshes(bool shadowPass) {
  SetMeshUniforms(shadowPass ? rigidDepth_ : rigid_, shadowPass);
  // Each pass needs two neighbouring runs and the middle one belongs to both: the shadow pass
  // takes the objects that only cast plus those that cast and are visible, the colour pass takes
  // the latter plus the run after them. Changing the order of the runs would break both passes and
  // the sum in UploadFrame.
  const int first = shadowPass ? kCastOnly : kCastVisible;
  for (int k = 0; k < RenderQueue::kMeshKinds; ++k) {
    const InstanceRuns& runs = queue_.meshes[size_t(k)];
    size_t count = runs.Count(first) + runs.Count(first + 1);
    if (count == 0) continue;
    const GpuMesh& mesh = meshes_[size_t(k)];
    gl::BindVertexArray(mesh.vao);
    BindInstances(instanceStart_[size_t(k)][size_t(first)]);
    DrawInstanced(mesh, count);
  }
  // Merged meshes, one draw each.
  for (int r = first; r <= first + 1; ++r) {
    const auto& items = queue_.customMeshes[size_t(r)];
    for (size_t i = 0; i < items.size(); ++i) {
      const GpuMesh& mesh = CustomMeshFor(items[i].mesh);
      // Bound after CustomMeshFor, because a first upload there leaves no vertex array bound.
      gl::BindVertexArray(mesh.vao);
      BindInstances(customInstanceStart_[size_t(r)] + i);
      DrawInstanced(mesh, 1);
    }
  }
}

// Uploads a merged mesh the first time it is drawn and marks it as used in this frame. The key is
// the mesh's address, so changing the contents of a mesh already uploaded has no effect here.
const GlRenderer::GpuMesh& GlRenderer::CustomMeshFor(const std::shared_ptr<const Mesh>& mesh) {
  CustomGpuMesh& m = customMeshes_[mesh.get()];
  if (!m.mesh) {
    // Sharing ownership keeps the address from being reused by a different mesh while this entry
    // exists.
    m.mesh = mesh;
    Upload(*mesh, m.gpu);
  }
  m.lastUsed = frame_;
  return m.gpu;
}

void GlRenderer::DropUnusedMeshes() {
  for (auto it = customMeshes_.begin(); it != customMeshes_.end();) {
    // Render runs this check on every 60th frame. A mesh last drawn in frame 100 survives the
    // check at 660, where the gap is 560, and goes at 720, where it is 620.
    if (frame_ - it->second.lastUsed > kForgetMeshAfterFrames) {
      GpuMesh& g = it->second.gpu;
      gl::DeleteVertexArrays(1, &g.vao);
      GLuint buffers[] = {g.vbo, g.ibo};
      gl::DeleteBuffers(2, buffers);
      // Erasing returns the next entry, so only the other branch advances the iterator.
      it = customMeshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Draws `count` sprites that are consecutive in the buffer. The count must not exceed
// kMaxSpritesPerDraw, because the index buffer covers no more quads than that.
void GlRenderer::DrawSprites(size_t firstSprite, size_t count) {
  gl::BindVertexArray(spriteVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const auto stride = GLsizei(sizeof(SpriteVertex));
  size_t base = firstSprite * 4 * sizeof(SpriteVertex);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(SpriteVertex, position)));
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(SpriteVertex, uv)));
  gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(base + offsetof(SpriteVertex, color)));
  gl::DrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += int64_t(count) * 2;
}

void GlRenderer::DrawStickmen(bool shadowPass) {
  SetMeshUniforms(shadowPass ? skinnedDepth_ : skinned_, shadowPass);
  int first = shadowPass ? kCastOnly : kCastVisible;
  for (int lod = 0; lod < RenderQueue::kStickmanLods; ++lod) {
    const auto& runs = queue_.stickmen[size_t(lod)];
    // The start is in vertices and the count in figures. The vertices are already in world space,
    // so no instance data is bound.
    DrawFigures(lod, figureStart_[size_t(lod)][size_t(first)],
                runs[size_t(first)].Count() + runs[size_t(first + 1)].Count());
  }
}

void GlRenderer::DrawTransparent() {
  // Returning here leaves blending and depth writes untouched.
  if (queue_.transparent.empty()) return;
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Items are still hidden by opaque objects in front of them, but do not write depth and so
  // cannot cut each other out.
  gl::DepthMask(GL_FALSE);
  const MeshProgram* bound = nullptr;
  bool spritesBound = false;
  const auto& items = queue_.transparent;
  // Follows the queue's order strictly, since the blended result depends on it. Items are
  // therefore not regrouped by mesh, and only neighbouring sprites are merged.
  for (size_t i = 0; i < items.size(); ++i) {
    const TransparentItem& item = items[i];
    if (item.kind == TransparentKind::Sprite) {
      // This sprite and the ones right after it in the order: one draw.
      size_t run = 1;
      while (i + run < items.size() && run < RenderQueue::kMaxSpritesPerDraw &&
             items[i + run].kind == TransparentKind::Sprite)
        ++run;
      // Two sprite runs with no mesh between them, as when a run reaches the limit, keep the
      // program and its uniforms.
      if (!spritesBound) {
        spritesBound = true;
        const RenderViewData& v = queue_.view;
        sprites_.Use();
        gl::UniformMatrix4fv(spriteViewProjection_, 1, GL_FALSE, &v.viewProjection.m[0][0]);
        gl::Uniform1i(spriteTexture_, 0);
        gl::Uniform3f(spriteCamera_, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
        gl::Uniform3f(spriteFogColor_, v.fogColor.r, v.fogColor.g, v.fogColor.b);
        gl::Uniform3f(spriteFog_, v.fogStart, v.fogEnd, v.fog ? 1.0f : 0.0f);
      }
      // The sprite program has replaced the mesh program, so the next mesh or figure must set its
      // own again.
      bound = nullptr;
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindTexture(GL_TEXTURE_2D, uiPass_.TextureFor(queue_.spriteTexture));
      gl::Disable(GL_CULL_FACE);  // seen from behind, a sprite shows mirrored
      // Only the first item's index is used, so sprites that are neighbours in this order must
      // also be neighbours in the vertex buffer.
      DrawSprites(item.index, run);
      gl::Enable(GL_CULL_FACE);
      // The loop adds the last step itself: a run of 3 starting at item 4 sets i to 6, and the
      // loop goes on with 7.
      i += run - 1;
      continue;
    }
    const MeshProgram& p = item.kind == TransparentKind::Figure ? skinned_ : rigid_;
    if (bound != &p) {
      SetMeshUniforms(p, false);
      bound = &p;
      spritesBound = false;
    }
    if (item.kind == TransparentKind::Figure) {
      const Mesh& mesh = StickmanRig::SkinMesh(item.lod);
      // item.index counts figures within its level of detail, so it is multiplied by the vertices
      // per figure.
      DrawFigures(item.lod, transparentFigureStart_[size_t(item.lod)] + item.index * mesh.vertexCount(), 1);
    } else if (item.kind == TransparentKind::Custom) {
      const GpuMesh& mesh = CustomMeshFor(queue_.transparentCustom[item.index].mesh);
      gl::BindVertexArray(mesh.vao);
      BindInstances(transparentCustomStart_ + item.index);
      DrawInstanced(mesh, 1);
    } else {
      const GpuMesh& mesh = meshes_[size_t(item.mesh)];
      gl::BindVertexArray(mesh.vao);
      BindInstances(transparentInstanceStart_ + item.index);
      DrawInstanced(mesh, 1);
    }
  }
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

void GlRenderer::DrawSky() {
  const RenderViewData& v = queue_.view;
  sky_.Use();
  Matrix4x4 inverse = v.viewProjection.Inverse();
  gl::UniformMatrix4fv(skyInverse_, 1, GL_FALSE, &inverse.m[0][0]);
  gl::Uniform3f(skyCamera_, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
  gl::Uniform3f(skyTop_, v.background.r, v.background.g, v.background.b);
  // With fog on, the horizon takes the fog colour, so distant objects fade into a matching sky.
  // Without it, the background moves 35% towards white: a channel of 0.2 becomes 0.2 + 0.8 * 0.35
  // = 0.48.
  Color horizon = v.fog ? v.fogColor : Color::Lerp(v.background, Color::white(), 0.35f);
  gl::Uniform3f(skyHorizon_, horizon.r, horizon.g, horizon.b);
  // At the far plane, depth tested against what is drawn already, not written.
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::BindVertexArray(skyVao_);
  // A strip of 50 vertices, two for each of the 25 rows Init made. The sky counts as a draw call
  // but adds nothing to the triangle statistics.
  gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 2 * (kSkyRows + 1), 1);
  ++stats_.drawCalls;
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_CULL_FACE);
}

void GlRenderer::DrawParticles() {
  const RenderQueue& q = queue_;
  if (q.particlesAlpha.empty() && q.particlesAdditive.empty()) return;
  const RenderViewData& v = q.view;
  // The camera's right and up axes in world space are the view matrix's first two rows.
  Vector3 right{v.view.m[0][0], v.view.m[1][0], v.view.m[2][0]};
  Vector3 up{v.view.m[0][1], v.view.m[1][1], v.view.m[2][1]};
  particles_.Use();
  gl::UniformMatrix4fv(partViewProjection_, 1, GL_FALSE, &v.viewProjection.m[0][0]);
  gl::Uniform3f(partRight_, right.x, right.y, right.z);
  gl::Uniform3f(partUp_, up.x, up.y, up.z);
  gl::Uniform3f(partCamera_, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
  gl::Uniform3f(partFogColor_, v.fogColor.r, v.fogColor.g, v.fogColor.b);
  gl::Uniform3f(partFog_, v.fogStart, v.fogEnd, v.fog ? 1.0f : 0.0f);
  gl::BindVertexArray(particleVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  gl::Enable(GL_BLEND);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  // Sets the pointers again for each group, as both share one buffer and the draw call cannot name
  // a first instance.
  auto draw = [&](size_t first, size_t count, bool additive) {
    if (count == 0) return;
    const auto stride = GLsizei(sizeof(ParticleInstance));
    size_t base = first * sizeof(ParticleInstance);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(ParticleInstance, position)));
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(ParticleInstance, rotation)));
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(ParticleInstance, color)));
    gl::Uniform1i(partAdditive_, additive ? 1 : 0);
    // Additive particles add their colour at full strength and leave the target's alpha alone. The
    // blending ignores their own alpha, so any fading has to be in the colour already.
    if (additive) gl::BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(count));
    ++stats_.drawCalls;
    stats_.triangles += int64_t(count) * 2;
  };
  draw(0, q.particlesAlpha.size(), false);
  draw(particleAdditiveStart_, q.particlesAdditive.size(), true);
  gl::Enable(GL_CULL_FACE);
  // The next frame's shadow pass clears its depth without setting the mask first, and a clear does
  // nothing while depth writes are off.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

// Draws one frame into the window's back buffer. Swapping the buffers is left to the caller.
void GlRenderer::Render(SceneGraph& world) {
  stats_ = {};
  if (++frame_ % 60 == 0) DropUnusedMeshes();
  Camera* camera = Camera::Main();
  // A main camera that belongs to another world is ignored, and the frame is drawn as if there
  // were none.
  if (camera && &camera->gameObject().world() != &world) camera = nullptr;
  const QualityLevelSettings& quality = QualitySettings::Current();
  shadowTaps_ = quality.shadowTaps;

  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  if (camera) {
    queue_.Build(world, *camera, quality.shadows, quality.shadowMapSize);
    UploadFrame();
    stats_.objects = int(queue_.visibleCount());
    stats_.particles = int(queue_.particlesAlpha.size() + queue_.particlesAdditive.size());

    // Covers building the queue and uploading it. What follows counts as submitting; both are
    // processor time, as OpenGL may still be drawing when the calls return.
    stats_.prepareMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    gl::Enable(GL_DEPTH_TEST);
    // Equal depth must pass, because the sky lies at the far plane, where the cleared depth buffer
    // holds the same value.
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);  // the engine's meshes wind clockwise seen from outside

    // Asks the built view, not the quality settings, because the shaders read the same flag in
    // SetMeshUniforms.
    if (queue_.view.shadows) {
      EnsureShadowMap(queue_.view.shadowMapSize);
      gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      gl::Viewport(0, 0, shadowSize_, shadowSize_);
      gl::Clear(GL_DEPTH_BUFFER_BIT);
      gl::Enable(GL_POLYGON_OFFSET_FILL);
      // Pushes the stored depths slightly away from the light, more on steep surfaces, so that a
      // lit surface does not shadow itself in stripes.
      gl::PolygonOffset(1.5f, 3.0f);
      DrawMeshes(true);
      DrawStickmen(true);
      gl::Disable(GL_POLYGON_OFFSET_FILL);
    }

    int sw = 0, sh = 0;
    QualitySettings::RenderSize(screenWidth_, screenHeight_, sw, sh);
    // Full size without multisampling draws straight into the window: no copy.
    bool direct = sw == screenWidth_ && sh == screenHeight_ && quality.msaaSamples == 0;
    bool offscreen = !direct && EnsureTargets(sw, sh, quality.msaaSamples);
    // If the targets could not be made, the scene is drawn at the window's size. With a window of
    // 1920x1080 and a render size of 960x540, it falls back to 1920x1080.
    if (!offscreen) {
      sw = screenWidth_;
      sh = screenHeight_;
    }
    stats_.sceneWidth = sw;
    stats_.sceneHeight = sh;
    gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen ? sceneFbo_ : 0);
    gl::Viewport(0, 0, sw, sh);
    gl::DepthMask(GL_TRUE);
    // Colour needs no clearing: the sky strip spans the whole screen and fills what the opaque
    // objects leave.
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Tied to `direct` and not to `offscreen`, so a failed size stays remembered and is not tried
    // again each frame.
    if (direct) DestroyTargets();  // no scene target needed any more
    gl::ActiveTexture(GL_TEXTURE1);
    // Stays on unit 1 through the passes below, while the texture work in DrawTransparent uses
    // unit 0.
    gl::BindTexture(GL_TEXTURE_2D, queue_.view.shadows ? shadowMap_ : 0);
    gl::ActiveTexture(GL_TEXTURE0);
    DrawMeshes(false);
    DrawStickmen(false);
    DrawSky();  // after the opaque objects: only the pixels they left are shaded
    // Has to follow the sky: these items write no depth, so a sky drawn later would cover them.
    DrawTransparent();
    DrawParticles();
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);

    if (offscreen) {
      GLuint source = sceneFbo_;
      if (resolveFbo_) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // First merges the samples at an unchanged size, as OpenGL does not allow scaling in the
        // same step.
        gl::BlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
      }
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, source);
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      bool same = sw == screenWidth_ && sh == screenHeight_;
      // Stretches the scene to the window, for example from 1280x720 to 1920x1080. Linear
      // filtering smooths the scaling, and equal sizes are copied pixel for pixel.
      gl::BlitFramebuffer(0, 0, sw, sh, 0, 0, screenWidth_, screenHeight_, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
    }
  } else {
    // Without a camera the window gets a plain colour, and the UI is still drawn over it.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, screenWidth_, screenHeight_);
    gl::ClearColor(0.52f, 0.80f, 0.98f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (UiDrawList::Builder build = UiDrawList::builder()) {
    ui_.Clear();
    // Built for the full window size and drawn after the scene was scaled, so a lower render size
    // does not blur the UI.
    build(world, screenWidth_, screenHeight_, ui_);
    stats_.drawCalls += uiPass_.Draw(ui_, screenWidth_, screenHeight_);
  }
  stats_.submitMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() - stats_.prepareMs;
}

// Copies the back buffer into `rgba`, top row first. Call it after Render and before the buffers
// are swapped, since the back buffer's contents are undefined afterwards. On failure `rgba` is
// left as it was, though width and height are already set.
bool GlRenderer::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = screenWidth_;
  height = screenHeight_;
  std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl::ReadBuffer(GL_BACK);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (gl::GetError() != GL_NO_ERROR) return false;
  // OpenGL's rows run bottom to top; images run top to bottom. The window has no
  // meaningful alpha, so the picture is made opaque.
  rgba.resize(raw.size());
  size_t rowBytes = size_t(width) * 4;
  // With a height of 3, output row 0 comes from raw row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[size_t(y) * rowBytes], &raw[size_t(height - 1 - y) * rowBytes], rowBytes);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace rs
