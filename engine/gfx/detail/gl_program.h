#pragma once
// Compiling and linking GLSL programs, and the table of a program's uniforms.
// Needs a current GL context; used only by the renderer.

#include "engine/base/result.h"

#include <string>
#include <unordered_map>

namespace engine::detail {

// Vertex attribute locations every program is linked with.
constexpr unsigned kPositionAttribute = 0;
constexpr unsigned kUvAttribute = 1;
constexpr unsigned kColorAttribute = 2;

// Rewrites a GLSL ES 3.00 source for a desktop driver that refuses `#version 300 es`: the
// version line becomes `#version 330 core` and precision statements become empty lines (so
// error messages keep their line numbers). Other sources come back unchanged.
std::string toDesktopGlsl(const std::string& source);

struct UniformInfo {
  int location = -1;
  unsigned type = 0;  // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, ...
};

struct GlProgram {
  unsigned name = 0;
  std::unordered_map<std::string, UniformInfo> uniforms;

  const UniformInfo* uniform(const std::string& uniformName) const {
    const auto it = uniforms.find(uniformName);
    return it == uniforms.end() ? nullptr : &it->second;
  }
};

// Compiles and links both stages. On a desktop context a stage that fails as written is
// tried once more through toDesktopGlsl. The error names the stage and quotes the driver.
// With a ProgramStore in use, a program kept from an earlier start is loaded instead, and a
// freshly linked one is kept.
Result<GlProgram> buildGlProgram(const std::string& vertexSource,
                                 const std::string& fragmentSource, bool desktop);

}  // namespace engine::detail
