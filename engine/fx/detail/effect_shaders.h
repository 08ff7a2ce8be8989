#pragma once
// GLSL ES 3.00 sources of the engine's full-screen effects and the soft mask, and the
// shaders made from them (defined with Shader::define on first use).

#include "engine/gfx/material.h"

namespace engine::detail {

// "Hidden/Threshold": _DarkColor below mid brightness, _LightColor above, mixed over the
// picture by _Opacity.
ShaderPtr thresholdShader();
// "Hidden/Bloom": bright parts glow; _Radius spreads the glow (each unit reaches a percent
// of the picture's height), _Intensity scales it.
ShaderPtr bloomShader();
// "Hidden/ColorRamp": brightness mapped onto a ramp from _FirstColor (dark) to _SecondColor
// (light), mixed over the picture by _Opacity.
ShaderPtr rampShader();

}  // namespace engine::detail
