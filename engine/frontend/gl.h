// The OpenGL entry points the front end uses.
//
// The renderer targets OpenGL 3.3 core and keeps to calls and formats that OpenGL ES 3.0 also
// has (no quads, no polygon modes, single-channel textures as GL_R8), so that a mobile port only
// has to swap this include and the shader header line.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
