#include "src/effects/effect_shaders.h"

#include "engine/gfx/material.h"

namespace EffectShaders {
namespace {

// Full-screen pass. _ScanLineJitter (displacement, threshold): bands of lines whose random
// value passes the threshold shift sideways by up to the displacement (uv units);
// _VerticalJump (amount, phase): the picture rolls upwards; _HorizontalShake: the whole
// picture jumps sideways by up to half of it; _ColorDrift (amount, phase): the green channel
// drifts sideways against red and blue. The random pattern changes 24 times a second.
const char* const kGlitch = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Time;
uniform vec4 _ScanLineJitter;
uniform vec4 _VerticalJump;
uniform float _HorizontalShake;
uniform vec4 _ColorDrift;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
  float tick = floor(_Time * 24.0);
  float band = floor(v_uv.y * _MainTex_TexelSize.w / 3.0);
  float jitter = hash(vec2(band, tick)) * 2.0 - 1.0;
  jitter *= step(_ScanLineJitter.y, abs(jitter)) * _ScanLineJitter.x;
  float v = mix(v_uv.y, fract(v_uv.y + _VerticalJump.y), _VerticalJump.x);
  float shake = (hash(vec2(tick, 7.0)) - 0.5) * _HorizontalShake;
  float drift = sin(v * 3.0 + _ColorDrift.y) * _ColorDrift.x;
  float u = v_uv.x + jitter + shake;
  vec4 base = texture(_MainTex, vec2(fract(u), v));
  vec4 drifted = texture(_MainTex, vec2(fract(u + drift), v));
  fragColor = vec4(base.r, drifted.g, base.b, base.a);
}
)glsl";

// Full-screen pass. The picture's brightness toned with the colour (_r, _g, _b): the colour
// takes the mid tones while black and white stay (an overlay blend, so a warm brown gives
// sepia and the default grey a plain black-and-white picture), mixed over the original by
// _EffectAmount.
const char* const kSepia = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _EffectAmount;
uniform float _r;
uniform float _g;
uniform float _b;
out vec4 fragColor;
void main() {
  vec4 source = texture(_MainTex, v_uv);
  float luma = dot(source.rgb, vec3(0.299, 0.587, 0.114));
  vec3 tone = vec3(_r, _g, _b) + vec3(0.1);
  vec3 dark = 2.0 * luma * tone;
  vec3 light = 1.0 - 2.0 * (1.0 - luma) * (1.0 - tone);
  vec3 toned = clamp(mix(dark, light, step(0.5, luma)), 0.0, 1.0);
  fragColor = vec4(mix(source.rgb, toned, clamp(_EffectAmount, 0.0, 1.0)), source.a);
}
)glsl";

// Picture material: the picture ripples like water. _Distortion bends it (0.2 about six
// pixels of a full-screen picture), _Speed sets how fast the ripples run, EValue the
// strength of the light patterns on the water, Light the brightness and _Alpha the
// transparency (0 opaque, 1 invisible).
const char* const kWater = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _Time;
uniform float _Alpha;
uniform float _Distortion;
uniform float _Speed;
uniform float EValue;
uniform float Light;
out vec4 fragColor;
void main() {
  float t = _Time * _Speed;
  vec2 p = v_uv;
  vec2 wave = vec2(sin(p.y * 31.0 + t * 6.1) + 0.6 * sin((p.x + p.y) * 19.0 - t * 4.3),
                   cos(p.x * 23.0 - t * 5.3) + 0.6 * sin((p.x - p.y) * 15.0 + t * 3.7));
  vec2 uv = p + wave * _Distortion * 0.008;
  vec4 color = texture(_MainTex, uv) * v_color;
  float a = sin(uv.x * 47.0 + t * 7.0 + 2.0 * sin(uv.y * 23.0 - t * 2.9));
  float b = sin(uv.y * 41.0 - t * 5.5 + 2.0 * sin(uv.x * 29.0 + t * 2.3));
  float caustic = pow(clamp(0.5 + 0.25 * (a + b), 0.0, 1.0), 4.0);
  color.rgb = color.rgb * Light + vec3(caustic * EValue * 0.6);
  color.a *= clamp(1.0 - _Alpha, 0.0, 1.0);
  if (color.a < 0.001) discard;
  fragColor = color;
}
)glsl";

