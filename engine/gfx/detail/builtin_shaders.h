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
// The same without the discard, for draws that only blend: a fragment of alpha 0 leaves the
// target as it was under the alpha and additive blends, and a shader without discard lets
// software renderers take their fast paths.
extern const char* const kUiBlendedFragmentSource;
// A plain copy of _MainTex, for post-pass copies.
extern const char* const kBlitFragmentSource;

}  // namespace engine::detail
