#pragma once
// Shaders and materials. A shader is a named pair of GLSL ES 3.00 sources; a material is a
// shader plus named parameters (float, vector, colour, texture) that become uniforms of the
// same names. Materials are shared through std::shared_ptr and copied when a component needs
// its own instance.
//
// Uniforms: a float parameter sets a `float`, a vector or colour parameter a `vec4`, a texture
// parameter a `sampler2D` on the next free texture unit (a null texture samples white).
// Parameters the shader does not declare are not set; a parameter whose uniform has another
// type is skipped with a warning. _MainTex always samples the drawn texture.

#include "engine/base/math.h"
#include "engine/gfx/texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

enum class BlendMode { Alpha, Additive };

class Shader {
 public:
  // Registers (or replaces) a shader under a name. The vertex stage receives
  //   in vec2 a_position (target pixels), in vec2 a_uv, in vec4 a_color,
  //   uniform mat4 u_projection;
  // and the fragment stage `uniform sampler2D _MainTex` plus the material's parameters.
  static std::shared_ptr<Shader> define(const std::string& name, std::string vertexSource,
                                        std::string fragmentSource,
                                        BlendMode blend = BlendMode::Alpha);
  static std::shared_ptr<Shader> find(const std::string& name);

  // The built-in interface shader ("UI/Default") and the additive one ("UI/Additive").
  // "Hidden/Blit" (a plain copy of _MainTex) is built in too.
  static std::shared_ptr<Shader> uiDefault();
  static std::shared_ptr<Shader> uiAdditive();
  // Source of the vertex stage shared by interface shaders.
  static const std::string& uiVertexSource();

  const std::string& name() const { return name_; }
  const std::string& vertexSource() const { return vertex_; }
  const std::string& fragmentSource() const { return fragment_; }
  BlendMode blend() const { return blend_; }
  std::uint64_t id() const { return id_; }
  // Whether a stage reads _Time: what the shader draws then changes as time passes.
  bool readsTime() const { return readsTime_; }

  Shader(std::string name, std::string vertex, std::string fragment, BlendMode blend);

 private:
  std::string name_, vertex_, fragment_;
  BlendMode blend_;
  std::uint64_t id_;
  bool readsTime_;
};

using ShaderPtr = std::shared_ptr<Shader>;

class Material {
 public:
  using Value = std::variant<float, Vec4, Color, TexturePtr>;

  // A null shader stands for "UI/Default".
  explicit Material(ShaderPtr shader);
  // A copy with its own parameters (the engine's "new Material(material)").
  Material(const Material&);
  Material& operator=(const Material&) = delete;

  static std::shared_ptr<Material> create(ShaderPtr shader) { return std::make_shared<Material>(std::move(shader)); }
  // The shared default interface material.
  static const std::shared_ptr<Material>& uiDefault();

  const ShaderPtr& shader() const { return shader_; }
  void setShader(ShaderPtr shader);

  void setFloat(const std::string& name, float v);
  void setVector(const std::string& name, Vec4 v);
  void setColor(const std::string& name, Color c);
  void setTexture(const std::string& name, TexturePtr t);
  float getFloat(const std::string& name, float fallback = 0.0f) const;
  Vec4 getVector(const std::string& name, Vec4 fallback = {}) const;
  Color getColor(const std::string& name, Color fallback = Color::white()) const;
  TexturePtr getTexture(const std::string& name) const;
  bool hasProperty(const std::string& name) const { return params_.count(name) != 0; }
  const std::map<std::string, Value>& parameters() const { return params_; }

  // Bumped on every change, so renderers and the frame loop can tell that a redraw is due.
  std::uint32_t version() const { return version_; }
  std::uint64_t id() const { return id_; }

 private:
  void touch();
  ShaderPtr shader_;
  std::map<std::string, Value> params_;
  std::uint32_t version_ = 1;
  std::uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