// Picture material: water falls down the picture. _MainTex2 (repeating) holds the streaks;
// it scrolls down at -_Speed picture heights a second (a negative _Speed falls), in two
// layers, with short falling dashes drawn here on top so the water visibly falls whatever
// the texture holds. _Distortion makes the picture sway, TValue and EValue move the lower and
// upper edge of the foam (streak values from 0.5 + TValue to 0.5 - EValue turn from clear
// water into white foam), Lightcolor tints the water and Light (from -1 to 1) sets how
// strongly, _Alpha is the opacity.
const char* const kWaterfall = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform sampler2D _MainTex2;
uniform float _Time;
uniform float _Alpha;
uniform float _Distortion;
uniform float _Speed;
uniform float EValue;
uniform float TValue;
uniform vec4 Lightcolor;
uniform float Light;
out vec4 fragColor;
float hash(float x) { return fract(sin(x * 91.3458) * 47453.5453); }
void main() {
  vec2 p = v_uv;
  vec2 sway = vec2(sin(p.y * 27.0 + _Time * 4.0), cos(p.x * 19.0 + _Time * 3.0)) * _Distortion * 0.01;
  vec4 base = texture(_MainTex, p + sway) * v_color;
  float fall = -_Speed * _Time;
  float near = texture(_MainTex2, vec2(p.x * 2.0, p.y * 1.5 + fall) + sway).r;
  float far = texture(_MainTex2, vec2(p.x * 3.3 + 0.37, p.y * 0.9 + fall * 0.6) + sway).r;
  float column = floor((p.x + sway.x) * 40.0);
  float dash = fract(p.y * 2.2 + fall * 2.5 * (0.7 + 0.6 * hash(column)) + hash(column + 17.0));
  float drop = smoothstep(0.0, 0.06, dash) * (1.0 - smoothstep(0.06, 0.4, dash)) * step(0.35, hash(column + 5.0));
  float streak = clamp(max(near, far * 0.85) * 0.75 + drop * 0.6, 0.0, 1.0);
  float lower = 0.5 + TValue, upper = 0.5 - EValue;
  float foam = smoothstep(min(lower, upper), max(lower, upper) + 0.001, streak);
  float tint = 0.3 + 0.5 * clamp((Light + 1.0) * 0.5, 0.0, 1.0);
  vec3 water = mix(base.rgb, base.rgb * Lightcolor.rgb * 1.1 + Lightcolor.rgb * 0.15, tint);
  vec3 rgb = mix(water, vec3(1.0), foam * 0.7);
  float alpha = base.a * clamp(_Alpha, 0.0, 1.0);
  if (alpha < 0.001) discard;
  fragColor = vec4(rgb, alpha);
}
)glsl";

// Picture material: _MainTex2 repeated over the picture at its own pixel size (given by
// _MainTex2_TexelSize, as for _MainTex), shifted by (_OffsetX, _OffsetY) in repeats, and
// multiplied into the picture's colours; _Alpha fades the pattern out (0 full pattern, 1
// none). The picture keeps its own shape (alpha).
const char* const kPattern = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _MainTex2;
uniform vec4 _MainTex2_TexelSize;
uniform float _OffsetX;
uniform float _OffsetY;
uniform float _Alpha;
out vec4 fragColor;
void main() {
  vec4 color = texture(_MainTex, v_uv) * v_color;
  vec2 repeats = _MainTex2_TexelSize.z > 0.0 ? _MainTex_TexelSize.zw / _MainTex2_TexelSize.zw : vec2(1.0);
  vec4 pattern = texture(_MainTex2, v_uv * repeats + vec2(_OffsetX, _OffsetY));
  vec3 patterned = color.rgb * mix(vec3(1.0), pattern.rgb, pattern.a);
  color.rgb = mix(patterned, color.rgb, clamp(_Alpha, 0.0, 1.0));
  if (color.a < 0.001) discard;
  fragColor = color;
}
)glsl";

// Picture material: a gradient between four corner colours (_Color1 top left, _Color2 top
// right, _Color3 bottom left, _Color4 bottom right) laid over the picture; each colour's
// alpha is how strongly it covers. The picture's own shading shows through.
const char* const kFourGradient = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color3;
uniform vec4 _Color4;
out vec4 fragColor;
void main() {
  vec4 color = texture(_MainTex, v_uv) * v_color;
  vec2 p = clamp(v_uv, 0.0, 1.0);
  vec4 gradient = mix(mix(_Color3, _Color4, p.x), mix(_Color1, _Color2, p.x), p.y);
  float luma = dot(color.rgb, vec3(0.299, 0.587, 0.114));
  vec3 shaded = gradient.rgb * (0.45 + 0.75 * luma);
  color.rgb = mix(color.rgb, clamp(shaded, 0.0, 1.0), clamp(gradient.a, 0.0, 1.0));
  if (color.a < 0.001) discard;
  fragColor = color;
}
)glsl";

}  // namespace

void define() {
  static const bool defined = [] {
    const std::string& vertex = engine::Shader::uiVertexSource();
    engine::Shader::define("Glitch", vertex, kGlitch);
    engine::Shader::define("SepiaFX", vertex, kSepia);
    engine::Shader::define("WaterScript", vertex, kWater);
    engine::Shader::define("WaterfallScript", vertex, kWaterfall);
    engine::Shader::define("Pattern", vertex, kPattern);
    engine::Shader::define("4Gradient", vertex, kFourGradient);
    return true;
  }();
  (void)defined;
}

}  // namespace EffectShaders
