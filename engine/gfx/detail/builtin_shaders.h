#pragma once
// GLSL ES 3.00 sources of the shaders the engine defines itself.

#include "engine/gfx/material.h"

namespace engine::detail {

// "Hidden/Blit" as first registered, even if the name was redefined since.
ShaderPtr builtinBlitShader();

// The vertex stage of interface shaders: target pixels through u_projection, passing the
// texture coordinate and the vertex colour on.
extern const char* const kUiVertexSource;
// Texture times vertex colour; fully transparent fragments are discarded so that a stencil
// write follows the picture's shape rather than its rectangle.
extern const char* const kUiDefaultFragmentSource;
// A plain copy of _MainTex, for post-pass copies.
extern const char* const kBlitFragmentSource;

}  // namespace engine::detail
