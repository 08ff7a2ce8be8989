#pragma once
// The soft-masked form of an interface shader: the same shader whose output alpha is also
// multiplied by a mask picture's alpha at the fragment's screen position. Its extra uniforms:
//   _SoftMaskTex   the mask picture
//   _SoftMaskU     (a, b, c, 0): the mask u of screen pixel (x, y) is a·x + b·y + c
//   _SoftMaskV     (d, e, f, 0): likewise v
//   _SoftMaskRect  (uMin, vMin, uMax, vMax): the mask's part of its texture; outside it the
//                  mask is transparent
// Screen pixels are the draw target's, origin at the bottom left (gl_FragCoord).

#include "engine/gfx/material.h"

#include <string>

namespace engine::detail {

// The fragment source with the mask applied, or an empty string when the source does not
// have the shape this needs (a `void main()` and one `out vec4` output).
std::string softMaskedFragmentSource(const std::string& fragmentSource);

// The masked variant of a shader (nullptr: the default interface shader), made once per
// shader; nullptr when the shader's source cannot be masked (logged once).
ShaderPtr softMaskedShader(const ShaderPtr& shader);

}  // namespace engine::detail
