#pragma once
// The OpenGL renderer: draws a world through its main camera each frame.
// Passes: shadow depth (when the quality level and the light ask for it), opaque
// meshes (instanced per mesh), stickmen (skinned on the CPU, one draw per level
// of detail) and merged meshes (one draw each, uploaded once and kept while
// drawn), the sky gradient behind them, transparent objects and world sprites
// back to front (neighbouring sprites in one draw), particles; then the scene is scaled up to the window (or drawn straight into
// it at full size) and the screen widgets are drawn on top. The scene is drawn
// at the quality level's render scale, multisampled when the level says so. The
// CPU side of the work is RenderQueue's.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backends/gl/GlFunctions.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/GlUiPass.h"
#include "platform/render/Render.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/UiDrawList.h"

namespace rs {

class GlRenderer : public Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int objects = 0;
    int particles = 0;
    int sceneWidth = 0, sceneHeight = 0;
    double prepareMs = 0;  ///< CPU time gathering, skinning and uploading
    double submitMs = 0;   ///< CPU time issuing the draws (the driver's share included)
  };

  GlRenderer() = default;
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Builds programs and buffers; the GL context must be current and loaded.
  bool Init(std::string& error);
  /// Size of the window's drawable area in pixels.
  void SetScreenSize(int width, int height);
  void Render(SceneGraph& world) override;
  /// The last frame as drawn (widgets included): RGBA rows top to bottom.
  bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height);
  const Stats& stats() const { return stats_; }
  /// The GL driver's name for itself ("llvmpipe (LLVM 15.0.6, 256 bits)").
  const std::string& deviceName() const { return deviceName_; }
  /// Drawn by the CPU (Mesa's llvmpipe or softpipe): multisampling is dear there.
  bool softwareDevice() const;

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;
  };
  // A stickman mesh's indices repeated for consecutive figures, so that one
  // draw covers many skinned figures.
  struct FigureIndices {
    GLuint vao = 0, ibo = 0;
    size_t figures = 0;  // copies held
  };
  // A merged mesh on the GPU, kept while it is drawn (the pointer keeps the
  // mesh alive, so its address cannot be taken by another mesh meanwhile).
  struct CustomGpuMesh {
    GpuMesh gpu;
    std::shared_ptr<const Mesh> mesh;
    uint64_t lastUsed = 0;
  };
  struct MeshProgram {
    GlProgram program;
    GLint viewProjection = -1, shadowViewProjection = -1, shadowNormalOffset = -1;
    GLint cameraPosition = -1, lightDirection = -1, lightColor = -1, ambient = -1, fogColor = -1, fog = -1;
    GLint shadows = -1, shadowTaps = -1, shadowStrength = -1, shadowTexel = -1, shadowMap = -1;
  };

  bool BuildMeshProgram(MeshProgram& p, const char* defines, std::string& error);
  void Upload(const Mesh& mesh, GpuMesh& out);
  bool EnsureTargets(int width, int height, int samples);
  void EnsureShadowMap(int size);
  void DestroyTargets();
  void UploadFrame();
  void EnsureFigureIndices(int lod, size_t figures);
  void SetMeshUniforms(const MeshProgram& p, bool depthOnly);
  void BindInstances(size_t firstInstance);
  void DrawFigures(int lod, size_t firstVertex, size_t count);
  void DrawMeshes(bool shadowPass);
  void DrawStickmen(bool shadowPass);
  void DrawTransparent();
  void DrawSky();
  void DrawParticles();
  void DrawInstanced(const GpuMesh& mesh, size_t count);
  const GpuMesh& CustomMeshFor(const std::shared_ptr<const Mesh>& mesh);
  void DropUnusedMeshes();
  void DrawSprites(size_t firstSprite, size_t count);

  RenderQueue queue_;
  UiDrawList ui_;
  GlUiPass uiPass_;
  Stats stats_;
  int screenWidth_ = 1, screenHeight_ = 1;

  MeshProgram rigid_, skinned_, rigidDepth_, skinnedDepth_;
  GlProgram sky_, particles_, sprites_;
  GLint skyInverse_ = -1, skyCamera_ = -1, skyTop_ = -1, skyHorizon_ = -1;
  GLint partViewProjection_ = -1, partRight_ = -1, partUp_ = -1, partCamera_ = -1, partFogColor_ = -1, partFog_ = -1,
        partAdditive_ = -1;
  GLint spriteViewProjection_ = -1, spriteTexture_ = -1, spriteCamera_ = -1, spriteFogColor_ = -1, spriteFog_ = -1;

  std::array<GpuMesh, RenderQueue::kMeshKinds> meshes_{};
  std::array<FigureIndices, RenderQueue::kStickmanLods> figureIndices_{};
  GLuint quadVbo_ = 0;                            // corners of the particle billboards
  GLuint skyVao_ = 0, skyVbo_ = 0;                // rows of the sky's gradient
  GLuint particleVao_ = 0, particleVbo_ = 0;
  size_t particleBytes_ = 0;
  GLuint instanceVbo_ = 0;
  size_t instanceBytes_ = 0;
  GLuint figureVbo_ = 0;  // this frame's skinned stickmen
  size_t figureBytes_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;  // this frame's sprite corners; quads' indices
  size_t spriteBytes_ = 0;
  std::unordered_map<const Mesh*, CustomGpuMesh> customMeshes_;
  uint64_t frame_ = 0;

  // Where each run starts in the instance buffer and in the figure buffer (in vertices).
  std::array<std::array<size_t, kRunCount>, RenderQueue::kMeshKinds> instanceStart_{};
  size_t transparentInstanceStart_ = 0;
  std::array<size_t, kRunCount> customInstanceStart_{};
  size_t transparentCustomStart_ = 0;
  std::array<std::array<size_t, kRunCount>, RenderQueue::kStickmanLods> figureStart_{};
  std::array<size_t, RenderQueue::kStickmanLods> transparentFigureStart_{};
  size_t particleAdditiveStart_ = 0;

  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0, targetSamples_ = -1;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 0;
  bool targetsFailed_ = false;
  std::string deviceName_;
  int shadowTaps_ = 1;
};

}  // namespace rs
