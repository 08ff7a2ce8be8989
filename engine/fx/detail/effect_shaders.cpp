/*
 * Holds the fragment sources of three full-screen effects and builds a shader from each on first
 * request. All three read the picture from _MainTex at v_uv, work from its brightness and keep its
 * alpha.
 */
#include "engine/fx/detail/effect_shaders.h"

namespace engine::detail {
namespace {

// The #version line directly follows the opening parenthesis because GLSL ES allows nothing before
// it, not even a line break. In flat areas fwidth is 0, and the 0.0001 floor keeps the two
// smoothstep limits apart, as equal limits are undefined.
const char* const kThresholdFragment = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _DarkColor;
uniform vec4 _LightColor;
uniform float _Opacity;
out vec4 fragColor;
void main() {
  vec4 source = texture(_MainTex, v_uv);
  float luma = dot(source.rgb, vec3(0.299, 0.587, 0.114));
  // Only the boundary between the two colours is smoothed (over about a pixel), so flat
  // areas near mid brightness still get one colour or the other.
  float edge = max(fwidth(luma), 0.0001);
  float light = smoothstep(0.5 - edge, 0.5 + edge, luma);
  vec3 binary = mix(_DarkColor.rgb, _LightColor.rgb, light);
  fragColor = vec4(mix(source.rgb, binary, clamp(_Opacity, 0.0, 1.0)), source.a);
}
)glsl";

// One pass: a disc of taps on a golden-angle spiral gathers the bright parts around each
// pixel, weighted towards the centre; a per-pixel turn of the spiral hides the tap pattern.
const char* const kBloomFragment = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Radius;
uniform float _Intensity;
out vec4 fragColor;
const int kTaps = 40;
vec3 bright(vec2 uv) {
  vec3 c = texture(_MainTex, uv).rgb;
  float luma = dot(c, vec3(0.299, 0.587, 0.114));
  return c * smoothstep(0.75, 1.0, luma);
}
void main() {
  vec4 source = texture(_MainTex, v_uv);
  float aspect = _MainTex_TexelSize.w / max(_MainTex_TexelSize.z, 1.0);
  vec2 reach = vec2(aspect, 1.0) * max(_Radius, 0.0) * 0.01;
  float turn = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
  vec3 sum = vec3(0.0);
  float weights = 0.0;
  for (int i = 0; i < kTaps; ++i) {
    float f = (float(i) + 0.5) / float(kTaps);
    float r = sqrt(f);
    float a = float(i) * 2.3999632 + turn;
    float w = exp(-3.0 * f);
    sum += bright(v_uv + vec2(cos(a), sin(a)) * r * reach) * w;
    weights += w;
  }
  vec3 glow = sum / weights;
  fragColor = vec4(source.rgb + glow * max(_Intensity, 0.0) * 3.0, source.a);
}
)glsl";

// Brightness is the mix factor: a luma of 0.25 gives three quarters _FirstColor and one quarter
// _SecondColor. _Opacity 0 leaves the picture as it was.
const char* const kRampFragment = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _FirstColor;
uniform vec4 _SecondColor;
uniform float _Opacity;
out vec4 fragColor;
void main() {
  vec4 source = texture(_MainTex, v_uv);
  float luma = dot(source.rgb, vec3(0.299, 0.587, 0.114));
  vec3 ramp = mix(_FirstColor.rgb, _SecondColor.rgb, luma);
  fragColor = vec4(mix(source.rgb, ramp, clamp(_Opacity, 0.0, 1.0)), source.a);
}
)glsl";

// The fragments share the interface vertex shader, which has to supply the v_uv they read.
ShaderPtr define(const char* name, const char* fragment) {
  return Shader::define(name, Shader::uiVertexSource(), fragment);
}

}  // namespace

ShaderPtr thresholdShader() {
  // The static is initialised on the first call, and later calls return the same shader.
  static const ShaderPtr shader = define("Hidden/Threshold", kThresholdFragment);
  return shader;
}

ShaderPtr bloomShader() {
  // Only luma above 0.75 feeds the glow. The square root spreads the 40 taps evenly over the
  // disc's area, and dividing by the summed weights makes the glow an average, so the tap count
  // does not change its strength. An _Intensity of 0.15 adds 0.45 times that average.
  static const ShaderPtr shader = define("Hidden/Bloom", kBloomFragment);
  return shader;
}

ShaderPtr rampShader() {
  static const ShaderPtr shader = define("Hidden/ColorRamp", kRampFragment);
  return shader;
}

}  // namespace engine::detail
