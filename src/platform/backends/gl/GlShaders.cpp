/*
 * Supplies the GLSL text of the mesh, particle, sprite, widget and sky programs. The vertex and
 * fragment halves meet through variables of the same name, so an output, and the #if around it,
 * has to change in both. Attribute locations are fixed in the text and must match the vertex setup
 * in C++. Mesh, particle and sprite shaders repeat one fog formula; altering one copy alone makes
 * things at equal distance fade differently.
 */
#include "platform/backends/gl/GlShaders.h"

namespace rs::GlShaders {

// Has to precede the mesh stage bodies: the vertex stage calls Shade under WORLD_SPACE, the
// fragment stage otherwise. The wrapped diffuse reaches zero at ndl = -1/3, not at 0. With fog
// from 20 to 100, a point 60 away keeps (100 - 60) / 80 = 0.5 of its colour; start and end must
// differ while fog is on.
const char* const kMeshLighting = R"(
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;            // start, end, on

// The look of every surface: wrapped diffuse (soft light that reaches a little
// round the edges) dimmed by `lit` in shadow, sky light from above with a
// dimmer bounce from below, a faint sheen at grazing angles, linear fog.
vec3 Shade(vec3 albedo, vec3 n, vec3 world, float lit) {
  float ndl = dot(n, -uLightDirection);
  float diffuse = clamp(ndl * 0.75 + 0.25, 0.0, 1.0);
  vec3 ambient = uAmbient * mix(0.7, 1.15, n.y * 0.5 + 0.5);
  vec3 color = albedo * (ambient * 0.45 + uLightColor * diffuse * lit * 0.72);
  vec3 toEye = uCameraPosition - world;
  float edge = 1.0 - max(dot(n, normalize(toEye)), 0.0);
  color += vec3(edge * edge * edge * 0.12) * lit;
  if (uFog.z > 0.5) {
    float keep = clamp((uFog.y - length(toEye)) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(uFogColor, color, keep);
  }
  return color;
}
)";

// The instance's position matrix arrives as rows (dot products) but its normal matrix as columns
// (a weighted sum), so the two are not filled alike. Under WORLD_SPACE neither affects the result,
// and iColor is the figure's colour. vShadow drops w without dividing, so the shadow projection
// must keep w at 1, as an orthographic one does.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
// A merged mesh's colour per vertex; meshes without one read the constant white.
layout(location = 10) in vec4 aColor;

uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
uniform float uShadowNormalOffset;

#ifndef DEPTH_ONLY
out vec4 vColor;
#ifndef WORLD_SPACE
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShadow;
#endif
#endif

void main() {
  vec4 p = vec4(aPosition, 1.0);
#ifdef WORLD_SPACE
  vec3 world = aPosition;
  vec3 n = normalize(aNormal);
#else
  vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  vec3 n = normalize(iNormal0 * aNormal.x + iNormal1 * aNormal.y + iNormal2 * aNormal.z);
#endif
#ifdef DEPTH_ONLY
  gl_Position = uShadowViewProjection * vec4(world, 1.0);
#else
  gl_Position = uViewProjection * vec4(world, 1.0);
#ifdef WORLD_SPACE
  // Stickmen are lit at their vertices and take no shadows: crowds of small
  // triangles cost a software rasteriser per value carried to the pixels.
  vColor = vec4(Shade(iColor.rgb, n, world, 1.0), iColor.a);
#else
  vColor = iColor * aColor;
#endif
#endif
#if !defined(WORLD_SPACE) && !defined(DEPTH_ONLY)
  vWorld = world;
  vNormal = n;
  // Sampled a little off the surface, along its normal, against shadow acne.
  vShadow = (uShadowViewProjection * vec4(world + n * uShadowNormalOffset, 1.0)).xyz;
#endif
}
)";

// Points outside the shadow map count as lit. Surfaces turned from the light skip the map's
// verdict, as Shade already darkens them: the smoothstep is 0 up to a dot product of -0.05 and 1
// from 0.2. At 0.075 it is 0.5, so full shadow at strength 0.6 gives lit = 1 - 0.3 = 0.7.
const char* const kMeshFragment = R"(
precision highp float;
#ifndef DEPTH_ONLY
in vec4 vColor;
#ifndef WORLD_SPACE
in vec3 vWorld;
in vec3 vNormal;
in vec3 vShadow;
#endif
#endif

uniform int uShadows;
uniform int uShadowTaps;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform highp sampler2DShadow uShadowMap;

out vec4 fragColor;

