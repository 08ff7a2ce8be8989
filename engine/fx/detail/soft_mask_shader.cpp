/*
 * Derives soft-masked shaders by editing GLSL text: the original main is renamed and a new one
 * calls it, then scales the output alpha by the mask. softMaskedShader() caches one result per
 * base shader, including failures.
 */
#include "engine/fx/detail/soft_mask_shader.h"

#include "engine/base/log.h"

#include <map>
#include <regex>

namespace engine::detail {

std::string softMaskedFragmentSource(const std::string& source) {
  static const std::regex mainFunction(R"(\bvoid\s+main\s*\(\s*(void)?\s*\))");
  static const std::regex output(R"(\bout\s+(?:(?:highp|mediump|lowp)\s+)?vec4\s+(\w+)\s*;)");
  std::smatch outputMatch;
  // The first vec4 output found is the one masked; its name goes into the appended code.
  if (!std::regex_search(source, outputMatch, output)) return {};
  const std::string outputName = outputMatch[1].str();
  std::smatch mainMatch;
  if (!std::regex_search(source, mainMatch, mainFunction)) return {};
  std::string masked = source;
  // Positions found in source also fit masked, which is still an identical copy here. Only the
  // signature is replaced, so the original body stays intact under the new name.
  masked.replace(static_cast<std::size_t>(mainMatch.position(0)), static_cast<std::size_t>(mainMatch.length(0)),
                 "void softMaskUnmaskedMain()");
  // Each step() product is 1 inside the rectangle and 0 outside, per axis, so a fragment beyond
  // either edge gets alpha 0.
  masked += R"glsl(
uniform sampler2D _SoftMaskTex;
uniform vec4 _SoftMaskU;
uniform vec4 _SoftMaskV;
uniform vec4 _SoftMaskRect;
void main() {
  softMaskUnmaskedMain();
  vec3 p = vec3(gl_FragCoord.xy, 1.0);
  vec2 uv = vec2(dot(_SoftMaskU.xyz, p), dot(_SoftMaskV.xyz, p));
  vec2 inside = step(_SoftMaskRect.xy, uv) * step(uv, _SoftMaskRect.zw);
  )glsl" + outputName + R"glsl(.a *= texture(_SoftMaskTex, uv).a * inside.x * inside.y;
}
)glsl";
  return masked;
}

ShaderPtr softMaskedShader(const ShaderPtr& shader) {
  const ShaderPtr& base = shader ? shader : Shader::uiDefault();
  struct Entry {
    std::weak_ptr<Shader> base;
    ShaderPtr masked;  // nullptr: the base cannot be masked
  };
  // Keyed by shader id. The weak pointer keeps the cache from holding a base shader alive.
  static std::map<std::uint64_t, Entry> variants;
  auto it = variants.find(base->id());
  // A stored nullptr is returned too, so an unsuitable source is not parsed again.
  if (it != variants.end() && !it->second.base.expired()) return it->second.masked;
  // Entries of destroyed shaders are dropped only on a miss, which keeps hits cheap.
  std::erase_if(variants, [](const auto& entry) { return entry.second.base.expired(); });

  ShaderPtr masked;
  const std::string fragment = softMaskedFragmentSource(base->fragmentSource());
  if (fragment.empty()) {
    log::warnOnce("softmask.shader." + base->name(),
                  "shader '" + base->name() + "' has no `void main()` with one `out vec4` output; "
                  "pictures drawn with it under a soft mask are not masked");
  } else {
    // Not registered by name: the variant belongs to its base and goes with it.
    masked = std::make_shared<Shader>(base->name() + "/SoftMasked", base->vertexSource(), fragment,
                                      base->blend());
  }
  variants[base->id()] = {base, masked};
  return masked;
}

}  // namespace engine::detail
