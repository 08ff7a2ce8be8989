/*
 * Source text for one vertex stage and three fragment stages, which link to it through the names
 * v_uv and v_color. Each string starts with its #version directive right after the opening
 * parenthesis, because GLSL ES 3.00 accepts nothing before it, not even an empty line.
 */
#include "engine/gfx/detail/builtin_shaders.h"

namespace engine::detail {

const char* const kUiVertexSource = R"glsl(#version 300 es
precision highp float;
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)glsl";

// The cut tests the product: a texel alpha of 1/255 (about 0.0039) survives under an opaque vertex
// colour but is discarded under a vertex alpha of 0.2 (about 0.0008).
const char* const kUiDefaultFragmentSource = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
  vec4 color = texture(_MainTex, v_uv) * v_color;
  if (color.a < 0.001) discard;
  fragColor = color;
}
)glsl";

const char* const kUiBlendedFragmentSource = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color;
}
)glsl";

const char* const kBlitFragmentSource = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv);
}
)glsl";

}  // namespace engine::detail
