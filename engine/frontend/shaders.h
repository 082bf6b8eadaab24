// GLSL sources of the front end's programs, written in the common subset of GLSL 3.30 and
// GLSL ES 3.00: only the first line (kShaderHeader) differs between the two.
#pragma once

namespace engine::shaders {

// Lit, flat-shaded meshes. Attributes: 0 position, 1 normal, 2 uv.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// UI quads: images and glyphs in one batch. Attributes: 0 position, 1 uv, 2 colour, 3 mode
// (0 samples the RGBA image on unit 0, 1 the glyph coverage atlas on unit 1).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