#if !defined(WORLD_SPACE) && !defined(DEPTH_ONLY)
float Shadow() {
  vec3 s = vShadow * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  s.z -= 0.0015;
  // One filtered tap compares four texels; the soft levels take four taps.
  if (uShadowTaps < 4) return texture(uShadowMap, s);
  float t = uShadowTexel;
  float sum = texture(uShadowMap, s + vec3(-0.5 * t, -0.5 * t, 0.0))
            + texture(uShadowMap, s + vec3( 0.5 * t, -0.5 * t, 0.0))
            + texture(uShadowMap, s + vec3(-0.5 * t,  0.5 * t, 0.0))
            + texture(uShadowMap, s + vec3( 0.5 * t,  0.5 * t, 0.0));
  return sum * 0.25;
}
#endif

void main() {
#if defined(DEPTH_ONLY)
  fragColor = vec4(1.0);
#elif defined(WORLD_SPACE)
  fragColor = vColor;
#else
  vec3 n = normalize(vNormal);
  float lit = 1.0;
  if (uShadows == 1) lit = mix(1.0, Shadow(), uShadowStrength * smoothstep(-0.05, 0.2, dot(n, -uLightDirection)));
  fragColor = vec4(Shade(vColor.rgb, n, vWorld, lit), vColor.a);
#endif
}
)";

// The corner is turned (radians) and then laid along the camera's right and up axes, so the quad
// always faces the camera. vUv keeps the unturned corner, which makes the fragment stage's square
// turn with the quad.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec2 iRotationShape;
layout(location = 3) in vec4 iColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vUv;
out vec4 vColor;
out float vSquare;
out vec3 vWorld;

void main() {
  float c = cos(iRotationShape.x), s = sin(iRotationShape.x);
  vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
  vec3 world = iPositionSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (0.5 * iPositionSize.w);
  vUv = aCorner;
  vColor = iColor;
  vSquare = iRotationShape.y;
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A disc is solid to radius 0.45 and gone at 1; at 0.725 its alpha is 0.5. The additive branch has
// already multiplied alpha into the colour and writes alpha 1, while the other leaves that
// multiplication to blending, so uAdditive must agree with the blend function.
const char* const kParticleFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vSquare;
in vec3 vWorld;

uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform int uAdditive;

out vec4 fragColor;

void main() {
  float alpha;
  if (vSquare > 0.5) {
    vec2 e = abs(vUv);
    alpha = 1.0 - smoothstep(0.85, 1.0, max(e.x, e.y));
  } else {
    float r = length(vUv);
    alpha = 1.0 - smoothstep(0.45, 1.0, r);
  }
  vec3 color = vColor.rgb;
  float keep = 1.0;
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCameraPosition);
    keep = clamp((uFog.y - d) / (uFog.y - uFog.x), 0.0, 1.0);
  }
  if (uAdditive == 1) {
    // Added light fades out in the fog instead of turning fog-coloured.
    fragColor = vec4(color * alpha * vColor.a * keep, 1.0);
  } else {
    fragColor = vec4(mix(uFogColor, color, keep), alpha * vColor.a);
  }
  if (alpha * vColor.a <= 0.004) discard;
}
)";

// World sprites: quads of the sprite atlas with their corners in world space,
// unlit (a sign reads the same in sun and shade), fogged like the meshes.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Fog changes only the colour, never alpha, so a sprite's transparent parts stay transparent at a
// distance. Discarded pixels write neither colour nor depth.
const char* const kSpriteFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a <= 0.004) discard;
  if (uFog.z > 0.5) {
    float keep = clamp((uFog.y - length(vWorld - uCameraPosition)) / (uFog.y - uFog.x), 0.0, 1.0);
    c.rgb = mix(uFogColor, c.rgb, keep);
  }
  fragColor = c;
}
)";

// Positions are pixels with y growing upwards: on an 800 by 600 screen (400, 150) becomes (0,
// -0.5). That is also how glScissor counts, so GlUiPass can pass clip rectangles on unchanged.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain shapes need no shader of their own: GlUiPass binds a white texel, and the product is the
// vertex colour.
const char* const kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// A full-screen gradient behind the scene: the background colour overhead,
// the fog colour towards the horizon. Worked out at the corners of a strip of
// rows across the screen; the pixels only take the blended colour.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec3 vColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(aCorner, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = clamp(dir.y, 0.0, 1.0);
  vColor = mix(uHorizon, uTop, pow(up, 0.6));
  gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

// The vertex stage puts the strip at z = w, the far plane, so under a depth test against a buffer
// cleared to 1 it shows only if equal depths pass.
const char* const kSkyFragment = R"(
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor, 1.0);
}
)";

}  // namespace rs::GlShaders
