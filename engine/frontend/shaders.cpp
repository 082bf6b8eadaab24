#include "shaders.h"

namespace engine::shaders {

#define STAVROSKA_GLSL_HEADER "#version 330 core\n"

const char* const kMeshVertex = STAVROSKA_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uUvScale;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Each triangle carries its face normal, which gives the flat low-poly look without any
// derivative tricks.
const char* const kMeshFragment = STAVROSKA_GLSL_HEADER R"(
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;     // unit vector towards the light
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
uniform int uLit;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = vec4(rgb, base.a);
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
