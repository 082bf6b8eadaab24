// GLSL sources of the front end's programs, written in the common subset of GLSL 3.30 and
// GLSL ES 3.00: only the first line (kShaderHeader) differs between the two.
#pragma once

#include <string>
#include <string_view>

namespace engine::shaders {

// Lit, flat-shaded, instanced meshes with the sun's shadow, point lights and fog.
// Attributes: 0 position, 1 normal, 2 uv; per instance 3-6 the model matrix's columns, 7-9 the
// normal matrix's, 10 colour, 11 uv scale and lit (1) or not (0). Texture unit 0 holds the base
// colour texture, unit 1 the shadow map. `defines` (whole lines) choose the variant:
// "#define TEXTURED 1" samples the texture, without it meshes are plain colour;
// "#define VERTEX_LIGHT 1" lights at the vertices and never reads the shadow map.
std::string meshVertex(std::string_view defines);
std::string meshFragment(std::string_view defines);

// Depth only, from the sun, for the shadow map; the same attributes 0 and 3-6.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

// The 3D view copied into the picture with its edges smoothed. Draw 3 vertices without
// attributes; the image on unit 0.
extern const char* const kResolveVertex;
extern const char* const kResolveFragment;

// UI quads: images and glyphs in one batch. Attributes: 0 position, 1 uv, 2 colour, 3 mode
// (0 samples the RGBA image on unit 0, 1 the glyph coverage atlas on unit 1).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
