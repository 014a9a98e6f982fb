#pragma once
// GLSL sources of the renderer's programs (the version line is added when built).
// Mesh programs come in variants selected by #defines: WORLD_SPACE (vertices
// already in world space with their own colour: the stickmen, skinned on the
// CPU, lit per vertex) and DEPTH_ONLY (the shadow pass). Merged meshes use the
// plain variant with a colour per vertex (attribute 10), which the other meshes
// leave at its constant white.
namespace rs::GlShaders {

/// Shared by both stages of the mesh programs (after the #defines).
extern const char* const kMeshLighting;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace rs::GlShaders
