#include "shaders.h"

namespace engine::shaders {

namespace {

#define STAVROSKA_GLSL_HEADER "#version 330 core\n"

// What lights a surface: the ambient light, the sun and up to four point lights, which cast no
// shadows (the renderer sets uPointCount to 0 for meshes out of their reach).
const char* const kLights = R"(
uniform vec3 uToLight;     // unit vector towards the sun
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPositions[4];  // position, range
uniform vec3 uPointColors[4];     // colour times intensity
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / length; no fog when the second is 0
uniform vec3 uCameraPosition;
vec3 pointLightsAt(vec3 n, vec3 world) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toPoint = uPointPositions[i].xyz - world;
        float d = length(toPoint);
        float falloff = clamp(1.0 - d / uPointPositions[i].w, 0.0, 1.0);
        light += uPointColors[i] * (falloff * falloff * max(dot(n, toPoint / max(d, 1e-4)), 0.0));
    }
    return light;
}
)";

const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: the model matrix's columns, the normal matrix's columns, colour, uv scale and
// whether the light applies.
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec3 aUvScaleLit;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;  // world to shadow map (0..1 across, depth 0..1)
// What is the same across a triangle (its face normal, the instance's colour) is passed flat:
// the software renderer then spends nothing per pixel on it.
flat out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef VERTEX_LIGHT
out vec3 vLight;
out float vDepth;
#else
flat out vec3 vNormal;
flat out float vLit;
out vec3 vWorld;
out vec3 vShadow;
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 normal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv * aUvScaleLit.xy;
#endif
#ifdef VERTEX_LIGHT
    // Every vertex of a triangle carries its face's normal, so the sun's share is the face's
    // own; a point light's falloff is spread between the corners.
    vec3 n = normalize(normal);
    vLight = aUvScaleLit.z > 0.5
                 ? uAmbient + uLightColor * max(dot(n, uToLight), 0.0) + pointLightsAt(n, world.xyz)
                 : vec3(1.0);
#else
    vNormal = normal;
    vLit = aUvScaleLit.z;
    vWorld = world.xyz;
    vShadow = (uShadowMatrix * world).xyz;
#endif
    gl_Position = uViewProjection * world;
#ifdef VERTEX_LIGHT
    vDepth = gl_Position.w;  // the distance in front of the eye, which interpolates exactly
#endif
}
)";

// Each triangle carries its face normal, which gives the flat low-poly look without any
// derivative tricks. Lit per pixel, the sun's light is shadowed by one lookup of the shadow map
// (its linear filter softens the edge); point lights add without shadows; fog blends towards
// the sky. Lit per vertex (VERTEX_LIGHT), a pixel only scales its colour by the interpolated
// light and blends in the fog by its depth: a software renderer's time goes to its pixels.
const char* const kMeshFragmentBody = R"(
flat in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
#endif
#ifdef VERTEX_LIGHT
in vec3 vLight;
in float vDepth;
#else
flat in vec3 vNormal;
flat in float vLit;
in vec3 vWorld;
in vec3 vShadow;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;      // 1 when the shadow map holds this frame's sun
uniform vec2 uShadowFade;  // distance where shadows start to fade, 1 / length of the fade
out vec4 fragColor;
float fogAt(vec3 world) {
    return clamp((length(world - uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
}
void main() {
#ifdef TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;  // a texture lookup per pixel is dear on a software renderer
#endif
    vec3 rgb = base.rgb;
#ifdef VERTEX_LIGHT
    // The fog by depth, which interpolates exactly, rather than by distance, which does not.
    rgb = mix(rgb * vLight, uFogColor, clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0));
#else
    if (vLit > 0.5) {
        vec3 n = normalize(vNormal);
        float sun = max(dot(n, uToLight), 0.0);
        if (uShadows == 1 && sun > 0.0) {
            float lit = texture(uShadowMap, vShadow);
            float distanceToEye = length(vWorld - uCameraPosition);
            float fade = clamp((distanceToEye - uShadowFade.x) * uShadowFade.y, 0.0, 1.0);
            sun *= mix(lit, 1.0, fade);
        }
        rgb *= uAmbient + uLightColor * sun + pointLightsAt(n, vWorld);
    }
    rgb = mix(rgb, uFogColor, fogAt(vWorld));
#endif
    fragColor = vec4(rgb, base.a);
}
)";

}  // namespace

std::string meshVertex(std::string_view defines) {
    return std::string(STAVROSKA_GLSL_HEADER)
        .append(defines)
        .append(kLights)
        .append(kMeshVertexBody);
}

std::string meshFragment(std::string_view defines) {
    // Precision first: a fragment shader of GLSL ES has no default for floats.
    return std::string(STAVROSKA_GLSL_HEADER)
        .append(defines)
        .append("precision mediump float;\nprecision mediump sampler2DShadow;\n")
        .append(kLights)
        .append(kMeshFragmentBody);
}

// The shadow map: only depth, seen from the sun.
const char* const kShadowVertex = STAVROSKA_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = STAVROSKA_GLSL_HEADER R"(
void main() {}
)";

// A triangle that covers the viewport, made from the vertex index alone (no buffers).
const char* const kResolveVertex = STAVROSKA_GLSL_HEADER R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Copies the 3D view into the picture, filtered to the picture's size, and smooths its edges:
// where the four diagonal neighbours differ in brightness, the pixel is blended along the edge
// they outline. Flat areas leave after five lookups, unchanged.
const char* const kResolveFragment = STAVROSKA_GLSL_HEADER R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uTexel;  // one texel of uImage, in uv units
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 centre = texture(uImage, vUv).rgb;
    float nw = luma(texture(uImage, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
    float ne = luma(texture(uImage, vUv + vec2(0.5, -0.5) * uTexel).rgb);
    float sw = luma(texture(uImage, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
    float se = luma(texture(uImage, vUv + vec2(0.5, 0.5) * uTexel).rgb);
    float m = luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.06, hi * 0.15)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), -4.0, 4.0) * uTexel;
    vec3 near = 0.5 * (texture(uImage, vUv - along * (1.0 / 6.0)).rgb +
                       texture(uImage, vUv + along * (1.0 / 6.0)).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(uImage, vUv - along * 0.5).rgb +
                                     texture(uImage, vUv + along * 0.5).rgb);
    float w = luma(wide);
    fragColor = vec4(w < lo || w > hi ? near : wide, 1.0);
}
)";

const char* const kUiVertex = STAVROSKA_GLSL_HEADER R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kUiFragment = STAVROSKA_GLSL_HEADER R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 texel = vMode < 0.5 ? texture(uImage, vUv) : vec4(1.0, 1.0, 1.0, texture(uGlyphs, vUv).r);
    fragColor = vColor * texel;
}
)";

#undef STAVROSKA_GLSL_HEADER

}  // namespace engine::shaders
